/*
 * Drives touches and the back key through the director and checks which handler hears them. The
 * fixture puts one layer in the scene with a touch listener that writes to a log, and buttons
 * added to that layer write to the same log. Comparing the log therefore shows both who got a
 * touch and in what order the calls came. The director and its picture cache are shared, so the
 * base fixture resets them around each test.
 */
#include "engine/events.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/texture_cache.h"
#include "engine/ui.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

class EventsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = std::make_shared<Layer>();
        scene->addChild(layer);
        auto l = EventListenerTouchOneByOne::create();
        // The return value decides whether this listener claims the touch. "began" is logged
        // before that, so a refused touch still leaves one entry.
        l->onTouchBegan = [this](Touch& t) {
            log.push_back("began");
            return claim && t.location.x >= 0;
        };
        l->onTouchMoved = [this](Touch&) { log.push_back("moved"); };
        l->onTouchEnded = [this](Touch&) { log.push_back("ended"); };
        l->onTouchCancelled = [this](Touch&) { log.push_back("cancelled"); };
        layer->addListener(l);
    }

    // Adds a button to the layer at z order 9 without a tag. Its handler logs "button", which sets
    // it apart from the layer's own entries.
    Ptr<Button> button(float x, float y) {
        // A button needs a picture of known size: a manifest of one entry.
        static const std::string manifest = [] {
            // Written once per process, on the first call. The process id in the name keeps test
            // processes running side by side from sharing the file.
            std::string p = ::testing::TempDir() + "/events_manifest_" + std::to_string(getpid()) + ".json";
            FILE* f = std::fopen(p.c_str(), "w");
            std::fputs(R"({"images": {"b.png": {"w": 100, "h": 100}}})", f);
            std::fclose(f);
            return p;
        }();
        // Loaded on each call although the file is written once, because the reset between tests
        // drops the pictures.
        director().textureCache().loadManifest(manifest);
        return addButton(*layer, "b.png", {x, y}, 9, kNoTag, [this](Node*) { log.push_back("button"); });
    }

    void touch(TouchPhase p, float x, float y) { director().touch(p, {x, y}); }

    Ptr<Layer> layer;
    std::vector<std::string> log;
    // Tests set this to false to have the layer refuse the next touch; it is read when a touch
    // begins, not later.
    bool claim = true;
};

}  // namespace

// The same press is released at two places: at 300, where it began, and at 600, outside the
// button. Both runs send a move first, so the result must follow the final position.
TEST_F(EventsTest, AnAddedButtonIsPlacedTaggedAndTappedOnlyByAReleaseInside) {
    auto b = button(300, 300);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getParent(), layer.get());
    EXPECT_EQ(b->getLocalZOrder(), 9);
    struct Case {
        const char* what;
        float releaseX;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"released inside", 300, {"button"}},
        {"released outside", 600, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        touch(TouchPhase::Began, 300, 300);
        touch(TouchPhase::Moved, c.releaseX, 300);
        touch(TouchPhase::Ended, c.releaseX, 300);
        EXPECT_EQ(log, c.log) << c.what;
    }
    // Filled in by the tap, so comparing it with the button proves both that the handler ran and
    // which node it was given.
    Node* sender = nullptr;
    auto tagged = addButton(*layer, "b.png", {100, 600}, 3, 42, [&](Node* s) { sender = s; });
    EXPECT_EQ(layer->getChildByTag(42), tagged.get());
    touch(TouchPhase::Began, 100, 600);
    touch(TouchPhase::Ended, 100, 600);
    EXPECT_EQ(sender, tagged.get()) << "the tap names its button";
}

TEST_F(EventsTest, AButtonWithoutItsPictureIsNotAdded) {
    // This first button loads the manifest, so the failure below comes from the unknown picture
    // name and not from an empty cache.
    button(300, 300);
    const std::size_t children = layer->getChildren().size();
    EXPECT_EQ(addButton(*layer, "no_such_picture.png", {0, 0}, 0, 7, [](Node*) {}), nullptr);
    // The child count is unchanged as well, so a failed button is not left in the layer without
    // its tag.
    EXPECT_EQ(layer->getChildren().size(), children);
    EXPECT_EQ(layer->getChildByTag(7), nullptr);
}

// The answer given at the start holds for the whole touch. Refused, its move and end go unheard;
// claimed, the touch ends with "cancelled" in place of "ended" when the system breaks it off.
TEST_F(EventsTest, OnlyAClaimedTouchDeliversItsMovesAndItsEnd) {
    claim = false;
    touch(TouchPhase::Began, 10, 10);
    touch(TouchPhase::Moved, 20, 20);
    touch(TouchPhase::Ended, 20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"began"}));
    log.clear();
    claim = true;
    touch(TouchPhase::Began, 10, 10);
    touch(TouchPhase::Moved, 20, 20);
    touch(TouchPhase::Cancelled, 20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"began", "moved", "cancelled"}));
}

TEST_F(EventsTest, AButtonTakesATouchLandingOnItBeforeTheLayersListener) {
    button(100, 100);
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Ended, 100, 100);
    // No "began" from the layer: the button claims the touch, so the listener beneath does not
    // hear it at all.
    EXPECT_EQ(log, (std::vector<std::string>{"button"}));
    log.clear();
    touch(TouchPhase::Began, 400, 400);  // beside the button: the layer hears it
    touch(TouchPhase::Ended, 400, 400);
    EXPECT_EQ(log, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(EventsTest, AButtonReportsOnlyATouchReleasedInsideAndNothingWhenHidden) {
    auto b = button(100, 100);
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Moved, 400, 400);
    touch(TouchPhase::Ended, 400, 400);
    // Empty means more than no tap: the layer did not hear the touch either, even once it had
    // moved off the button.
    EXPECT_TRUE(log.empty());
    // Hidden, the button neither reports nor claims, and the same point now reaches the layer's
    // listener.
    b->setVisible(false);
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(EventsTest, AButtonRemovedByItsOwnHandlerIsSafe) {
    auto b = button(100, 100);
    b->addTouchEventListener([this](Node* sender, TouchEventType t) {
        if (t == TouchEventType::Ended) sender->removeFromParent();
    });
    Button* raw = b.get();
    // Gives up the test's own reference, so the removal inside the handler happens while the test
    // is no longer keeping the button alive. The raw pointer serves just to ask the layer whether
    // it is still a child.
    b.reset();
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Ended, 100, 100);
    EXPECT_FALSE(layer->isChild(raw));
}

TEST_F(EventsTest, TouchesAreIgnoredDuringATransitionAndTheBackKeyReachesListeners) {
    int backs = 0;
    auto k = EventListenerKeyboard::create();
    k->onKeyReleased = [&](KeyCode c) { backs += c == KeyCode::Back; };
    layer->addListener(k);
    director().keyReleased(KeyCode::Back);
    EXPECT_EQ(backs, 1);
    // A fade of 0.8 s takes 40 frames of 0.02 s. After 1 frame it is under way, and the 40 after
    // that carry it past its end.
    director().replaceScene(Scene::create(engine_test::services()), Transition::fade(0.8, Color3B::white()));
    frames(1);
    EXPECT_TRUE(director().inTransition());
    touch(TouchPhase::Began, 10, 10);
    // The touch begins with the claim still set, so an empty log shows that it was stopped before
    // the listener and not refused by it.
    EXPECT_TRUE(log.empty());
    frames(40);
    EXPECT_FALSE(director().inTransition());
}
