// Not built yet: filled in by its own change.
#include "room/game_layer.h"

void GameLayer::onTapNiboshi(Node*, TouchEventType) {}
void GameLayer::onTapNekokan(Node*, TouchEventType) {}
void GameLayer::itemCreator() {}
void GameLayer::contactItemCat() {}
void GameLayer::showItemNum() {}
void GameLayer::refreshItemLabels() {}
