// A scene made on services of its own: what its nodes and armatures run on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/actions.h"
#include "engine/armature.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/events.h"
#include "engine/file_utils.h"
#include "engine/scheduler.h"
#include "engine/services.h"
#include "engine/settings_store.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "engine_fixture.h"

namespace {

// Everything a scene needs, owned by the test; the frame clock moves only
// when the test says.
class OwnServices final : public engine::Services {
public:
    engine::Scheduler& scheduler() override { return scheduler_; }
    engine::ActionManager& actionManager() override { return actions_; }
    engine::EventDispatcher& eventDispatcher() override { return events_; }
    engine::FileUtils& fileUtils() override { return files_; }
    engine::TextureCache& textureCache() override { return textures_; }
    engine::ArmatureDataManager& armatures() override { return armatures_; }
    engine::AudioEngine& audio() override { return audio_; }
    engine::SettingsStore& settings() override { return settings_; }
    const engine::Clock& clock() const override { return clock_; }
    engine::Host* host() const override { return nullptr; }
    // A new scene takes its content size from here; the first test checks the height of 480.
    engine::Size getVisibleSize() const override { return {320, 480}; }
    // Only records the scene and ignores the transition; nothing is entered or drawn.
    void replaceScene(const engine::Ptr<engine::Scene>& scene, engine::Transition) override { next = scene; }
    void end() override { ended = true; }
    // Armatures made on these services read their time here, so assigning to time is what moves
    // their animation.
    double totalTime() const override { return time; }

    double time = 0;
    engine::Ptr<engine::Scene> next;
    bool ended = false;

private:
    engine::Scheduler scheduler_;
    engine::ActionManager actions_;
    engine::EventDispatcher events_;
    engine::FileUtils files_;
    // Built from files_, and armatures_ from both, so the declaration order matters: members are
    // constructed from top to bottom and destroyed in reverse.
    engine::TextureCache textures_{files_};
    engine::ArmatureDataManager armatures_{files_, textures_};
    engine::AudioEngine audio_;
    engine::SettingsStore settings_{::testing::TempDir() + "/own_services", "settings.json"};
    engine::ManualClock clock_{1700000000};
};

struct StillClock final : engine::FrameClock {
    // Stands still until a test assigns to it, which lets a test choose the exact frame an
    // armature should show.
    double time = 0;
    double totalTime() const override { return time; }
};

// One bone moving 0 -> 100 over 10 frames at 50 frames a second, looping.
const char* kRig = R"({"format": "mofutama-armature", "version": 1,
  "armature_data": [{"name": "rig", "bones": [{"name": "b"}]}],
  "animation_data": [{"name": "rig", "mov_data": [
    {"name": "move", "frame_rate": 50, "duration": 10, "loop": true,
     "bones": {"b": {"x": [{"frame": 0, "value": 0}, {"frame": 10, "value": 100}]}}}]}]})";

class ServicesTest : public EngineTest {
protected:
    // Lives beside the fixture's own services(), so each test can ask both sets and see which one
    // holds the work.
    OwnServices own;
};

TEST_F(ServicesTest, NodesBuiltOutsideTheTreeRunOnTheServicesOfTheSceneTheyEnter) {
    auto room = engine::Scene::create(own);
    EXPECT_EQ(room->getContentSize().height, 480) << "the scene is as large as its services' design area";
    auto parent = engine::Node::create();
    auto child = engine::Node::create();
    // The child joins a parent that has no services yet. It can reach them only through the whole
    // chain once the parent is in the room, so this order covers a subtree built in advance.
    parent->addChild(child);
    room->addChild(parent);
    room->onEnter();  // running, as the scene a director shows
    EXPECT_EQ(&child->services(), &own);

    // The callback counts by reference, so ticks shows at once which scheduler's update ran it.
    int ticks = 0;
    child->schedule("tick", 0.1f, [&](float) { ++ticks; });
    child->runAction(engine::DelayTime::create(1));
    EXPECT_TRUE(own.scheduler().isScheduled(child.get(), "tick"));
    EXPECT_FALSE(services().scheduler().isScheduled(child.get(), "tick")) << "the director's scheduler holds nothing";
    EXPECT_EQ(own.actionManager().numberOfRunningActionsInTarget(child.get()), 1u);

    // Ten frames of the fixture's loop; a selector wrongly registered with the director would have
    // a chance to fire here.
    frames(10);  // the director's frames do not run another tree's selectors
    EXPECT_EQ(ticks, 0);
    // One step as long as the 0.1 interval, so exactly one tick is due.
    own.scheduler().update(0.1f);
    EXPECT_EQ(ticks, 1) << "its own frame runs it";
}

TEST_F(ServicesTest, ANodeKeepsTheServicesItFirstRanOn) {
    auto early = engine::Node::create();
    // Binding comes before addChild on purpose: the later move into a scene on other services must
    // not replace it, or the selector below would be left behind in a scheduler the node no longer
    // asks.
    early->useServices(services());  // the director's, before it is in any scene
    early->schedule("tick", 0.1f, [](float) {});
    auto room = engine::Scene::create(own);
    room->addChild(early);
    EXPECT_EQ(&early->services(), &services());
    EXPECT_TRUE(services().scheduler().isScheduled(early.get(), "tick"));
    EXPECT_FALSE(own.scheduler().isScheduled(early.get(), "tick"));
    // The node sits in a scene of own while its selector runs on the director's scheduler, so
    // removal has to go by the node's services and not by the scene's.
    early->removeFromParent();
    EXPECT_FALSE(services().scheduler().isScheduled(early.get(), "tick")) << "removal stops it where it runs";
}

TEST_F(ServicesTest, NodesMadeOnServicesRunOnThemWithoutEnteringATree) {
    // A picture only these services know: the director's cache has no such name.
    const std::filesystem::path dir = ::testing::TempDir() + "/own_services_pictures";
    // An ofstream does not create missing directories, so this must come before the manifest is
    // written.
    std::filesystem::create_directories(dir);
    // The stream is a temporary that is destroyed at the end of this statement, so the manifest is
    // flushed and closed before loadManifest reads it.
    std::ofstream(dir / "manifest.json") << R"({"images": {"only-here.png": {"w": 30, "h": 20}}})";
    ASSERT_TRUE(own.textureCache().loadManifest((dir / "manifest.json").string()));
    own.armatures().addArmatureText("rig/rig.ExportJson", kRig);

    auto sprite = engine::Sprite::create(own, "only-here.png");
    ASSERT_TRUE(sprite) << "its picture comes from the services it is made on";
    EXPECT_EQ(sprite->getContentSize().width, 30);
    // The same name on the director's services gives null, which proves that the picture lookup
    // uses the services passed in and no shared cache.
    EXPECT_EQ(engine::Sprite::create(services(), "only-here.png"), nullptr);

    // Fades from 255 to 0 in one second; the opacity checks below rely on this length.
    sprite->runAction(engine::FadeTo::create(1, 0));
    int ticks = 0;
    sprite->scheduleOnce("once", 0.1f, [&](float) { ++ticks; });
    auto cat = engine::Armature::create(own, "rig");
    ASSERT_TRUE(cat);
    cat->play("move");

    EXPECT_EQ(own.actionManager().numberOfRunningActionsInTarget(sprite.get()), 1u);
    EXPECT_TRUE(own.scheduler().isScheduled(sprite.get(), "once"));
    EXPECT_EQ(services().actionManager().numberOfRunningActionsInTarget(sprite.get()), 0u);
    EXPECT_FALSE(services().scheduler().isScheduled(sprite.get(), "once"));
    // Sixty director frames would change the opacity, the tick count or the animation frame if any
    // of them had been registered there.
    frames(60);  // the director's frames: none of it is theirs
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_EQ(ticks, 0);
    EXPECT_FLOAT_EQ(cat->currentFrame(), 0);
    // At 50 frames a second, 0.1 seconds is frame 5. No update call is needed, because
    // currentFrame works from the clock when asked.
    own.time = 0.1;
    EXPECT_FLOAT_EQ(cat->currentFrame(), 5) << "its clock is theirs, in a tree or not";

    // Shown in a scene of theirs, their frame runs what it was given before.
    auto room = engine::Scene::create(own);
    room->addChild(sprite);
    room->onEnter();
    // Half of the one-second fade leaves 255 * 0.5 = 127.5, hence the tolerance of 1 around 128.
    own.actionManager().update(0.5f);
    // The step of 0.5 is well past the 0.1 delay, yet a one-time selector still counts once.
    own.scheduler().update(0.5f);
    EXPECT_NEAR(sprite->getOpacity(), 128, 1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(ServicesTest, ABareNodeAskedForServicesFailsNamingItsKindAndTakesNoneOfTheDirectors) {
    // Each ask is a call that needs services; what names it in the failure trace.
    struct Case {
        const char* what;
        std::function<void(engine::Node&)> ask;
    };
    const Case cases[] = {
        {"services", [](engine::Node& n) { (void)n.services(); }},
        {"runAction", [](engine::Node& n) { n.runAction(engine::DelayTime::create(1)); }},
        {"schedule", [](engine::Node& n) { n.schedule("tick", 0.1f, [](float) {}); }},
        {"scheduleOnce", [](engine::Node& n) { n.scheduleOnce("tick", 0.1f, [](float) {}); }},
        {"scheduleUpdate", [](engine::Node& n) { n.scheduleUpdate(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made directly and not through create, so no services are handed over. A new sprite for
        // each case keeps one ask from affecting the next.
        auto bare = std::make_shared<engine::Sprite>();
        try {
            c.ask(*bare);
            // Reached only when the ask did not throw. It records a failure without leaving the
            // loop, so the other cases still run.
            ADD_FAILURE() << "a node with no services went on";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find("sprite node has no services"), std::string::npos) << e.what();
        }
        // A throw alone is not enough: the failed ask must also have left nothing registered with
        // the director.
        EXPECT_EQ(services().actionManager().numberOfRunningActionsInTarget(bare.get()), 0u);
        EXPECT_FALSE(services().scheduler().isScheduled(bare.get(), "tick"));
        EXPECT_FALSE(services().scheduler().isUpdateScheduled(bare.get()));

        // What only asks or stops needs no services: nothing can be running.
        EXPECT_FALSE(bare->isScheduled("tick"));
        EXPECT_FALSE(bare->isUpdateScheduled());
        EXPECT_EQ(bare->numberOfRunningActions(), 0u);
        EXPECT_NO_THROW(bare->unschedule("tick"));
        EXPECT_NO_THROW(bare->unscheduleUpdate());
        EXPECT_NO_THROW(bare->cleanup());

        // Entering a tree gives it the tree's, and the same ask then works.
        auto room = engine::Scene::create(own);
        room->addChild(bare);
        // Runs on the sprite that failed before, so the earlier throw must not have left it
        // unusable.
        EXPECT_NO_THROW(c.ask(*bare));
        EXPECT_EQ(&bare->services(), &own);
    }
}

TEST_F(ServicesTest, AnArmaturePlaysOnTheClockItIsHanded) {
    own.armatures().addArmatureText("rig/rig.ExportJson", kRig);
    auto room = engine::Scene::create(own);
    auto a = engine::Armature::create(own, "rig");
    room->addChild(a);
    a->play("move");
    frames(5);  // the director's time moves; the armature's does not
    EXPECT_FLOAT_EQ(a->currentFrame(), 0);
    own.time = 0.1;
    EXPECT_FLOAT_EQ(a->currentFrame(), 5);
    // The bone's x goes from 0 to 100 over frames 0 to 10, so frame 5 puts it at 50.
    EXPECT_NEAR(a->bones()[0].world.tx, 50, 1e-3);

    // Another clock from here on: the pose does not jump, and follows it.
    StillClock still;
    // Far from own's 0.1 seconds, so an armature that used the new clock's absolute time would
    // jump instead of staying at frame 5.
    still.time = 7;
    a->setClock(still);
    EXPECT_FLOAT_EQ(a->currentFrame(), 5);
    // On the old clock this would be frame 7, so staying at 5 shows that it is no longer read.
    own.time = 0.14;
    EXPECT_FLOAT_EQ(a->currentFrame(), 5);
    // The new clock has moved 0.04 seconds since the switch, which is 2 frames at 50 a second: 5 +
    // 2 = 7.
    still.time = 7.04;
    EXPECT_FLOAT_EQ(a->currentFrame(), 7);
}

}  // namespace
