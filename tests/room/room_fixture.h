#pragma once
// A launched game with a fresh room running, for tests that reach inside it.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/game_runtime.h"
#include "engine/director.h"
#include "room/game_layer.h"

class RoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeOptions o;
        // CTest runs tests in parallel processes: one directory each.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        o.dataDir = ::testing::TempDir() + "/room_test_" + info->test_suite_name() + "_" + info->name();
        std::filesystem::remove_all(o.dataDir);
        o.assetsDir = std::string(MOFUTAMA_SOURCE_DIR) + "/assets";
        o.now = 1700000000;
        runtime = std::make_unique<GameRuntime>(o);
        runtime->launch();
    }
    void TearDown() override { runtime.reset(); }

    // Replaces the title with a new room and runs until play starts.
    GameLayer& enterRoom(double seconds = 2.1) {
        engine::director().replaceScene(GameLayer::createScene());
        frames(1);
        room = nullptr;
        for (const auto& c : engine::director().getRunningScene()->getChildren())
            if (auto* g = dynamic_cast<GameLayer*>(c.get())) room = g;
        if (!room) throw std::runtime_error("no room");
        run(seconds);
        return *room;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->frame(0.02);
    }
    void run(double seconds) { frames(static_cast<int>(seconds / 0.02 + 0.5)); }

    std::unique_ptr<GameRuntime> runtime;
    GameLayer* room = nullptr;
};
