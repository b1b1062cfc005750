#pragma once
#include "app/scene_state.h"
#include "engine/events.h"
#include "engine/node.h"
#include "engine/ui.h"

// The first screen of every launch.
class TitleScene : public engine::Layer, public SceneState {
public:
    static engine::Ptr<engine::Scene> createScene();
    bool init();
    void onEnter() override;
    const char* sceneName() const override { return "TitleScene"; }

    void createBackground();
    int shortScreen = 0;

private:
    void onKeyReleased(engine::KeyCode key);
};
