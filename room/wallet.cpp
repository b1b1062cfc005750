// Not built yet: filled in by its own change.
#include "room/game_layer.h"

void GameLayer::nekokanIncrease() {}
void GameLayer::nekokanReduce() {}
void GameLayer::firstNekokanNumCheck() {}
