// The room's way into the store.
#include "engine/services.h"
#include "game/scene_router.h"
#include "room/game_layer.h"
#include "room/room_util.h"
#include "room/tags.h"

void GameLayer::showBuyNekokanButton() {
    engine::addButton(*this, "buynekokanButton.png", {550, 80}, 18, tag::buyNekokanButton,
                      [this](Node* s) { sceneChangeStore(s, TouchEventType::Ended); });
}

void GameLayer::sceneChangeStore(Node*, TouchEventType) {
    // Food on the floor would be lost with this room, and only plain play
    // may leave it.
    if (room::hasChildWithTag(this, tag::food) || playState() != PlayState::playing) return;
    services().replaceScene(makeScene(SceneId::Store, services()));
}
