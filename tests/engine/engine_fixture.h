#pragma once
// A clean engine with a running scene, for tests of the engine's semantics.
// The director is driven from engine_fixture.cpp, so a change to it rebuilds
// that file and the tests of the director, not every engine test.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/events.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/services.h"

namespace engine_test {
// The engine the tests drive: what their scenes and nodes are made on.
engine::Services& services();
// Drops scenes, selectors, actions, listeners, files and pictures; the
// window stays.
void reset();
// A window of that frame showing that design area.
void setView(engine::Size frame = {640, 1136}, engine::Size design = {640, 1136});
void clearView();
void runWithScene(const engine::Ptr<engine::Scene>& scene);
engine::Scene* runningScene();
// n frames of 0.02 s.
void frames(int n);
void pause();
void resume();
// Frames run since the last reset.
std::uint64_t frameCount();
}  // namespace engine_test

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_test::reset();
        engine_test::setView();
        scene = engine::Scene::create(engine_test::services());
        engine_test::runWithScene(scene);
    }
    void TearDown() override { engine_test::reset(); }

    void frames(int n) { engine_test::frames(n); }
    // What the scene's nodes run on.
    engine::Services& services() const { return scene->services(); }

    engine::Ptr<engine::Scene> scene;
};

// The same, keeping every line logged above Info, for tests of what is warned.
class EngineWarningsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info) warnings.push_back(line);
        });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        EngineTest::TearDown();
    }

    std::vector<std::string> warnings;
};
