// Not built yet: filled in by its own change.
#include "room/game_layer.h"

void GameLayer::endingStory() {}
void GameLayer::endingReturnToPlay() {}
void GameLayer::endingStageTip() {}
