#pragma once
// The screens one screen may open, by name: the room and the other screens
// sit side by side, so neither includes the other; start-up, above both,
// gives each name its factory.
#include <memory>

namespace engine {
class Scene;
class Services;
}  // namespace engine

enum class SceneId { Title, Room, Store };

using SceneFactory = std::shared_ptr<engine::Scene> (*)(engine::Services&);

void setSceneFactory(SceneId id, SceneFactory factory);
// A new scene of that kind on `services`; nullptr (and a logged error) if
// start-up gave it no factory.
std::shared_ptr<engine::Scene> makeScene(SceneId id, engine::Services& services);
