#pragma once
// The room fixture with a data directory of its own per test, so tests run
// side by side (ctest -j) never share a settings file; and its short-screen
// variant (640 x 960).
#include <unistd.h>

#include <string>

#include "room_fixture.h"

class OwnDirRoomTest : public RoomTest {
protected:
    virtual engine::Size frameSize() const { return {640, 1136}; }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        RuntimeOptions o;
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
        RoomTest::TearDown();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

class ShortScreenRoomTest : public OwnDirRoomTest {
protected:
    engine::Size frameSize() const override { return {640, 960}; }
};
