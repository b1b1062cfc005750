/*
 * Builds small node trees, draws them off-screen and probes single pixels or counts pixels in a
 * rectangle to check what the painter put where. Most tests follow one path: create a scene, add
 * nodes, call shoot, then compare colours at design points. The button and fade tests go through
 * the director instead, because touches and transitions need a running scene. Probe points are
 * chosen away from placeholder outlines and the names written across them, so moving a node or
 * resizing a manifest entry means working the points out again. The ground is black where nothing
 * is drawn.
 */
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <algorithm>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "engine/armature.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "tests/engine/sdl/painter_fixture.h"
#include "tests/engine/sdl/pixel_probe.h"

using engine::director;
using pixel_probe::atDesign;
using pixel_probe::near;
using pixel_probe::Rgb;

namespace {

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0}, kWhite{255, 255, 255}, kGreen{0, 255, 0};

// Anchoring at the lower left makes the position the corner of the box: red.png at (100, 200)
// covers x 100 to 200 and y 200 to 260.
engine::Ptr<engine::Sprite> spriteAt(const char* file, float x, float y) {
    auto s = engine::Sprite::create(engine_test::services(), file);
    s->setAnchorPoint({0, 0});
    s->setPosition(x, y);
    return s;
}

}  // namespace

using ScenePainterTest = PainterFixture;

TEST_F(ScenePainterTest, PlaceholderFillsItsManifestBoxAndNothingAround) {
    auto scene = engine::Scene::create(engine_test::services());
    scene->addChild(spriteAt("red.png", 100, 200));
    auto shot = shoot(scene.get());
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->w, 640);
    ASSERT_EQ(shot->h, 1136);
    // Inside, away from the outline and the name written in the middle.
    for (auto [x, y] : {std::pair{110.f, 210.f}, {190.f, 250.f}, {110.f, 250.f}, {190.f, 210.f}})
        EXPECT_TRUE(near(atDesign(shot.get(), x, y), kRed)) << x << "," << y;
    // The outline is a darker shade of the fill, still red.
    const Rgb edge = atDesign(shot.get(), 100.5f, 230);
    // The probe truncates 100.5 to column 100, the first one of the box. A darker shade lowers red
    // but leaves green at 0, which tells it apart from a blend with another colour.
    EXPECT_GT(edge.r, 100);
    EXPECT_LT(edge.r, 250);
    EXPECT_EQ(edge.g, 0);
    // The file name is written across it.
    EXPECT_GT(pixel_probe::darkPixelsIn(shot.get(), {110, 215, 80, 30}, 120), 20);
    // Each point lies 2 to 3 units outside one side of the box: left, right, below and above.
    for (auto [x, y] : {std::pair{98.f, 230.f}, {203.f, 230.f}, {150.f, 197.f}, {150.f, 263.f}})
        EXPECT_TRUE(near(atDesign(shot.get(), x, y), kBlack)) << x << "," << y;
}

TEST_F(ScenePainterTest, ZOrderThenOrderOfAddingDecidesWhatIsOnTop) {
    struct Case {
        int zRed, zBlue;
        bool redFirst;
        Rgb top;
    };
    // The first two rows differ only in the order of adding, so they show the tie-break. In the
    // other two the order alone would give the opposite result, so z must decide.
    const Case cases[] = {
        {0, 0, true, kBlue},  // same z: added later is on top
        {0, 0, false, kRed},
        {2, 1, true, kRed},  // higher z wins whatever the order
        {-3, 0, false, kBlue},
    };
    for (const Case& c : cases) {
        auto scene = engine::Scene::create(engine_test::services());
        auto red = spriteAt("red.png", 100, 100), blue = spriteAt("blue.png", 150, 130);
        if (c.redFirst) {
            scene->addChild(red, c.zRed);
            scene->addChild(blue, c.zBlue);
        } else {
            scene->addChild(blue, c.zBlue);
            scene->addChild(red, c.zRed);
        }
        auto shot = shoot(scene.get());
        // Red covers x 100 to 200 and y 100 to 160, blue x 150 to 250 and y 130 to 190. They share
        // x 150 to 200 and y 130 to 160, which holds this point.
        EXPECT_TRUE(near(atDesign(shot.get(), 175, 140), c.top))
            << "z red " << c.zRed << " blue " << c.zBlue << " red first " << c.redFirst;
        // Where they don't overlap each keeps its own colour.
        EXPECT_TRUE(near(atDesign(shot.get(), 110, 110), kRed));
        EXPECT_TRUE(near(atDesign(shot.get(), 240, 180), kBlue));
    }
}

TEST_F(ScenePainterTest, NegativeZChildrenDrawBeneathTheirParent) {
    for (int z : {-1, 1}) {
        auto scene = engine::Scene::create(engine_test::services());
        auto parent = spriteAt("red.png", 100, 100);
        // The child's corner lands at (100 + 50, 100 + 30) = (150, 130), so it partly overlaps its
        // parent and partly sticks out.
        parent->addChild(spriteAt("blue.png", 50, 30), z);  // relative to the parent
        scene->addChild(parent);
        auto shot = shoot(scene.get());
        EXPECT_TRUE(near(atDesign(shot.get(), 175, 145), z < 0 ? kRed : kBlue)) << "z " << z;
        // This point is on the child alone. It must be painted for either z, as a parent does not
        // clip its children.
        EXPECT_TRUE(near(atDesign(shot.get(), 240, 180), kBlue)) << "child beyond the parent, z " << z;
    }
}

TEST_F(ScenePainterTest, ChildFollowsItsParentsTransform) {
    auto scene = engine::Scene::create(engine_test::services());
    auto parent = engine::Node::create();
    parent->setPosition(300, 500);
    parent->setScale(2);
    parent->setRotation(90);  // clockwise
    auto child = spriteAt("red.png", 20, 0);
    parent->addChild(child);
    scene->addChild(parent);
    auto shot = shoot(scene.get());
    // The child spans x 20 to 120 and y 0 to 60 in its parent. Doubled, that is 40 to 240 by 0 to
    // 120; a clockwise quarter turn sends (x, y) to (y, -x), giving x 300 to 420 and y 260 to 460
    // in the scene.
    const engine::Rect box = child->worldBoundingBox();
    // Turned a quarter clockwise and doubled: 120 x 200 below the parent.
    EXPECT_NEAR(box.size.width, 120, 1);
    EXPECT_NEAR(box.size.height, 200, 1);
    // 15 units in from two opposite corners keeps clear of the outline, which is doubled along
    // with the picture.
    EXPECT_TRUE(near(atDesign(shot.get(), box.minX() + 15, box.minY() + 15), kRed));
    EXPECT_TRUE(near(atDesign(shot.get(), box.maxX() - 15, box.maxY() - 15), kRed));
    // Where it would lie unrotated there is nothing.
    EXPECT_TRUE(near(atDesign(shot.get(), 300 + 40 + 100, 500 + 60), kBlack));
}

TEST_F(ScenePainterTest, OpacityCarriesDownButAColourLayersAlphaDoesNot) {
    auto scene = engine::Scene::create(engine_test::services());
    auto faded = spriteAt("white.png", 100, 100);
    faded->setOpacity(128);
    // White at opacity 128 over black gives about 128. The child starts at y 180, above its
    // parent's top at 160, so it is blended with the ground and not with the parent.
    faded->addChild(spriteAt("white.png", 0, 80));  // opaque itself, under a half-faded parent
    scene->addChild(faded);
    // Here 128 is the alpha of the layer's own colour and not a node opacity, so the layer looks
    // half lit while its child stays fully white.
    auto dim = engine::LayerColor::create({255, 255, 255, 128}, 100, 60);
    dim->setPosition(300, 100);
    dim->addChild(spriteAt("white.png", 0, 80));
    scene->addChild(dim);
    auto shot = shoot(scene.get());
    for (auto [x, y] : {std::pair{120.f, 120.f}, {120.f, 200.f}, {320.f, 120.f}})
        EXPECT_TRUE(near(atDesign(shot.get(), x, y), {128, 128, 128}, 3)) << x << "," << y;
    EXPECT_TRUE(near(atDesign(shot.get(), 320, 200), kWhite));
}

TEST_F(ScenePainterTest, ColourTintMultipliesThePicture) {
    auto scene = engine::Scene::create(engine_test::services());
    auto s = spriteAt("white.png", 100, 100);
    // Each channel is multiplied and divided by 255, so a white picture takes on exactly the tint.
    s->setColor({255, 128, 0});
    scene->addChild(s);
    auto hidden = spriteAt("red.png", 300, 100);
    hidden->setVisible(false);
    scene->addChild(hidden);
    auto shot = shoot(scene.get());
    EXPECT_TRUE(near(atDesign(shot.get(), 115, 115), {255, 128, 0}, 2));
    EXPECT_TRUE(near(atDesign(shot.get(), 320, 120), kBlack)) << "an invisible node draws nothing";
}

TEST_F(ScenePainterTest, JapaneseLabelsShowGlyphsInsideTheirBoxInEveryGameFont) {
    // The names cover system families, a font file with and without its folder, and a Japanese
    // name. Whichever face each one resolves to, it has to show Japanese glyphs.
    for (const char* font : {"Arial Hebrew Light", "Marker Felt.ttf", "fonts/Marker Felt.ttf", "Arial Rounded MT Bold",
                             "ヒラギノ角ゴ ProN W3", "Arial"}) {
        auto scene = engine::Scene::create(engine_test::services());
        // A white ground is needed to count ink, since an empty black frame would count as dark
        // everywhere.
        scene->addChild(engine::LayerColor::create(engine_test::services(), {255, 255, 255, 255}));
        auto label = engine::Label::createWithSystemFont("ねこ缶プレゼント", font, 36);
        label->setTextColor({0, 0, 0});
        label->setPosition(320, 600);
        scene->addChild(label);
        auto shot = shoot(scene.get());
        const engine::Rect box = label->worldBoundingBox();
        const int inside = pixel_probe::darkPixelsIn(shot.get(), box);
        // Real glyphs: plenty of ink, but not a solid block (missing-glyph
        // boxes or a fill would be).
        EXPECT_GT(inside, 600) << font;
        EXPECT_LT(inside, static_cast<int>(box.size.width * box.size.height / 2)) << font;
        const engine::Rect around{box.minX() - 40, box.minY() - 40, box.size.width + 80, box.size.height + 80};
        // The wider rectangle adds 40 units on each side. Equal counts mean that no dark pixel
        // lies in that margin, so nothing spills out of the label's box.
        EXPECT_EQ(pixel_probe::darkPixelsIn(shot.get(), around), inside) << font << ": ink outside the label box";
    }
}

TEST_F(ScenePainterTest, LabelLinesAlignmentAndOutline) {
    auto scene = engine::Scene::create(engine_test::services());
    scene->addChild(engine::LayerColor::create(engine_test::services(), {255, 255, 255, 255}));
    auto two = engine::Label::createWithSystemFont("一行目のながい文\n二行", "Arial", 30);
    two->setTextColor({0, 0, 0});
    two->setAlignment(engine::TextAlign::Left);
    two->setPosition(320, 800);
    scene->addChild(two);
    auto outlined = engine::Label::createWithSystemFont("猫", "Arial", 60);
    outlined->setTextColor({255, 255, 255});
    outlined->enableOutline({0, 0, 0}, 3);
    outlined->setPosition(320, 300);
    scene->addChild(outlined);
    auto shot = shoot(scene.get());
    const engine::Rect b = two->worldBoundingBox();
    // y points up, so the first line is in the half above midY and the second in the half below
    // it.
    const float midY = b.minY() + b.size.height / 2, midX = b.minX() + b.size.width / 2;
    // Two lines: ink in both halves; left aligned: the short second line
    // has ink on the left and none on the right.
    EXPECT_GT(pixel_probe::darkPixelsIn(shot.get(), {b.minX(), midY, b.size.width, b.size.height / 2}), 200);
    EXPECT_GT(pixel_probe::darkPixelsIn(shot.get(), {b.minX(), b.minY(), b.size.width / 2, b.size.height / 2}), 100);
    // Starts 20 units right of the middle so that the end of the short second line cannot reach
    // into the region.
    EXPECT_EQ(pixel_probe::darkPixelsIn(shot.get(), {midX + 20, b.minY(), b.size.width / 2 - 20, b.size.height / 2}),
              0);
    // White text on white shows only through its black outline.
    EXPECT_GT(pixel_probe::darkPixelsIn(shot.get(), outlined->worldBoundingBox()), 150);
}

// Pixels near `want` within a design-space rectangle (clipped).
int pixelsNear(SDL_Surface* s, const engine::Rect& r, Rgb want, int tolerance) {
    int n = 0;
    // Clipping to the surface keeps the probe from reading outside the pixel buffer. The upper
    // ends are exclusive, so a box of whole-unit width w gives w columns.
    for (int y = std::max(0, static_cast<int>(r.minY())); y < std::min(s->h, static_cast<int>(r.maxY())); ++y)
        for (int x = std::max(0, static_cast<int>(r.minX())); x < std::min(s->w, static_cast<int>(r.maxX())); ++x)
            n += near(atDesign(s, static_cast<float>(x), static_cast<float>(y)), want, tolerance);
    return n;
}

// Light text takes the light-text rim by itself, on a ground of its own
// colour it shows only through that rim; dark text stays plain; a label's
// own outline wins whatever its colour; no rim is drawn until one is set.
TEST_F(ScenePainterTest, LightTextRimsItselfAndDarkTextStaysPlain) {
    constexpr engine::Color3B kBrown{0x5B, 0x46, 0x36};
    constexpr Rgb kBrownRgb{0x5B, 0x46, 0x36};
    // One label on a ground of its own colour, with the outline that should result. When colourSet
    // is false the colour entry is ignored and the label keeps its default.
    struct Case {
        const char* what;
        bool rimSet;
        bool colourSet;  // else the label's default colour
        engine::Color3B colour, ground;
        int ownWidth;  // 0: no outline of its own
        int wantWidth;
        Rgb wantOutline;
    };
    const Case cases[] = {
        {"white", true, true, {255, 255, 255}, {255, 255, 255}, 0, 2, kBrownRgb},
        {"default white", true, false, {}, {255, 255, 255}, 0, 2, kBrownRgb},
        {"pale pink", true, true, {255, 220, 200}, {255, 220, 200}, 0, 2, kBrownRgb},
        {"dark grey", true, true, {40, 40, 40}, {40, 40, 40}, 0, 0, {}},
        {"strong blue", true, true, {0, 64, 255}, {0, 64, 255}, 0, 0, {}},
        {"own black outline on grey", true, true, {40, 40, 40}, {40, 40, 40}, 1, 1, kBlack},
        {"white with no rim set", false, true, {255, 255, 255}, {255, 255, 255}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rim is a static setting shared by all labels, so each case sets it again, including
        // back to none for the last row.
        engine::Label::setLightTextOutline(c.rimSet ? engine::TextOutline{kBrown, 2} : engine::TextOutline{});
        auto scene = engine::Scene::create(engine_test::services());
        scene->addChild(engine::LayerColor::create(engine_test::services(), {c.ground.r, c.ground.g, c.ground.b, 255}));
        auto label = engine::Label::createWithSystemFont("EXP 0/100 ねこ", "Arial", 40);
        if (c.colourSet) label->setColor(c.colour);
        if (c.ownWidth) label->enableOutline({0, 0, 0}, c.ownWidth);
        label->setPosition(320, 500);
        scene->addChild(label);

        // This is the outline actually in effect, whether set on the label or taken from the
        // light-text rim, and describe has to report the same one.
        const engine::TextOutline drawn = label->outline();
        EXPECT_EQ(drawn.width, c.wantWidth);
        nlohmann::json dump;
        label->describe(dump);
        if (c.wantWidth == 0) {
            // No outline is written as null, not as an outline of width 0.
            EXPECT_TRUE(dump["outline"].is_null()) << dump["outline"];
        } else {
            EXPECT_EQ(dump["outline"]["width"], c.wantWidth);
            EXPECT_EQ(dump["outline"]["color"], (nlohmann::json{c.wantOutline.r, c.wantOutline.g, c.wantOutline.b}));
        }

        auto shot = shoot(scene.get());
        const engine::Rect box = label->worldBoundingBox();
        // 20 units of margin on each side take in a rim that reaches beyond the label's box.
        const engine::Rect around{box.minX() - 20, box.minY() - 20, box.size.width + 40, box.size.height + 40};
        const Rgb ground{c.ground.r, c.ground.g, c.ground.b};
        // Text of the ground's own colour: only an outline differs from it.
        const int area = static_cast<int>(around.size.width * around.size.height);
        const int differing = area - pixelsNear(shot.get(), around, ground, 24);
        if (c.wantWidth == 0) {
            // Text in the ground's colour vanishes completely without an outline, so a single
            // differing pixel would mean that some rim was drawn.
            EXPECT_EQ(differing, 0);
        } else {
            EXPECT_GT(pixelsNear(shot.get(), around, c.wantOutline, 12), 300);
            EXPECT_GT(differing, 600);
        }
    }
    // Clears the shared rim so that tests running later in the same process start without one.
    engine::Label::setLightTextOutline({});
}

TEST_F(ScenePainterTest, BarShowsItsPercentageFromTheMidpoint) {
    struct Case {
        engine::Vec2 midpoint, rate;
        float percent;
        engine::Vec2 lit, dark;  // fractions of the bar's box
    };
    // The midpoint is the end that stays put and the rate picks the axis that shrinks. At 30% from
    // the left the lit part is 0 to 0.3 of the width, so 0.2 is lit and 0.4 is not; from the right
    // it is 0.7 to 1, so 0.8 is lit and 0.6 is not. The last dark point, 1.1, lies beyond the box.
    const Case cases[] = {
        {{0, 0.5f}, {1, 0}, 30, {0.2f, 0.5f}, {0.4f, 0.5f}},    // grows from the left
        {{1, 0.5f}, {1, 0}, 30, {0.8f, 0.5f}, {0.6f, 0.5f}},    // from the right
        {{0.5f, 0}, {0, 1}, 50, {0.15f, 0.3f}, {0.15f, 0.7f}},  // from the bottom
        {{0, 0.5f}, {1, 0}, 100, {0.95f, 0.5f}, {1.1f, 0.5f}},  // full, nothing beyond
    };
    for (const Case& c : cases) {
        auto scene = engine::Scene::create(engine_test::services());
        auto bar = engine::ProgressTimer::create(engine::Sprite::create(engine_test::services(), "bar.png"));
        bar->setType(engine::ProgressTimer::Type::Bar);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        bar->setPosition(320, 500);
        scene->addChild(bar);
        auto shot = shoot(scene.get());
        const engine::Rect b = bar->worldBoundingBox();
        // Turns a fraction of the bar's box into a design point, y up, so 0.3 of the height is
        // nearer the bottom.
        auto probe = [&](engine::Vec2 f) {
            return atDesign(shot.get(), b.minX() + f.x * b.size.width, b.minY() + f.y * b.size.height);
        };
        // The wide tolerance accepts a shaded green but still rejects an unlit bar, whose green
        // would be 255 away.
        EXPECT_TRUE(near(probe(c.lit), kGreen, 100))
            << c.percent << "% midpoint " << c.midpoint.x << "," << c.midpoint.y;
        EXPECT_TRUE(near(probe(c.dark), kBlack)) << c.percent << "% midpoint " << c.midpoint.x << "," << c.midpoint.y;
    }
}

TEST_F(ScenePainterTest, ArmatureWithoutFramesDrawsAnOutlinedBoxWithItsNames) {
    auto scene = engine::Scene::create(engine_test::services());
    auto cat = engine::Armature::create(engine_test::services(), "cat");
    // An animation has to be playing for its name to appear in the box beside the armature's.
    cat->play("walkL");
    cat->setPosition(320, 500);
    scene->addChild(cat, 5, 2);
    auto shot = shoot(scene.get());
    const engine::Rect b = cat->worldBoundingBox();
    // At 12% of the height the probe is below the names, which are written further up.
    EXPECT_TRUE(
        near(atDesign(shot.get(), b.minX() + b.size.width * 0.5f, b.minY() + b.size.height * 0.12f), kWhite, 10))
        << "the manifest's colour inside";
    EXPECT_LT(pixel_probe::luma(atDesign(shot.get(), b.minX() + 1, b.minY() + b.size.height * 0.12f)), 140)
        << "a darker outline at the edge";
    EXPECT_GT(
        pixel_probe::darkPixelsIn(shot.get(), {b.minX() + 5, b.minY() + 5, b.size.width - 10, b.size.height - 10}), 30)
        << "the armature's and the animation's names";
    const engine::Rect wide{b.minX() - 30, b.minY() - 30, b.size.width + 60, b.size.height + 60};
    int lit = 0;
    // Goes over the whole frame, since misplaced text could land anywhere. Rows are flipped with h
    // - 1 - y before the comparison because the allowed box is in design coordinates.
    for (int y = 0; y < shot->h; ++y)
        for (int x = 0; x < shot->w; ++x)
            if (pixel_probe::luma(pixel_probe::at(shot.get(), x, y)) > 0 &&
                !wide.containsPoint({static_cast<float>(x), static_cast<float>(shot->h - 1 - y)}))
                ++lit;
    EXPECT_EQ(lit, 0) << "the box and its names stay near its box";
}

TEST_F(ScenePainterTest, ButtonDrawsItsPictureAndDarkensWhilePressed) {
    auto scene = engine::Scene::create(engine_test::services());
    auto button = engine::Button::create(engine_test::services(), "white.png");
    button->setPosition(320, 300);
    scene->addChild(button);
    scene->onEnter();
    // The button is centred on (320, 300) and covers x 270 to 370 and y 270 to 330, so this point
    // is 10 units in from its lower left corner. The temporary surface lives until the end of the
    // full expression, which is long enough for the probe.
    EXPECT_TRUE(near(atDesign(shoot(scene.get()).get(), 280, 280), kWhite));
    // Touches are sent through the director, so the scene has to be the running one before the
    // press.
    director().runWithScene(scene);
    director().touch(engine::TouchPhase::Began, {320, 300});
    ASSERT_TRUE(button->isHighlighted());
    const Rgb pressed = atDesign(shoot(scene.get()).get(), 280, 280);
    // The bounds ask for a visible darkening of the white picture, but not for an exact shade.
    EXPECT_LT(pressed.r, 230);
    EXPECT_GT(pressed.r, 150);
}

TEST_F(ScenePainterTest, RealPictureIsDrawnFromItsFile) {
    SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 255, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(png, (root_ / "real.png").string().c_str()), 0);
    SDL_FreeSurface(png);
    auto scene = engine::Scene::create(engine_test::services());
    // The manifest has no entry for this name, so size and pixels must come from the file just
    // written to the asset root.
    auto s = spriteAt("real.png", 100, 100);
    ASSERT_TRUE(s);
    s->setScale(2);
    scene->addChild(s);
    auto shot = shoot(scene.get());
    // Doubled from 40 x 20, the picture ends at (180, 140). This point is 2 units inside that
    // corner and the next one 2 units outside it.
    EXPECT_TRUE(near(atDesign(shot.get(), 178, 138), {255, 0, 255}));
    EXPECT_TRUE(near(atDesign(shot.get(), 182, 142), kBlack));
}

TEST_F(ScenePainterTest, FadeGoesThroughItsColourHalfWay) {
    auto a = engine::Scene::create(engine_test::services());
    a->addChild(spriteAt("red.png", 0, 0));
    auto b = engine::Scene::create(engine_test::services());
    b->addChild(spriteAt("blue.png", 0, 0));
    director().runWithScene(a);
    // The 0.8 s split into 0.4 s from the old scene to white and 0.4 s from white to the new one.
    director().replaceScene(b, engine::Transition::fade(0.8, {255, 255, 255}));
    director().mainLoop(0.02);
    auto early = shoot(director().getRunningScene());
    const Rgb e = atDesign(early.get(), 20, 20);
    // After 0.02 s the first half is a twentieth done, which adds about 13 of 255 to blue and
    // leaves red full.
    EXPECT_GT(e.r, 240) << "the old scene shows first";
    EXPECT_LT(e.b, 40);
    // 19 more steps make 20 * 0.02 = 0.4 s, the turning point where white covers everything.
    for (int i = 0; i < 19; ++i) director().mainLoop(0.02);  // 0.4 s in
    EXPECT_TRUE(near(atDesign(shoot(director().getRunningScene()).get(), 20, 20), kWhite, 20));
    // Neither scene has a sprite here, so white shows that the fade covers the whole design area
    // and not just the pictures.
    EXPECT_TRUE(near(atDesign(shoot(director().getRunningScene()).get(), 400, 800), kWhite, 20));
    // 25 more steps bring the total to 0.9 s, past the 0.8 s end with some room for rounding.
    for (int i = 0; i < 25; ++i) director().mainLoop(0.02);
    EXPECT_FALSE(director().inTransition());
    EXPECT_TRUE(near(atDesign(shoot(director().getRunningScene()).get(), 20, 20), kBlue));
}

TEST_F(ScenePainterTest, NothingIsDrawnOnTheLetterbox) {
    // 1136 high allows scale 1, so the 640 wide design area leaves bars of (1000 - 640) / 2 = 180
    // on each side.
    setFrame({1000, 1136}, {640, 1136});
    auto scene = engine::Scene::create(engine_test::services());
    scene->addChild(engine::LayerColor::create({255, 255, 255, 255}, 2000, 2000));
    // Scaled ten times from its left edge, the picture spans design x -80 to 920, or frame x 100
    // to 1100, and so would reach into both bars if it were not clipped.
    auto wide = spriteAt("red.png", -80, 300);
    wide->setScale(10, 1);
    scene->addChild(wide);
    // Draws without shoot, whose result holds just the design area and could not show the bars.
    renderer_->draw(scene.get());
    SDL_Surface* frame = renderer_->frameSurface();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->w, 1000);
    const auto& vp = renderer_->viewport();
    EXPECT_EQ(vp.x, 180);
    EXPECT_EQ(vp.width, 640);
    int outside = 0, inside = 0;
    // Every third pixel in each direction is enough to notice a bar or a gap and keeps the scan
    // short.
    for (int y = 0; y < frame->h; y += 3)
        for (int x = 0; x < frame->w; x += 3) {
            const bool lit = pixel_probe::luma(pixel_probe::at(frame, x, y)) > 0;
            // The two counts look for opposite errors: lit pixels on the bars, and unlit ones
            // within the design area.
            if (x < vp.x || x >= vp.x + vp.width)
                outside += lit;
            else
                inside += !lit;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inside, 0) << "the design area is covered";
    std::string error;
    auto area = renderer_->captureDesignArea(error);
    ASSERT_TRUE(area) << error;
    // The captured area leaves the bars out, so its width is 640 and not the frame's 1000.
    EXPECT_EQ(area->w, 640);
    EXPECT_EQ(area->h, 1136);
}

#else
// Reports the suite as skipped when the drawing backend is not part of the build.
TEST(ScenePainterTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
