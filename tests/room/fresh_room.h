#pragma once
// A launched game with a new room running, in a data directory of its own
// per test, so tests run side by side never share a save.
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "app/game_runtime.h"
#include "engine/director.h"
#include "platform/call_log.h"
#include "room/game_layer.h"

class FreshRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        RuntimeOptions o;
        o.dataDir = ::testing::TempDir() + "/fresh_room/" + info->test_suite_name() + "." + info->name();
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
    // Runs until `t` seconds have passed since `since` (director time).
    void runUntil(double since, double t) {
        while (engine::director().totalTime() < since + t - 1e-6) frames(1);
    }

    // The last host call of `method`, or null.
    static nlohmann::json lastHostCall(const std::string& method) {
        const auto& host = platform::callLog().host;
        for (auto it = host.rbegin(); it != host.rend(); ++it)
            if ((*it)["method"] == method) return *it;
        return nullptr;
    }

    std::unique_ptr<GameRuntime> runtime;
    GameLayer* room = nullptr;
};
