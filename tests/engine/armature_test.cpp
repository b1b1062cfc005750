// The armature player: tweens, loops, one-shots, blends, speed, display
// swaps, bone composition and draw order, on small rigs written here.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/armature.h"
#include "engine/log.h"
#include "engine/render/draw_list.h"
#include "engine/texture_cache.h"
#include "engine_fixture.h"

namespace {

// 50 frames a second: one animation frame per engine frame of 0.02 s.
std::string rig(const std::string& bones, const std::string& animations) {
    // Both arguments are spliced in as the inside of a JSON array, so several bones or animations
    // are passed as comma-separated objects without brackets. The armature and its animation set
    // share the name "rig", which is also the name load() creates by.
    return R"({"format": "mofutama-armature", "version": 1,
      "armature_data": [{"name": "rig", "bones": [)" +
           bones + R"(]}],
      "animation_data": [{"name": "rig", "mov_data": [)" +
           animations + "]}]}";
}

// Builds on the fixture that collects warnings, so a test can assert both the pose and what was
// logged. Bones are addressed by their index in the rig text, counted from 0.
class ArmatureTest : public EngineWarningsTest {
protected:
    engine::Ptr<engine::Armature> load(const std::string& text) {
        // The text is registered under a path before create() asks for "rig", so no file is needed
        // on disk. The folder part of that path matters too: picture names come out as
        // "rig/open.png".
        services().armatures().addArmatureText("rig/rig.ExportJson", text);
        auto a = engine::Armature::create(engine_test::services(), "rig");
        // Being in the running scene is what lets frames() advance the armature; one created
        // without a parent serves just for calls made on it directly.
        scene->addChild(a);
        return a;
    }
    // Reads the composed world transform, not the bone's local value. For a bone without a parent
    // the two agree, so the single-bone tests can compare x with the key values directly.
    static float x(const engine::Armature& a, std::size_t bone = 0) { return a.bones()[bone].world.tx; }
    static float y(const engine::Armature& a, std::size_t bone = 0) { return a.bones()[bone].world.ty; }
};

// The keys sit at frames 10 and 30 of a 40-frame one-shot, leaving a stretch outside them at both
// ends: frame 0 must hold the first value and frame 40 the last. Frame 15 is a quarter of the way,
// (15 - 10) / 20, and frame 20 is half.
TEST_F(ArmatureTest, EachTweenAtItsKeysHalfwayAndBetween) {
    struct Case {
        const char* tween;
        float quarter, half;
    };
    // The expected values are 100 times the curve at t = 0.25 and t = 0.5. Ease-in is t squared:
    // 0.0625 gives 6.25. Ease-out is 1 - (1 - t) squared: 1 - 0.5625 gives 43.75. Ease-in-out is
    // 2t squared in its first half: 0.125 gives 12.5. The four numbers are the control points of a
    // cubic curve, x1, y1, x2, y2.
    const Case cases[] = {
        {"\"linear\"", 25, 50},
        {"\"step\"", 0, 0},
        {"\"ease_in\"", 6.25f, 25},
        {"\"ease_out\"", 43.75f, 75},
        {"\"ease_in_out\"", 12.5f, 50},
        {"[0, 0, 1, 1]", 25, 50},                 // x = y: the straight line
        {"[0.25, 0.1, 0.25, 1]", 40.9f, 80.24f},  // a steep start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tween);
        // Each case registers different text under the same path, so the engine is emptied first.
        // SetUp then makes a new scene, without which load() would add to the one from the
        // previous case.
        engine_test::reset();
        SetUp();
        auto a = load(
            rig(R"({"name": "b"})", std::string(R"({"name": "move", "frame_rate": 50, "duration": 40, "loop": false,
                            "bones": {"b": {"x": [{"frame": 10, "value": 0, "tween": )") +
                                        c.tween + R"(}, {"frame": 30, "value": 100}]}}})"));
        a->play("move");
        // Seeking sets the position directly, so the curve is sampled without running frames or
        // depending on their length.
        const std::pair<float, float> at[] = {{0, 0}, {10, 0}, {15, c.quarter}, {20, c.half}, {30, 100}, {40, 100}};
        for (const auto& [frame, want] : at) {
            a->seek(frame);
            EXPECT_NEAR(x(*a), want, 0.3f) << "at frame " << frame;
        }
        a->seek(29.9f);
        // The case holds raw JSON, so the quotes are part of the string being compared.
        if (std::string(c.tween) == "\"step\"") {
            EXPECT_FLOAT_EQ(x(*a), 0) << "a step jumps only on the next key";
        }
        // The message is evaluated just when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
}

// Both animations have the same keys and differ in the loop flag alone. With no tween named, the
// value runs straight between keys, so frame 9 gives 90. The key at frame 10 shows its 100 in the
// one-shot, while in the loop that frame has already become frame 0.
TEST_F(ArmatureTest, LoopWrapsOnItsExactFrameAndOneShotHoldsItsLast) {
    auto a = load(rig(R"({"name": "b"})", R"(
        {"name": "loop", "frame_rate": 50, "duration": 10, "loop": true,
         "bones": {"b": {"x": [{"frame": 0, "value": 0}, {"frame": 10, "value": 100}]}}},
        {"name": "once", "frame_rate": 50, "duration": 10, "loop": false,
         "bones": {"b": {"x": [{"frame": 0, "value": 0}, {"frame": 10, "value": 100}]}}})"));
    a->play("loop");
    frames(9);
    EXPECT_FLOAT_EQ(a->currentFrame(), 9);
    EXPECT_NEAR(x(*a), 90, 1e-3);
    frames(1);
    EXPECT_FLOAT_EQ(a->currentFrame(), 0) << "frame 10 of a 10-frame loop is frame 0";
    EXPECT_NEAR(x(*a), 0, 1e-3);
    // 10 + 23 = 33 frames since play, and 33 modulo 10 is 3: two more full turns must leave no
    // drift.
    frames(23);
    EXPECT_FLOAT_EQ(a->currentFrame(), 3);

    // Switching animation starts again at frame 0, so ten frames reach the end exactly and the 37
    // after that must change nothing.
    a->play("once");
    frames(10);
    EXPECT_FLOAT_EQ(a->currentFrame(), 10);
    EXPECT_NEAR(x(*a), 100, 1e-3);
    frames(37);
    EXPECT_FLOAT_EQ(a->currentFrame(), 10) << "a one-shot holds its last frame";
    EXPECT_NEAR(x(*a), 100, 1e-3);
}

// The blend time belongs to the animation being started: 0.2 s is 10 engine frames. Every track
// has a single key, so each animation's own pose is constant and any change in x or rotation comes
// from the blend.
TEST_F(ArmatureTest, BlendCrossFadesFromThePoseThatWasShowing) {
    auto a = load(rig(R"({"name": "b"}, {"name": "eye", "displays": [
                           {"picture": "open.png", "width": 4, "height": 4},
                           {"picture": "shut.png", "width": 4, "height": 4}]})",
                      R"(
        {"name": "left", "frame_rate": 50, "duration": 50,
         "bones": {"b": {"x": [{"frame": 0, "value": -100}], "rotation": [{"frame": 0, "value": 0}]}}},
        {"name": "right", "frame_rate": 50, "duration": 50, "blend": 0.2,
         "bones": {"b": {"x": [{"frame": 0, "value": 100}], "rotation": [{"frame": 0, "value": 90}]},
                   "eye": {"display": [{"frame": 0, "value": 1}]}}})"));
    a->play("left");
    frames(3);
    EXPECT_NEAR(x(*a), -100, 1e-3);
    EXPECT_FALSE(a->isBlending()) << "the first animation has no blend time";
    a->play("right");
    EXPECT_TRUE(a->isBlending());
    EXPECT_NEAR(x(*a), -100, 1e-3) << "a blend starts from the old pose, no jump";
    frames(5);  // 0.1 s of 0.2 s
    EXPECT_TRUE(a->isBlending());
    // At weight 0.5 the position is (-100 + 100) / 2 = 0 and the angle is (0 + 90) / 2 = 45
    // degrees. The sine is negative because positive rotation turns clockwise while y points up.
    EXPECT_NEAR(x(*a), 0, 1e-3) << "halfway through the blend the pose is the mix";
    EXPECT_NEAR(a->bones()[0].world.b, -std::sin(45 * 3.14159265f / 180), 1e-4) << "rotation mixed too";
    // A picture index cannot be mixed like a number, so it switches in one step.
    EXPECT_EQ(a->bones()[1].display, 1) << "a display takes the new animation's at half the blend";
    frames(5);
    EXPECT_FALSE(a->isBlending());
    EXPECT_NEAR(x(*a), 100, 1e-3);

    nlohmann::json dump;
    a->describe(dump);
    EXPECT_EQ(dump["animation"], "right");
    EXPECT_EQ(dump["blending"], false);
    // The new animation's clock runs during its blend: 5 + 5 frames since play make frame 10, not
    // 0.
    EXPECT_EQ(dump["frame"], 10);
    EXPECT_EQ(dump["speed"], 1);
}

TEST_F(ArmatureTest, SpeedScalesThePlayPositionAndAChangeNeverJumps) {
    // The value rises by 1 per frame, so x is also the play position and both can be checked
    // against the same number. The 1000 frames keep the loop's end out of reach.
    const std::string file = rig(R"({"name": "b"})", R"(
        {"name": "run", "frame_rate": 50, "duration": 1000,
         "bones": {"b": {"x": [{"frame": 0, "value": 0}, {"frame": 1000, "value": 1000}]}}})");
    struct Case {
        float speed;
        float after10;
    };
    // Ten engine frames at speed 0.6 advance 10 * 0.6 = 6 animation frames, so positions between
    // whole frames must be kept, not rounded.
    for (const Case c : {Case{0.6f, 6}, Case{1.2f, 12}, Case{1, 10}}) {
        SCOPED_TRACE(c.speed);
        engine_test::reset();
        SetUp();
        auto a = load(file);
        a->play("run");
        a->setSpeedScale(c.speed);
        frames(10);
        EXPECT_NEAR(a->currentFrame(), c.after10, 1e-3);
        EXPECT_NEAR(x(*a), c.after10, 1e-2);
    }
    engine_test::reset();
    SetUp();
    auto a = load(file);
    a->play("run");
    frames(10);
    // The scale applies to later steps alone. Multiplying the whole elapsed time by it would pull
    // frame 10 back to 6 here; instead the position goes 10, then 10 + 10 * 0.6 = 16, then 16 + 5
    // * 1.2 = 22.
    a->setSpeedScale(0.6f);
    EXPECT_NEAR(x(*a), 10, 1e-2) << "no jump at the change";
    frames(10);
    EXPECT_NEAR(x(*a), 16, 1e-2);
    a->setSpeedScale(1.2f);
    frames(5);
    EXPECT_NEAR(x(*a), 22, 1e-2);
}

// The keys fall on frames 0, 5, 7 and 9, and the steps of 4, 1, 2 and 2 frames stop on 4, 5, 7 and
// 9. Frame 4 proves the swap is not early and frame 5 that it is not late.
TEST_F(ArmatureTest, DisplaySwapLandsOnItsFrameAndChangesThePictureDrawn) {
    auto a = load(rig(R"({"name": "eye", "displays": [
                           {"picture": "open.png", "width": 10, "height": 6},
                           {"picture": "shut.png", "width": 10, "height": 2}]})",
                      R"({"name": "blink", "frame_rate": 50, "duration": 20,
                          "bones": {"eye": {"display": [{"frame": 0, "value": 0}, {"frame": 5, "value": 1},
                                                        {"frame": 7, "value": -1}, {"frame": 9, "value": 0}]}}})"));
    a->play("blink");
    auto pictureDrawn = [&]() -> std::string {
        // A new list for each call, since appendTree adds to what it is given and the first item
        // would otherwise remain an old one. Going through the list tests what is drawn, not just
        // the bone's display index.
        engine::render::DrawList list;
        engine::render::appendTree(a.get(), {}, 1, engine::Color3B::white(), list);
        if (list.items().empty()) return "(nothing)";
        return list.items().front().texture->name;
    };
    frames(4);
    EXPECT_EQ(pictureDrawn(), "rig/open.png") << "picture names are relative to the export file's folder";
    frames(1);
    EXPECT_EQ(pictureDrawn(), "rig/shut.png") << "on frame 5 exactly";
    frames(2);
    EXPECT_EQ(pictureDrawn(), "(nothing)") << "display -1 shows nothing";
    frames(2);
    EXPECT_EQ(pictureDrawn(), "rig/open.png");
}

// The hand has no colour of its own and takes the arm's: ff8000 is 255, 128, 0. Its alpha is 0.5 *
// 0.5 = 0.25. The animation has no tracks, so the pose is the one given with the bones.
TEST_F(ArmatureTest, ChildBonesComposeWithTheirParents) {
    auto a = load(rig(R"({"name": "arm", "x": 5, "y": 0, "rotation": 90, "alpha": 0.5, "color": "#ff8000"},
                         {"name": "hand", "parent": "arm", "x": 10, "y": 0, "scale_x": 2, "alpha": 0.5,
                          "displays": [{"picture": "hand.png", "width": 4, "height": 2, "pivot_x": 0, "pivot_y": 0}]})",
                      R"({"name": "still", "duration": 1})"));
    a->play("still");
    // A parent turned 90° clockwise carries its child from its right to below it.
    EXPECT_NEAR(x(*a, 1), 5, 1e-4);
    // The hand's local offset (10, 0) turned 90 degrees clockwise is (0, -10); adding the arm's
    // (5, 0) gives (5, -10).
    EXPECT_NEAR(y(*a, 1), -10, 1e-4);
    EXPECT_NEAR(a->bones()[1].alpha, 0.25f, 1e-6) << "opacity multiplies down the bones";
    EXPECT_EQ(a->bones()[1].tint, (engine::Color3B{255, 128, 0}));

    // Drawn: the picture's far corner, scaled 2 along the child's x, turned with the parent.
    a->setPosition(100, 100);
    // Channels multiply as fractions of 255: red is 128 * 255 / 255 = 128 and green 255 * 128 /
    // 255 = 128. Opacity 128 times the bone's 0.25 gives 32.
    a->setColor({128, 255, 255});
    a->setOpacity(128);
    engine::render::DrawList list;
    engine::render::appendTree(a.get(), {}, 1, engine::Color3B::white(), list);
    // The arm has no display, so the hand's quad is the one item. Stopping here on a wrong count
    // keeps the vertex reads below within the list.
    ASSERT_EQ(list.items().size(), 1u);
    const auto& v = list.vertices();
    // The armature's origin is the centre of its box, where the node stands.
    EXPECT_NEAR(v[2].pos.x, 100 + 5 + 2, 1e-3);
    // With its pivot at 0, 0 the 4 by 2 picture has its far corner at (4 * 2, 2) = (8, 2). Turned
    // clockwise that is (2, -8), and with the hand at (5, -10) it lands at (7, -18) from the node.
    EXPECT_NEAR(v[2].pos.y, 100 - 18, 1e-3);
    EXPECT_EQ(v[0].r, 128) << "the node's tint times the bone's";
    EXPECT_EQ(v[0].g, 128);
    EXPECT_EQ(v[0].a, 32) << "the node's opacity times the bone's";
}

// The animation names no loop flag, and the last step relies on it looping by default: 4 + 6 = 10
// frames wrap to frame 0, where the tail's z is 2 again.
TEST_F(ArmatureTest, DrawOrderFollowsZAndItsChanges) {
    auto a = load(rig(R"({"name": "back", "z": 1, "displays": [{"picture": "back.png", "width": 4, "height": 4}]},
                         {"name": "front", "z": 1, "displays": [{"picture": "front.png", "width": 4, "height": 4}]},
                         {"name": "tail", "z": 2, "displays": [{"picture": "tail.png", "width": 4, "height": 4}]})",
                      R"({"name": "swish", "frame_rate": 50, "duration": 10,
                          "bones": {"tail": {"z": [{"frame": 0, "value": 2}, {"frame": 4, "value": 0}]}}})"));
    a->play("swish");
    auto order = [&] {
        std::string s;
        // The order lists bone indices from back to front; one digit each is enough for three
        // bones. "201" means the tail, then the two bones tied at z 1 in their file order.
        for (int i : a->drawOrder()) s += std::to_string(i);
        return s;
    };
    EXPECT_EQ(order(), "012") << "equal z keeps the order of the file";
    frames(4);
    EXPECT_EQ(order(), "201") << "the tail goes behind on frame 4";
    frames(6);
    EXPECT_EQ(order(), "012") << "and back when the loop starts again";
}

// An unknown name stops playback but still replaces the animation name, so name and playing state
// have to be read together.
TEST_F(ArmatureTest, UnknownAnimationKeepsThePoseAndWarnsOnce) {
    auto a = load(rig(R"({"name": "b"})", R"({"name": "go", "frame_rate": 50, "duration": 100,
        "bones": {"b": {"x": [{"frame": 0, "value": 0}, {"frame": 100, "value": 100}]}}})"));
    a->play("go");
    frames(30);
    a->play("nope");
    frames(10);
    EXPECT_NEAR(x(*a), 30, 1e-3) << "the pose showing when the unknown name came";
    EXPECT_EQ(a->animationName(), "nope") << "the dump still says what the game asked for";
    EXPECT_FALSE(a->isPlaying());
    a->play("nope");
    // A second armature of the same file asks for the same missing name. With the repeat on the
    // first one that makes three requests and one warning, so the memory of what was warned is not
    // kept per armature.
    auto b = engine::Armature::create(engine_test::services(), "rig");
    b->play("nope");
    // Stops the test on a wrong count before the first warning is indexed.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("rig"), std::string::npos);
    EXPECT_NE(warnings[0].find("nope"), std::string::npos);
    a->play("go");
    frames(10);
    EXPECT_NEAR(x(*a), 10, 1e-3) << "a known name plays again from its start";
}

// The second armature is created by name without registering the text again, and comparing data()
// shows that both use the same loaded data.
TEST_F(ArmatureTest, EveryArmatureSharesItsFilesDataAndKeepsItsBox) {
    auto a = load(rig(R"({"name": "b", "displays": [{"picture": "b.png", "width": 400, "height": 400}]})",
                      R"({"name": "grow", "frame_rate": 50, "duration": 10,
                          "bones": {"b": {"scale_x": [{"frame": 0, "value": 1}, {"frame": 10, "value": 5}]}}})"));
    auto b = engine::Armature::create(engine_test::services(), "rig");
    EXPECT_EQ(a->data(), b->data()) << "one copy of the file's data";
    const engine::Size before = a->getContentSize();
    a->play("grow");
    // At frame 7 the scale is 1 + 4 * 0.7 = 3.8, so the 400-wide picture is drawn 1520 wide while
    // the content size must stay as it was.
    frames(7);
    EXPECT_EQ(a->getContentSize(), before) << "the box the food check uses does not follow the pictures";
}

}  // namespace
