#pragma once
// A launched game with a fresh room running, for tests that reach inside it.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/files.h"

#include "app/launched_game.h"
#include "platform/call_log.h"
#include "room/game_layer.h"

// Failures name the state by the number the dump shows.
inline void PrintTo(PlayState state, std::ostream* out) { *out << "playState " << dumpValue(state); }

class RoomTest : public ::testing::Test {
protected:
    virtual engine::Size frameSize() const { return {640, 1136}; }

    void SetUp() override {
        // Tests run side by side (ctest -j): one data folder each.
        dataDir_ = std::make_unique<testfiles::ScratchDir>("room");
        RuntimeOptions o = rigOptions(dataDir_->str(), Pictures::Sources);
        o.frameSize = frameSize();
        game_ = std::make_unique<LaunchedGame>(o);
        runtime = &game_->runtime();
    }
    void TearDown() override {
        room = nullptr;
        runtime = nullptr;
        game_.reset();
        dataDir_.reset();
    }

    // Replaces the title with a new room and runs until play starts.
    GameLayer& enterRoom(double seconds = 2.1) {
        room = &game_->enterRoom();
        run(seconds);
        return *room;
    }
    void frames(int n) { game_->frames(n); }
    // What the game's scenes and nodes run on.
    engine::Services& services() const { return runtime->services(); }
    void run(double seconds) { game_->run(seconds); }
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

    GameRuntime* runtime = nullptr;
    GameLayer* room = nullptr;

private:
    std::unique_ptr<testfiles::ScratchDir> dataDir_;
    std::unique_ptr<LaunchedGame> game_;
};

class ShortScreenRoomTest : public RoomTest {
protected:
    engine::Size frameSize() const override { return {640, 960}; }
};
