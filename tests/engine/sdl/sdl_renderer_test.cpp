#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "tests/engine/sdl/painter_fixture.h"
#include "tests/engine/sdl/pixel_probe.h"

using SdlRendererTest = PainterFixture;

TEST_F(SdlRendererTest, HeadlessFramesAreNotDrawnUntilAPictureIsAsked) {
    auto& d = engine::director();
    auto scene = engine::Scene::create(engine_test::services());
    auto s = engine::Sprite::create(engine_test::services(), "red.png");
    s->setAnchorPoint({0, 0});
    scene->addChild(s);
    d.runWithScene(scene);
    renderer_->setDrawEachFrame(false);
    d.setRenderer(renderer_.get());
    for (int i = 0; i < 50; ++i) d.mainLoop(0.02);
    EXPECT_EQ(renderer_->frameSurface(), nullptr) << "no frame was drawn";
    s->setPosition(200, 300);  // the picture shows the scene as it is now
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

// A picture whose file has not come holds the frame back: nothing drawn,
// and drawn once it has come.
TEST_F(SdlRendererTest, AFrameWaitsForThePicturesItShows) {
    // The file is green: its placeholder would be the manifest's red.
    SDL_Surface* file = SDL_CreateRGBSurfaceWithFormat(0, 100, 60, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(file);
    SDL_FillRect(file, nullptr, SDL_MapRGBA(file->format, 0, 255, 0, 255));
    ASSERT_EQ(IMG_SavePNG(file, (root_ / "red.png").string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(file);
    auto scene = engine::Scene::create(engine_test::services());
    auto s = engine::Sprite::create(engine_test::services(), "red.png");
    s->setPosition(200, 300);
    scene->addChild(s);
    bool here = false;
    int asked = 0;
    renderer_->setSkipUnchanged(true);
    renderer_->setPictureGate([&](const engine::Texture& t, float) {
        ++asked;
        EXPECT_NE(t.path.find("red.png"), std::string::npos) << t.path;
        return here;
    });
    renderer_->render(scene.get());
    EXPECT_TRUE(renderer_->heldBack());
    EXPECT_FALSE(renderer_->heldForBudget()) << "held for a picture not there";
    EXPECT_FALSE(renderer_->hasDrawn());
    EXPECT_EQ(renderer_->drawnFrames(), 0u);
    EXPECT_EQ(asked, 1);

    here = true;
    renderer_->render(scene.get());
    EXPECT_FALSE(renderer_->heldBack());
    EXPECT_TRUE(renderer_->hasDrawn());
    std::string error;
    auto shot = renderer_->captureDesignArea(error);
    ASSERT_TRUE(shot) << error;
    EXPECT_TRUE(pixel_probe::near(pixel_probe::atDesign(shot.get(), 200, 300), {0, 255, 0}));
}

namespace {

void writeFilled(const std::filesystem::path& path, int w, int h, SDL_Color c) {
    SDL_Surface* file = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(file);
    SDL_FillRect(file, nullptr, SDL_MapRGBA(file->format, c.r, c.g, c.b, c.a));
    ASSERT_EQ(IMG_SavePNG(file, path.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(file);
}

}  // namespace

// Every picture a held frame shows is asked about in that frame, not one
// per frame: a browser fetches or draws them all at once.
TEST_F(SdlRendererTest, AHeldFrameAsksForAllItsPictures) {
    writeFilled(root_ / "red.png", 100, 60, {0, 255, 0, 255});
    writeFilled(root_ / "blue.png", 100, 60, {0, 255, 0, 255});
    auto scene = engine::Scene::create(engine_test::services());
    for (const char* name : {"red.png", "blue.png"}) {
        auto s = engine::Sprite::create(engine_test::services(), name);
        s->setPosition(200, 300);
        scene->addChild(s);
    }
    std::vector<std::string> asked;
    renderer_->setSkipUnchanged(true);
    renderer_->setPictureGate([&](const engine::Texture& t, float) {
        asked.push_back(t.name);
        return false;
    });
    renderer_->render(scene.get());
    EXPECT_TRUE(renderer_->heldBack());
    EXPECT_EQ(asked, (std::vector<std::string>{"red.png", "blue.png"}));
}

// New pictures are made within the frame's budget, past the first: the
// frame waits for the rest, made at the next; made ones cost nothing.
TEST_F(SdlRendererTest, NewPicturesAreMadeWithinTheFramesBudget) {
    const std::pair<const char*, SDL_Color> pictures[] = {
        {"red.png", {255, 0, 0, 255}}, {"blue.png", {0, 0, 255, 255}}, {"white.png", {255, 255, 255, 255}}};
    auto scene = engine::Scene::create(engine_test::services());
    float x = 100;
    std::string first;
    for (const auto& [name, colour] : pictures) {
        writeFilled(root_ / name, 100, 60, colour);
        auto s = engine::Sprite::create(engine_test::services(), name);
        s->setPosition(x, 300);
        x += 150;
        scene->addChild(s);
        if (first.empty()) first = s->getTexture()->path;
    }
    double now = 0;  // each look at the clock finds 5 ms more gone
    renderer_->setSkipUnchanged(true);
    renderer_->setPictureBudget(0.008, [&] { return now += 0.005; });

    renderer_->render(scene.get());
    EXPECT_TRUE(renderer_->heldBack()) << "two made in 8 ms, the third waits";
    EXPECT_TRUE(renderer_->heldForBudget());
    EXPECT_EQ(renderer_->drawnFrames(), 0u);
    renderer_->render(scene.get());
    EXPECT_FALSE(renderer_->heldBack());
    EXPECT_FALSE(renderer_->heldForBudget());
    EXPECT_EQ(renderer_->drawnFrames(), 1u);
    std::string error;
    auto shot = renderer_->captureDesignArea(error);
    ASSERT_TRUE(shot) << error;
    x = 100;
    for (const auto& [name, colour] : pictures) {
        EXPECT_TRUE(pixel_probe::near(pixel_probe::atDesign(shot.get(), x, 300), {colour.r, colour.g, colour.b}))
            << name;
        x += 150;
    }

    // One picture over the budget alone is still made: a frame always
    // goes on.
    renderer_->setPictureBudget(0.001, [&] { return now += 1; });
    renderer_->redrawPicture(first);
    renderer_->render(scene.get());
    EXPECT_FALSE(renderer_->heldBack());
    EXPECT_EQ(renderer_->drawnFrames(), 2u);
}

// While a fade still shows the scene it leaves, the next scene's pictures
// are asked for and made in what each frame's budget leaves, without
// holding the frame: the fade's second half shows them at once.
TEST_F(SdlRendererTest, AFadesFirstHalfMakesTheNextScenesPictures) {
    auto& d = engine::director();
    writeFilled(root_ / "red.png", 100, 60, {255, 0, 0, 255});
    auto leaving = engine::Scene::create(engine_test::services());
    auto old = engine::Sprite::create(engine_test::services(), "red.png");
    old->setPosition(320, 568);
    leaving->addChild(old);
    const std::pair<const char*, SDL_Color> pictures[] = {
        {"blue.png", {0, 0, 255, 255}}, {"white.png", {255, 255, 255, 255}}, {"bar.png", {0, 255, 0, 255}}};
    auto coming = engine::Scene::create(engine_test::services());
    float x = 100;
    for (const auto& [name, colour] : pictures) {
        writeFilled(root_ / name, 100, 60, colour);
        auto s = engine::Sprite::create(engine_test::services(), name);
        s->setPosition(x, 300);
        x += 150;
        coming->addChild(s);
    }
    std::vector<std::string> asked;
    renderer_->setSkipUnchanged(true);
    renderer_->setPictureGate([&](const engine::Texture& t, float) {
        asked.push_back(t.name);
        return true;
    });
    double now = 0;  // each look at the clock finds 5 ms more gone
    renderer_->setPictureBudget(0.008, [&] { return now += 0.005; });
    d.runWithScene(leaving);
    d.mainLoop(0.02);
    renderer_->render(leaving.get());
    ASSERT_FALSE(renderer_->heldBack());
    asked.clear();

    d.replaceScene(coming, engine::Transition::fade(0.8, engine::Color3B::white()));
    int firstHalfFrames = 0;
    for (d.mainLoop(0.02); d.transitionProgress() < 0.5; d.mainLoop(0.02)) {
        renderer_->render(coming.get());
        EXPECT_FALSE(renderer_->heldBack()) << "frame " << firstHalfFrames << " of the scene it leaves";
        ++firstHalfFrames;
    }
    ASSERT_GE(firstHalfFrames, 3);
    for (const auto& [name, colour] : pictures)
        EXPECT_NE(std::find(asked.begin(), asked.end(), name), asked.end()) << name << " was not asked for";

    const auto drawn = renderer_->drawnFrames();
    renderer_->render(coming.get());
    EXPECT_FALSE(renderer_->heldBack()) << "the next scene's pictures were not made in the first half";
    EXPECT_EQ(renderer_->drawnFrames(), drawn + 1);
}

// A frame showing text waits for the texts' face (a browser fetches it
// after the first frame); frames without text do not ask.
TEST_F(SdlRendererTest, AFrameWithTextWaitsForTheFace) {
    writeFilled(root_ / "red.png", 100, 60, {255, 0, 0, 255});
    auto pictureOnly = engine::Scene::create(engine_test::services());
    auto s = engine::Sprite::create(engine_test::services(), "red.png");
    s->setPosition(200, 300);
    pictureOnly->addChild(s);
    auto withText = engine::Scene::create(engine_test::services());
    auto label = engine::Label::createWithSystemFont("ねこ", "Arial", 40);
    label->setPosition(320, 568);
    withText->addChild(label);
    bool here = false;
    int asked = 0;
    renderer_->setSkipUnchanged(true);
    renderer_->setTextGate([&] {
        ++asked;
        return here;
    });
    renderer_->render(pictureOnly.get());
    EXPECT_FALSE(renderer_->heldBack());
    EXPECT_EQ(asked, 0) << "a frame without text asked for the face";
    renderer_->render(withText.get());
    EXPECT_TRUE(renderer_->heldBack()) << "text drawn before its face came";
    EXPECT_EQ(asked, 1);
    const auto drawn = renderer_->drawnFrames();
    here = true;
    renderer_->render(withText.get());
    EXPECT_FALSE(renderer_->heldBack());
    EXPECT_EQ(renderer_->drawnFrames(), drawn + 1);
}

// Pixels from the front end (a browser's own drawing at the screen's
// resolution) stand in for the file, at whatever size they come; without
// them the file is read.
TEST_F(SdlRendererTest, APixelSourceDrawsInsteadOfTheFile) {
    writeFilled(root_ / "red.png", 100, 60, {0, 255, 0, 255});
    struct Case {
        const char* what;
        bool given;
        SDL_Color expected;
    };
    const Case cases[] = {
        {"pixels given, three times the file's", true, {0, 0, 255, 255}},
        {"no pixels: the file", false, {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto renderer = engine::sdl::SdlRenderer::offscreen();
        std::vector<std::string> asked;
        renderer->setPixelSource([&](const engine::Texture& t) -> SDL_Surface* {
            asked.push_back(t.name);
            if (!c.given) return nullptr;
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 300, 180, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
            return s;
        });
        auto scene = engine::Scene::create(engine_test::services());
        auto s = engine::Sprite::create(engine_test::services(), "red.png");
        s->setPosition(200, 300);
        scene->addChild(s);
        renderer->draw(scene.get());
        renderer->draw(scene.get());  // the picture is made once
        std::string error;
        auto shot = renderer->captureDesignArea(error);
        ASSERT_TRUE(shot) << error;
        EXPECT_TRUE(
            pixel_probe::near(pixel_probe::atDesign(shot.get(), 200, 300), {c.expected.r, c.expected.g, c.expected.b}));
        EXPECT_TRUE(
            pixel_probe::near(pixel_probe::atDesign(shot.get(), 248, 300), {c.expected.r, c.expected.g, c.expected.b}))
            << "drawn into the picture's box whatever its pixels";
        EXPECT_TRUE(pixel_probe::near(pixel_probe::atDesign(shot.get(), 253, 300), {0, 0, 0}));
        EXPECT_EQ(asked, std::vector<std::string>{"red.png"});
    }
}

// Pictures are asked for at the size they are shown, in the frame's pixels,
// in steps of the square root of two, never below their own size.
TEST(PictureDensity, RoundsUpToAStepAndNeverBelowThePicturesSize) {
    struct Case {
        float scale, perUnit, expected;
    };
    const Case cases[] = {
        {0, 1.83f, 1.83f},  // growing from nothing: its own size
        {0.3f, 2, 2},       // shown small: still its own size
        {1, 2, 2},
        {1.0001f, 1, 1},  // a hair over: rounding in the transforms
        {1.01f, 1, 1.41421f},
        {1.3f, 1, 1.41421f},
        {1.41421f, 1, 1.41421f},  // on a step: that step
        {1.5f, 1, 2},
        {2, 1.83f, 3.66f},  // a backdrop at twice its size
        {2.2f, 1, 2.82843f},
        {5, 1, 5.65685f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::sdl::pictureDensity(c.scale, c.perUnit), c.expected, 1e-4)
            << c.scale << " at " << c.perUnit;
}

// The gate hears each picture's density: its shown size times the frame's
// pixels per design unit, through the step above.
TEST_F(SdlRendererTest, TheGateIsToldHowFineEachPictureIsShown) {
    setFrame({1280, 2272}, {640, 1136});  // two pixels a design unit
    for (const char* name : {"red.png", "blue.png", "white.png"}) writeFilled(root_ / name, 100, 60, {0, 255, 0, 255});
    auto scene = engine::Scene::create(engine_test::services());
    struct Shown {
        const char* name;
        float scale;
    };
    for (const Shown& p : {Shown{"red.png", 1}, Shown{"blue.png", 2.5f}, Shown{"white.png", 0.01f}}) {
        auto s = engine::Sprite::create(engine_test::services(), p.name);
        s->setScale(p.scale);
        s->setPosition(300, 500);
        scene->addChild(s);
    }
    std::vector<std::pair<std::string, float>> asked;
    renderer_->setSkipUnchanged(true);
    renderer_->setPictureGate([&](const engine::Texture& t, float density) {
        asked.emplace_back(t.name, density);
        return true;
    });
    renderer_->render(scene.get());
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].first, "red.png");
    EXPECT_NEAR(asked[0].second, 2, 1e-4);
    EXPECT_NEAR(asked[1].second, 2 * 2.82843f, 1e-3);
    EXPECT_NEAR(asked[2].second, 2, 1e-4) << "a picture shown tiny is asked for at its own size";
}

// Finer pixels of a picture replace its texture once the renderer is told,
// and not before: a picture is otherwise made once.
TEST_F(SdlRendererTest, ARedrawnPictureIsTakenAgain) {
    writeFilled(root_ / "red.png", 100, 60, {0, 255, 0, 255});
    SDL_Color now{0, 0, 255, 255};
    int made = 0;
    renderer_->setPixelSource([&](const engine::Texture&) -> SDL_Surface* {
        ++made;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 120, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, now.r, now.g, now.b, 255));
        return s;
    });
    auto scene = engine::Scene::create(engine_test::services());
    auto s = engine::Sprite::create(engine_test::services(), "red.png");
    s->setPosition(200, 300);
    scene->addChild(s);
    auto centre = [&] {
        auto shot = shoot(scene.get());
        return shot ? pixel_probe::atDesign(shot.get(), 200, 300) : pixel_probe::Rgb{};
    };
    EXPECT_TRUE(pixel_probe::near(centre(), {0, 0, 255}));
    now = {255, 255, 0, 255};
    EXPECT_TRUE(pixel_probe::near(centre(), {0, 0, 255})) << "kept until told";
    renderer_->redrawPicture(s->getTexture()->path);
    renderer_->redrawPicture("elsewhere/blue.png");  // no such picture here: nothing happens
    EXPECT_TRUE(pixel_probe::near(centre(), {255, 255, 0}));
    EXPECT_EQ(made, 2);
}

TEST_F(SdlRendererTest, WritingToAnImpossiblePathFailsWithAReason) {
    auto scene = engine::Scene::create(engine_test::services());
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

TEST(SdlRendererChoice, AnOpenGlOnTheCpuIsTold) {
    struct Case {
        const char* device;
        bool cpu;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        // A GPU whose driver was compiled by LLVM is still a GPU.
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.7, DRM 3.49, 6.1.0)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::sdl::drawsOnTheCpu(c.device), c.cpu) << c.device;
}

// A hidden window on SDL's off-screen video driver, whose OpenGL comes from
// Mesa's EGL: no display needed.
class WindowRendererTest : public PainterFixture {
protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        // Mesa's drivers keep allocations past their unloading, which
        // LeakSanitizer reports from a module it can no longer name.
        GTEST_SKIP() << "OpenGL drivers are not checked for leaks; the normal build runs this";
#endif
        PainterFixture::SetUp();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        for (SDL_Window* w : windows_) SDL_DestroyWindow(w);
        SDL_ResetHints();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        PainterFixture::TearDown();
    }
    std::unique_ptr<engine::sdl::SdlRenderer> windowRenderer() {
        SDL_Window* w = SDL_CreateWindow("test", 0, 0, 640, 1136, SDL_WINDOW_HIDDEN);
        EXPECT_TRUE(w) << SDL_GetError();
        if (!w) return nullptr;
        windows_.push_back(w);
        return engine::sdl::SdlRenderer::forWindow(w);
    }
    std::vector<SDL_Window*> windows_;
};

TEST_F(WindowRendererTest, SoftwareOpenGlGivesWayToTheSoftwareRendererUnlessOneIsAskedFor) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    auto asked = windowRenderer();
    ASSERT_TRUE(asked) << "no OpenGL on the off-screen driver (Mesa's EGL: libegl-mesa0, libgl1-mesa-dri)";
    ASSERT_EQ(asked->driverName(), "opengl");
    ASSERT_FALSE(asked->device().empty());
    const std::string device = asked->device();
    const bool cpu = engine::sdl::drawsOnTheCpu(device);
    asked.reset();

    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    auto chosen = windowRenderer();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->driverName(), cpu ? "software" : "opengl") << device;

    // Whatever it chose, it draws.
    auto scene = engine::Scene::create(engine_test::services());
    auto s = engine::Sprite::create(engine_test::services(), "red.png");
    s->setPosition(200, 300);
    scene->addChild(s);
    chosen->draw(scene.get());
    std::string error;
    auto shot = chosen->captureDesignArea(error);
    ASSERT_TRUE(shot) << error;
    EXPECT_TRUE(pixel_probe::near(pixel_probe::atDesign(shot.get(), 180, 290), {255, 0, 0}));
    EXPECT_TRUE(pixel_probe::near(pixel_probe::atDesign(shot.get(), 10, 10), {0, 0, 0}));
}

#else
TEST(SdlRendererTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
