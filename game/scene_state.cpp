/*
 * Finds a scene's screen layer by testing direct children with dynamic_cast.
 */
#include "game/scene_state.h"

engine::Node* screenLayer(engine::Node* scene) {
    if (!scene) return nullptr;
    for (const auto& c : scene->getChildren())
        if (dynamic_cast<SceneState*>(c.get())) return c.get();
    return nullptr;
}
