#pragma once
// A clean engine with a running scene, for tests of the engine's semantics.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/events.h"
#include "engine/log.h"
#include "engine/node.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = engine::director();
        d.reset();
        d.setOpenGLView(std::make_shared<engine::GLView>());
        scene = engine::Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override { engine::director().reset(); }

    // n frames of 0.02 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::director().mainLoop(0.02);
    }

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
