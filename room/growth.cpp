// Not built yet: filled in by its own change.
#include "room/game_layer.h"

void GameLayer::addExp() {}
void GameLayer::stageAdding() {}
void GameLayer::alignmentLot() {}
void GameLayer::showStageChangeButton() {}
void GameLayer::onTapStageCanngeButton(Node*, TouchEventType) {}
void GameLayer::alignmentChange() {}
