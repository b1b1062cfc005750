// Not built yet: filled in by its own change.
#include "room/game_layer.h"

void GameLayer::catHenshin() {}
void GameLayer::henshinDelayed() {}
void GameLayer::catTypeChange() {}
