// Not built yet: filled in by its own change.
#include "room/game_layer.h"

void GameLayer::compHantei() {}
void GameLayer::messageAnime() {}
void GameLayer::messageAnimeMedal() {}
void GameLayer::messageAnimeNiboshiCap() {}
void GameLayer::messageAnimeExpBonus() {}
