/*
 * Gives each test a temporary asset folder with its own manifest, an engine view at 1:1 and an
 * off-screen renderer, and turns a scene into a surface whose pixels can be read. SetUp resets the
 * engine first and only then points the services at the folder, because a reset after that could
 * undo it.
 */
#pragma once
// A clean engine with a small manifest and an off-screen renderer, for
// drawing node trees in tests.
#ifdef MOFUTAMA_HAVE_SDL
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/file_utils.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/services.h"
#include "tests/engine/engine_fixture.h"

class PainterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        // Process id and test name together keep tests that run in parallel processes out of each
        // other's folder.
        root_ = fs::temp_directory_path() / ("mofutama-painter-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        std::ofstream(root_ / "manifest.json") << R"({
          "images": {
            "red.png":   {"w": 100, "h": 60, "color": "#ff0000"},
            "blue.png":  {"w": 100, "h": 60, "color": "#0000ff"},
            "white.png": {"w": 100, "h": 60, "color": "#ffffff"},
            "bar.png":   {"w": 200, "h": 40, "color": "#00ff00"}
          },
          "armatures": {"cat": {"w": 110, "h": 110, "color": "#ffffff"}}
        })";
        setFrame({640, 1136}, {640, 1136});
        auto& d = engine_test::services();
        d.fileUtils().setAssetRoot(root_.string());
        ASSERT_TRUE(d.textureCache().loadManifest((root_ / "manifest.json").string()));
        renderer_ = engine::sdl::SdlRenderer::offscreen();
        // A failed assertion here skips the test body, but TearDown still runs and must cope with
        // a null renderer_.
        ASSERT_TRUE(renderer_);
    }

    void TearDown() override {
        renderer_.reset();
        engine_test::reset();
        engine_test::clearView();
        // With an error code the removal reports failure quietly instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    void setFrame(engine::Size frame, engine::Size design) {
        engine_test::reset();
        engine_test::setView(frame, design);
    }

    // Draws the scene and returns its design area.
    engine::sdl::SurfacePtr shoot(engine::Scene* scene) {
        renderer_->draw(scene);
        std::string error;
        auto s = renderer_->captureDesignArea(error);
        // This check does not stop the test, so on failure the caller gets null.
        EXPECT_TRUE(s) << error;
        return s;
    }

    std::filesystem::path root_;
    std::unique_ptr<engine::sdl::SdlRenderer> renderer_;
};
#endif
