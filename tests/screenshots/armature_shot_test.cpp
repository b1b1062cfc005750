// The test bot drawn for real at three play positions: each coloured part
// must be where its bones put it, in the order its frame asks for.
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include "engine/armature.h"
#include "tests/engine/sdl/painter_fixture.h"
#include "tests/engine/sdl/pixel_probe.h"

namespace {

using pixel_probe::Rgb;

// Any two of these colours differ by at least 160 in some channel, so the tolerance of 12 used
// below cannot take one part for another.
constexpr Rgb kBody{220, 40, 40}, kHead{40, 60, 220}, kBlink{40, 200, 60}, kArm{240, 220, 30}, kNothing{0, 0, 0};

class ArmatureShotTest : public PainterFixture {};

TEST_F(ArmatureShotTest, TheBotsPartsSitWhereItsBonesPutThemAtThreeFrames) {
    auto& d = engine_test::services();
    // The armature file is named relative to this root, so the root is set before the file is
    // added.
    d.fileUtils().setAssetRoot(MOFUTAMA_TEST_DATA "/armatures");
    d.armatures().addArmatureFileInfo("testBot/testBot.ExportJson");
    auto scene = engine::Scene::create(engine_test::services());
    auto bot = engine::Armature::create(engine_test::services(), "testBot");
    ASSERT_TRUE(bot->hasFrames());
    // Twice the size, the armature's origin on (320, 568).
    bot->setPosition(320, 568);
    bot->setScale(2);
    scene->addChild(bot);
    bot->play("idle");

    struct Probe {
        float x, y;
        Rgb want;
        const char* what;
    };
    struct Frame {
        float frame;
        std::vector<Probe> probes;
    };
    // At scale 2, a probe 120 to the right of the origin tests a point 60 out in the bot's own
    // units. (380, 630) and (440, 568) swap between arm and nothing from frame 0 to 12, so the arm
    // must have moved and not been drawn twice. (375, 580) then checks the drawing order, and
    // frame 21 the changed head picture.
    const Frame frames[] = {
        {0,
         {{320, 540, kBody, "body below the origin"},
          {320, 620, kHead, "head on the body"},
          {440, 568, kArm, "arm straight out to the right"},
          {380, 630, kNothing, "nothing above the shoulder"}}},
        {12,
         {{380, 630, kArm, "arm turned a quarter up"},
          {440, 568, kNothing, "nothing where the arm was"},
          {375, 580, kBody, "the arm went behind the body on this frame"}}},
        {21, {{320, 620, kBlink, "the blinking head's picture"}, {320, 540, kBody, "the body unmoved"}}},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.frame);
        // Seeking goes straight to the wanted frame, so the pictures do not depend on elapsed
        // time.
        bot->seek(f.frame);
        auto shot = shoot(scene.get());
        ASSERT_TRUE(shot);
        for (const Probe& p : f.probes) {
            const Rgb c = pixel_probe::atDesign(shot.get(), p.x, p.y);
            EXPECT_TRUE(pixel_probe::near(c, p.want, 12))
                << p.what << " at (" << p.x << ", " << p.y << "): " << c.r << "," << c.g << "," << c.b;
        }
    }
}

TEST_F(ArmatureShotTest, TurnedAndSquashedTheBotStaysCrispAndInPlace) {
    auto& d = engine_test::services();
    d.fileUtils().setAssetRoot(MOFUTAMA_TEST_DATA "/armatures");
    d.armatures().addArmatureFileInfo("testBot/testBot.ExportJson");
    auto scene = engine::Scene::create(engine_test::services());
    auto bot = engine::Armature::create(engine_test::services(), "testBot");
    bot->setPosition(320, 568);
    bot->setScale(2, 1);
    // With scale (2, 1) and a half turn, the bot's point (x, y) lands on (320 - 2x, 568 - y). The
    // head, found 26 units above the origin in the test before, is therefore looked for 25 below
    // it, and the arm on the left.
    bot->setRotation(180);  // upside down: the head below the origin
    scene->addChild(bot);
    bot->play("idle");
    auto shot = shoot(scene.get());
    EXPECT_TRUE(pixel_probe::near(pixel_probe::atDesign(shot.get(), 320, 568 - 25), kHead, 12));
    EXPECT_TRUE(pixel_probe::near(pixel_probe::atDesign(shot.get(), 320, 568 + 10), kBody, 12));
    EXPECT_TRUE(pixel_probe::near(pixel_probe::atDesign(shot.get(), 320 - 70, 568), kArm, 12))
        << "mirrored to the left";
    // A picture of 8 pixels drawn 60 wide: still one flat colour, edge to edge.
    int off = 0;
    // The 29 probes reach 56 to either side of the origin, which is 28 of the bot's units at scale
    // 2. That stays just inside the picture's half width of 30, so a faded or blended border would
    // be counted.
    for (float x = 264; x <= 376; x += 4)
        if (!pixel_probe::near(pixel_probe::atDesign(shot.get(), x, 568 + 10), kBody, 12)) ++off;
    EXPECT_EQ(off, 0);
}

}  // namespace
#else
// Without SDL the suite still appears in the results, as skipped. Plain TEST can reuse the suite
// name because the fixture class of that name exists only in the other branch.
TEST(ArmatureShotTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
