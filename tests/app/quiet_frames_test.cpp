// A window draws and presents a frame only when its picture changed: the
// title at rest draws nothing, the room with a walking cat draws every frame.
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <string>
#include <vector>

#include "tests/support/files.h"

#include "app/driver.h"
#include "app/launched_game.h"
#include "engine/director.h"
#include "engine/sdl/sdl_renderer.h"

namespace {

class QuietFrames : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeOptions options = rigOptions(dir_.str());
        options.seed = 7;
        game_ = std::make_unique<LaunchedGame>(options, [this](GameRuntime&) {
            renderer_ = engine::sdl::SdlRenderer::offscreen();
            renderer_->setSkipUnchanged(true);
            engine::director().setRenderer(renderer_.get());
        });
        runtime_ = &game_->runtime();
    }
    void TearDown() override {
        engine::director().setRenderer(nullptr);
        runtime_ = nullptr;
        game_.reset();
    }
    void run(const std::string& script) {
        std::vector<ScriptLine> lines;
        std::string error;
        ASSERT_TRUE(parseScript(script, lines, error)) << error;
        Driver driver(*runtime_, "quiet");
        ASSERT_EQ(driver.run(lines), DriverExit::Ok) << driver.errorMessage();
    }
    // Frames drawn out of the next `frames` frames.
    std::uint64_t drawnOver(int frames) {
        const std::uint64_t before = renderer_->drawnFrames();
        for (int i = 0; i < frames; ++i) runtime_->frame(0.02);
        return renderer_->drawnFrames() - before;
    }
    testfiles::ScratchDir dir_{"quiet_frames"};
    std::unique_ptr<LaunchedGame> game_;
    GameRuntime* runtime_ = nullptr;
    std::unique_ptr<engine::sdl::SdlRenderer> renderer_;
};

}  // namespace

TEST_F(QuietFrames, TheTitleAtRestDrawsNothingForASecond) {
    // The opening story moves in steps with rests between them.
    const std::uint64_t story = drawnOver(30 * 50);
    EXPECT_GT(story, 200u);
    EXPECT_LT(story, 30u * 50u);
    run("expect scene \"TitleScene\"\n");
    EXPECT_EQ(drawnOver(50), 0u);
    // A touch that changes the picture (the button lights) draws again.
    run("down 320 222\n");
    EXPECT_GE(drawnOver(1), 1u);
}

TEST_F(QuietFrames, TheDiaryPageDrawsNothingThoughTheCatPlaysUnderIt) {
    run("wait 30\ntap 320 222\nwait 5\ntap 410 80\nwait 1\nexpect room.playState 5\n");
    EXPECT_EQ(drawnOver(50), 0u);
    run("tap-node 33\n");  // the next page
    EXPECT_GE(drawnOver(50), 1u);
}

TEST_F(QuietFrames, TheRoomDrawsEveryFrameWhileTheCatWalks) {
    run("wait 30\ntap 320 222\nwait 5\nexpect scene \"GameLayer\"\nexpect room.playState 1\n"
        "tap 100 300\nframes 25\n");
    EXPECT_EQ(drawnOver(50), 50u);
}

TEST_F(QuietFrames, AnInvalidatedFrameDrawsOnceThoughNothingMoved) {
    run("wait 30\n");
    ASSERT_EQ(drawnOver(10), 0u);
    renderer_->invalidate();
    EXPECT_EQ(drawnOver(10), 1u);
}
#endif
