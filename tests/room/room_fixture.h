#pragma once
// A launched game with a fresh room running, for tests that reach inside it.
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "app/game_runtime.h"
#include "engine/services.h"
#include "platform/call_log.h"
#include "room/game_layer.h"

// Failures name the state by the number the dump shows.
inline void PrintTo(PlayState state, std::ostream* out) { *out << "playState " << dumpValue(state); }

class RoomTest : public ::testing::Test {
protected:
    virtual engine::Size frameSize() const { return {640, 1136}; }

    void SetUp() override {
        RuntimeOptions o;
        // Tests run side by side (ctest -j): one data directory each.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        o.dataDir = ::testing::TempDir() + "/room_" + info->test_suite_name() + "_" + info->name() + "_" +
                    std::to_string(getpid());
        std::filesystem::remove_all(o.dataDir);
        o.assetsDir = std::string(MOFUTAMA_SOURCE_DIR) + "/assets";
        o.now = 1700000000;
        o.frameSize = frameSize();
        runtime = std::make_unique<GameRuntime>(o);
        runtime->launch();
    }
    void TearDown() override {
        const std::string dir = runtime ? runtime->options().dataDir : "";
        runtime.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    // Replaces the title with a new room and runs until play starts.
    GameLayer& enterRoom(double seconds = 2.1) {
        runtime->services().replaceScene(GameLayer::createScene());
        frames(1);
        room = nullptr;
        for (const auto& c : runtime->runningScene()->getChildren())
            if (auto* g = dynamic_cast<GameLayer*>(c.get())) room = g;
        if (!room) throw std::runtime_error("no room");
        run(seconds);
        return *room;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->frame(0.02);
    }
    void run(double seconds) { frames(static_cast<int>(seconds / 0.02 + 0.5)); }
    // Runs until `t` seconds have passed since `since` (simulated time).
    void runUntil(double since, double t) {
        while (runtime->totalTime() < since + t - 1e-6) frames(1);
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

class ShortScreenRoomTest : public RoomTest {
protected:
    engine::Size frameSize() const override { return {640, 960}; }
};
