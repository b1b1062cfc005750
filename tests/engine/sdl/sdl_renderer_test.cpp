#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <SDL_image.h>

#include "engine/sprite.h"
#include "tests/engine/sdl/painter_fixture.h"
#include "tests/engine/sdl/pixel_probe.h"

using SdlRendererTest = PainterFixture;

TEST_F(SdlRendererTest, HeadlessFramesAreNotDrawnUntilAPictureIsAsked) {
    auto& d = engine::director();
    auto scene = engine::Scene::create();
    auto s = engine::Sprite::create("red.png");
    s->setAnchorPoint({0, 0});
    scene->addChild(s);
    d.runWithScene(scene);
    renderer_->setDrawEachFrame(false);
    d.setRenderer(renderer_.get());
    for (int i = 0; i < 50; ++i) d.mainLoop(0.02);
    EXPECT_EQ(renderer_->frameSurface(), nullptr) << "no frame was drawn";
    s->setPosition(200, 300);   // the picture shows the scene as it is now
    const auto png = root_ / "shot.png";
    std::string error;
    d.mainLoop(0.02);
    ASSERT_TRUE(renderer_->writePng(png.string(), error)) << error;
    SDL_Surface* img = IMG_Load(png.string().c_str());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->w, 640);
    EXPECT_EQ(img->h, 1136);
    EXPECT_TRUE(pixel_probe::near(pixel_probe::atDesign(img, 210, 310), {255, 0, 0}));
    EXPECT_TRUE(pixel_probe::near(pixel_probe::atDesign(img, 10, 10), {0, 0, 0}));
    SDL_FreeSurface(img);
}

TEST_F(SdlRendererTest, WritingToAnImpossiblePathFailsWithAReason) {
    auto scene = engine::Scene::create();
    renderer_->render(scene.get());
    std::string error;
    EXPECT_FALSE(renderer_->writePng((root_ / "no" / "such" / "dir" / "x.png").string(), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST_F(SdlRendererTest, NothingToDrawIsAnError) {
    std::string error;
    EXPECT_FALSE(renderer_->writePng((root_ / "x.png").string(), error));
    EXPECT_FALSE(error.empty());
}

#else
TEST(SdlRendererTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
