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

// The screen's own layer in `scene` (its first child that is a screen), or
// nullptr for a scene without one.
engine::Node* screenLayer(engine::Node* scene);

// The factory every screen uses: value-initialised (every member starts at
// zero), sized to the design area and set up on the services of the scene
// it is for, and dropped again when set-up fails.
template <class T>
engine::Ptr<T> createLayer(engine::Services& services) {
    engine::Ptr<T> layer(new (std::nothrow) T());
    if (!layer) return nullptr;
    layer->fitTo(services);
    if (!layer->init()) return nullptr;
    return layer;
}

// A new scene on `services` holding one new layer of type T (an empty scene
// if set-up failed, so the engine always has something to run).
template <class T>
engine::Ptr<engine::Scene> createSceneWith(engine::Services& services) {
    auto scene = engine::Scene::create(services);
    if (auto layer = createLayer<T>(services)) scene->addChild(layer);
    return scene;
}
