// Not built yet: filled in by its own change.
#include "room/game_layer.h"

void GameLayer::showAds() {}
void GameLayer::preload() {}
void GameLayer::onAdsResult(int, const std::string&) {}
