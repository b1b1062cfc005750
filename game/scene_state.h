#pragma once
// What every screen of the game tells the headless driver about itself.
#include <nlohmann/json.hpp>

#include "engine/node.h"

class SceneState {
public:
    virtual ~SceneState() = default;
    virtual const char* sceneName() const = 0;
    // Members worth checking from outside (the room writes all of its own).
    virtual void dumpState(nlohmann::json& /*out*/) const {}
};

// The factory every screen uses: value-initialised (every member starts at
// zero), set up, and dropped again when set-up fails. Given the services of
// the scene it is for, it is set up on those.
template <class T>
engine::Ptr<T> createLayer(engine::Services* services = nullptr) {
    engine::Ptr<T> layer(new (std::nothrow) T());
    if (!layer) return nullptr;
    if (services) layer->useServices(*services);
    if (!layer->init()) return nullptr;
    return layer;
}

// A new scene holding one new layer of type T (an empty scene if set-up
// failed, so the engine always has something to run).
template <class T>
engine::Ptr<engine::Scene> createSceneWith() {
    auto scene = engine::Scene::create();
    if (auto layer = createLayer<T>(&scene->services())) scene->addChild(layer);
    return scene;
}
