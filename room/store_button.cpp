// Not built yet: filled in by its own change.
#include "room/game_layer.h"

void GameLayer::showBuyNekokanButton() {}
void GameLayer::sceneChangeStore(Node*, TouchEventType) {}
