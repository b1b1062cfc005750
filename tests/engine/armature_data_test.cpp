// Damaged and hand-edited export files: never a crash, one warning naming
// the file and the field, and whatever can be drawn is drawn.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/armature.h"
#include "engine/armature_data.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/render/draw_list.h"
#include "engine/texture_cache.h"
#include "engine_fixture.h"

namespace {

// Wraps bone and animation entries in the smallest whole export file, with one rig named "rig".
// The default animation has no timelines; it is there so that play("a") has a name to find. Both
// arguments are pasted in as raw JSON text, so a case can break the syntax as well as the content.
std::string withBones(const std::string& bones, const std::string& movs = R"({"name": "a"})") {
    return R"({"armature_data": [{"name": "rig", "bones": [)" + bones +
           R"(]}], "animation_data": [{"name": "rig", "mov_data": [)" + movs + "]}]}";
}

// The test bot's folder holds the pictures; the rig's file is said to sit beside them.
const std::string kPart = R"("displays": [{"picture": "body.png", "width": 10, "height": 10}])";
// Every expected warning must contain this path, so it is also the name the text is registered
// under.
const char* kFile = "testBot/rig.ExportJson";

using ArmatureFileTest = EngineWarningsTest;

TEST_F(ArmatureFileTest, DamagedFilesWarnOnceAndDrawWhatTheyCan) {
    // Keys for frames 0 to 9999 whose values cycle through 0 to 6, joined by commas with none
    // before the first. This is the one valid input in the table: size alone must not bring a
    // warning.
    std::string manyKeys;
    for (int i = 0; i < 10000; ++i)
        manyKeys += (i ? "," : "") + std::string(R"({"frame": )") + std::to_string(i) + R"(, "value": )" +
                    std::to_string(i % 7) + "}";
    struct Case {
        const char* what;
        std::string text;
        // Matched as a substring of the warning, so "parent" is enough for a cycle whichever bone
        // gets the blame.
        const char* field;  // in the one warning; nullptr: no warning
        int partsDrawn;     // -1: the placeholder box
    };
    // Text that does not parse is blamed on "(file)" and leaves only the placeholder, while a bad
    // field costs no more than what depends on it. So 1e300, which fits a double, is reported as
    // bones[0].rotation with the part still drawn, but -1e999 fits no double and fails the whole
    // file. A missing picture still counts as a drawn part because its size is known; a display
    // without a size draws nothing.
    const Case cases[] = {
        {"not JSON", "{\"armature_data\": [", "(file)", -1},
        {"NaN is no JSON", withBones(R"({"name": "b", "x": NaN, )" + kPart + "}"), "(file)", -1},
        {"neither list", R"({"bones": []})", "armature_data", -1},
        {"a bone without a name", withBones(R"({"x": 1, )" + kPart + R"(}, {"name": "b", )" + kPart + "}"),
         "bones[0].name", 1},
        {"a position that is text", withBones(R"({"name": "b", "x": "ten", )" + kPart + "}"), "bones[0].x", 1},
        {"a huge number", withBones(R"({"name": "b", "rotation": 1e300, )" + kPart + "}"), "bones[0].rotation", 1},
        {"a number beyond a double", withBones(R"({"name": "b", "y": -1e999, )" + kPart + "}"), "(file)", -1},
        {"an unknown parent", withBones(R"({"name": "b", "parent": "ghost", )" + kPart + "}"), "b.parent", 1},
        {"a cycle",
         withBones(R"({"name": "a", "parent": "b", )" + kPart + R"(}, {"name": "b", "parent": "a", )" + kPart + "}"),
         "parent", 2},
        {"a display without a size", withBones(R"({"name": "b", "displays": [{"picture": "body.png"}]})"), "width", 0},
        {"a picture outside the asset folders",
         withBones(R"({"name": "b", "displays": [{"picture": "../../secret.png", "width": 5, "height": 5}]})"),
         "picture", 0},
        {"a missing picture",
         withBones(R"({"name": "b", "displays": [{"picture": "gone.png", "width": 5, "height": 5}]})"), "picture", 1},
        {"a timeline of the wrong type",
         withBones(R"({"name": "b", )" + kPart + "}", R"({"name": "a", "bones": {"b": {"x": 3}}})"), "bones.b.x", 1},
        {"keys out of order",
         withBones(R"({"name": "b", )" + kPart + "}",
                   R"({"name": "a", "bones": {"b": {"x": [{"frame": 5, "value": 1}, {"frame": 2, "value": 0}]}}})"),
         "x[1].frame", 1},
        {"a bad tween and colour",
         withBones(R"({"name": "b", )" + kPart + "}",
                   R"({"name": "a", "bones": {"b": {"color": [{"frame": 0, "value": "red", "tween": "bouncy"}]}}})"),
         "tween", 1},
        {"an animation for a bone that is not there",
         withBones(R"({"name": "b", )" + kPart + "}", R"({"name": "a", "bones": {"tail": {"x": []}}})"), "bones.tail",
         1},
        {"ten thousand keys",
         withBones(R"({"name": "b", )" + kPart + "}", R"({"name": "a", "bones": {"b": {"x": [)" + manyKeys + "]}}}"),
         nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts over from a reset engine, with SetUp called by hand because the
        // framework runs it only once per test. Without this, armatures and warnings from one case
        // could reach the next and spoil the count of exactly one warning.
        engine_test::reset();
        SetUp();
        warnings.clear();
        // Set again in every case, after the reset and before the text is added, so that body.png
        // can be found in the test bot's folder.
        services().fileUtils().setAssetRoot(MOFUTAMA_TEST_DATA "/armatures");
        services().armatures().addArmatureText(kFile, c.text);
        auto arm = engine::Armature::create(engine_test::services(), "rig");
        // Played even when the file was refused: a rig without data must take the call and the
        // frames after it without crashing.
        arm->play("a");
        frames(3);
        engine::render::DrawList list;
        // The armature is in no scene, so its draw list is built directly, at full opacity and
        // with no tint.
        engine::render::appendTree(arm.get(), {}, 1, engine::Color3B::white(), list);
        if (!c.field) {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        } else {
            // Exactly one, even after playing and drawing: damage must not be reported again on
            // each frame. The assert also stops the test before warnings[0] is read from an empty
            // list.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(kFile), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find(c.field), std::string::npos) << warnings[0];
        }
        if (c.partsDrawn < 0) {
            EXPECT_FALSE(arm->hasFrames());
            // Guards the back() call below, which needs at least one item.
            ASSERT_FALSE(list.items().empty());
            EXPECT_EQ(list.items().back().kind, engine::render::ItemKind::Text) << "the placeholder names itself";
        } else {
            EXPECT_EQ(static_cast<int>(list.items().size()), c.partsDrawn);
        }
    }
}

TEST_F(ArmatureFileTest, TenThousandKeysStillLandOnTheRightValue) {
    std::string keys;
    // Each value is twice its frame, so the expected position at any frame can be worked out by
    // hand.
    for (int i = 0; i < 10000; ++i)
        keys += (i ? "," : "") + std::string(R"({"frame": )") + std::to_string(i) + R"(, "value": )" +
                std::to_string(i * 2) + "}";
    // The bone has no display, since only its transform is read, and the animation gives no
    // duration, so its length has to come from the keys.
    services().armatures().addArmatureText(
        "rig/rig.ExportJson", withBones(R"({"name": "b"})", R"({"name": "a", "frame_rate": 50, "loop": false,
                                                             "bones": {"b": {"x": [)" +
                                                                keys + "]}}}"));
    auto arm = engine::Armature::create(engine_test::services(), "rig");
    arm->play("a");
    arm->seek(7654.5f);
    // Halfway between key 7654 (15308) and key 7655 (15310), so a lookup that is off by one key
    // misses by 2, far outside the tolerance.
    EXPECT_NEAR(arm->bones()[0].world.tx, 15309, 0.01);
    EXPECT_FLOAT_EQ(arm->data()->animation("a")->duration, 9999) << "the last key sets the length when none is given";
}

TEST_F(ArmatureFileTest, OlderFilesStillNameTheirAnimations) {
    // The older layout: an empty bone_data list in place of bones, and the short keys dr and lp,
    // which are read as duration and loop.
    services().armatures().addArmatureText(
        "cat/cat.ExportJson",
        R"({"content_scale": 1.0, "armature_data": [{"name": "cat", "bone_data": []}],
            "animation_data": [{"name": "cat", "mov_data": [{"name": "walk", "dr": 24, "lp": false}, {"name": "sleep"}]}]})");
    const auto* names = services().armatures().animationsOf("cat");
    ASSERT_TRUE(names);
    // The names come back as a sorted set, not in file order.
    EXPECT_EQ(*names, (std::set<std::string>{"sleep", "walk"}));
    auto cat = engine::Armature::create(engine_test::services(), "cat");
    EXPECT_FALSE(cat->hasFrames()) << "no bones: the placeholder box";
    const auto* walk = cat->data()->animation("walk");
    ASSERT_TRUE(walk);
    EXPECT_FLOAT_EQ(walk->duration, 24);
    EXPECT_FALSE(walk->loop);
    // The older layout is accepted as it is, so even a rig without bones brings no warning.
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ArmatureFileTest, TheTestBotFollowsTheDocumentedFormatWithoutAWarning) {
    // The root comes first because the file is then loaded by a path relative to it.
    services().fileUtils().setAssetRoot(MOFUTAMA_TEST_DATA "/armatures");
    services().armatures().addArmatureFileInfo("testBot/testBot.ExportJson");
    // The message after << is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    const auto* data = services().armatures().data("testBot").get();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->bones.size(), 3u);
    EXPECT_EQ(data->animationNames, (std::set<std::string>{"idle", "wave"}));
    EXPECT_FALSE(data->bones[0].displays[0].texture->placeholder) << "its pictures are found beside it";
}

}  // namespace
