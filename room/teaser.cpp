// Not built yet: filled in by its own change.
#include "room/game_layer.h"

void GameLayer::catJyarashi() {}
void GameLayer::onTapJyarashi(Node*, TouchEventType) {}
void GameLayer::jyarashiCatch() {}
