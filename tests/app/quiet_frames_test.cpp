// A window draws and presents a frame only when its picture changed: the
// title at rest draws nothing, the room with a walking cat draws every frame.
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/game_runtime.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/services.h"

namespace {

class QuietFrames : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id too: two builds' test runs on one machine share the temporary folder.
        dir_ = ::testing::TempDir() + "/quiet_frames_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::to_string(getpid());
        std::filesystem::remove_all(dir_);
        RuntimeOptions options;
        options.dataDir = dir_;
        options.assetsDir = MOFUTAMA_ASSET_DIR;  // the pictures the build rendered
        options.now = 1700000000;
        options.seed = 7;
        runtime_ = std::make_unique<GameRuntime>(options);
        renderer_ = engine::sdl::SdlRenderer::offscreen();
        renderer_->setSkipUnchanged(true);
        runtime_->setRenderer(renderer_.get());
        runtime_->launch();
    }
    void TearDown() override {
        runtime_->setRenderer(nullptr);
        runtime_.reset();
        std::filesystem::remove_all(dir_);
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
    std::string dir_;
    std::unique_ptr<GameRuntime> runtime_;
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
