/*
 * Checks how a design area is fitted into a frame and how points convert between frame pixels and
 * design units. Each fit is computed afresh and compared with fixed pixel numbers, so rounding is
 * part of what is pinned down. Without the SDL backend a single skipped test takes the place of
 * the others.
 */
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include "engine/sdl/viewport.h"

using engine::sdl::Viewport;

TEST(ViewportTest, ShowAllKeepsTheWholeDesignAreaCentred) {
    struct Case {
        engine::Size frame, design;
        int x, y, w, h;
        float scale;
    };
    // For 768x1024 the scale is the smaller of 768/640 = 1.2 and 1024/960 = 1.0667. The width is
    // then 682.67, rounded to 683, and the left bar is 85/2 = 42.5, cut to 42.
    const Case cases[] = {
        {{640, 1136}, {640, 1136}, 0, 0, 640, 1136, 1},
        {{640, 960}, {640, 960}, 0, 0, 640, 960, 1},
        {{768, 1024}, {640, 960}, 42, 0, 683, 1024, 1024.0f / 960},  // wider: bars left and right
        {{640, 1280}, {640, 1136}, 0, 72, 640, 1136, 1},             // taller: bars above and below
        {{320, 568}, {640, 1136}, 0, 0, 320, 568, 0.5f},
        {{1080, 1920}, {640, 1136}, 0, 1, 1080, 1917, 1080.0f / 640},
    };
    for (const Case& c : cases) {
        const Viewport v = Viewport::fit(c.frame, c.design);
        EXPECT_EQ(v.x, c.x) << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(v.y, c.y) << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(v.width, c.w) << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(v.height, c.h) << c.frame.width << "x" << c.frame.height;
        EXPECT_FLOAT_EQ(v.scale, c.scale);
    }
}

TEST(ViewportTest, PixelsAndDesignUnitsMapBothWays) {
    // The height fits exactly, so the scale is 1 and each side bar is (1000 - 640) / 2 = 180
    // pixels; the area spans 180 to 820.
    const Viewport v = Viewport::fit({1000, 1136}, {640, 1136});
    // Top-left of the design area is design (0, 1136); bottom-right is (640, 0).
    EXPECT_EQ(v.toDesign(180, 0), engine::Vec2(0, 1136));
    EXPECT_EQ(v.toDesign(820, 1136), engine::Vec2(640, 0));
    const engine::Vec2 p = v.designToPixels().apply({320, 222});
    EXPECT_FLOAT_EQ(p.x, 500);
    EXPECT_FLOAT_EQ(p.y, 1136 - 222);
    EXPECT_TRUE(v.containsPixel(180, 0));
    EXPECT_FALSE(v.containsPixel(179.5f, 500));
    // The right edge is exclusive: pixel 820 converts to design x 640 but does not count as
    // inside.
    EXPECT_FALSE(v.containsPixel(820, 500));
}

TEST(ViewportTest, WindowShrinksToTheScreenKeepingItsAspect) {
    // The height is the limit here: 640 * 1040 / 1136 = 585.9, rounded to 586.
    EXPECT_EQ(engine::sdl::fitWithin({640, 1136}, {1920, 1040}), engine::Size(586, 1040));
    EXPECT_EQ(engine::sdl::fitWithin({640, 960}, {1920, 1040}), engine::Size(640, 960)) << "never enlarged";
    EXPECT_EQ(engine::sdl::fitWithin({1280, 1920}, {1000, 1000}), engine::Size(667, 1000));
}

#else
TEST(ViewportTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
