// Not built yet: filled in by its own change.
#include "room/game_layer.h"
#include "sprites/kakureru_sprite.h"

void GameLayer::nekoKakure() {}
KakureruSprite* GameLayer::getTouchDanbo(const engine::Touch&) { return nullptr; }
