/*
 * Keeps one factory pointer per SceneId, all null until setSceneFactory fills them; makeScene
 * calls the chosen one.
 */
#include "game/scene_router.h"

#include <array>
#include <string>

#include "engine/log.h"
#include "engine/node.h"

namespace {
std::array<SceneFactory, 3> factories{};
}  // namespace

void setSceneFactory(SceneId id, SceneFactory factory) { factories[static_cast<std::size_t>(id)] = factory; }

std::shared_ptr<engine::Scene> makeScene(SceneId id, engine::Services& services) {
    const auto i = static_cast<std::size_t>(id);
    // Catches both an id beyond the table and a slot still null.
    if (i >= factories.size() || !factories[i]) {
        engine::logError("no factory for scene " + std::to_string(i));
        return nullptr;
    }
    return factories[i](services);
}
