#pragma once
// A clean engine with a running scene, for tests of the engine's semantics.
#include <gtest/gtest.h>

#include "engine/director.h"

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
