// Not built yet: filled in by its own change.
#include "room/game_layer.h"

void GameLayer::onTapZukan(Node*, TouchEventType) {}
void GameLayer::onTapZukanNext(Node*, TouchEventType) {}
void GameLayer::onTapZukanBack(Node*, TouchEventType) {}
void GameLayer::onTapZukanMini1(Node*, TouchEventType) {}
void GameLayer::onTapZukanMini2(Node*, TouchEventType) {}
void GameLayer::onTapZukanMini3(Node*, TouchEventType) {}
void GameLayer::onTapZukanMini4(Node*, TouchEventType) {}
void GameLayer::onTapZukanReturn(Node*, TouchEventType) {}
void GameLayer::zukanBackCreateMini() {}
void GameLayer::showZukanNextButton() {}
void GameLayer::showZukanBackButton() {}
void GameLayer::showZukanReturnButton() {}
void GameLayer::zukanMimiButtons() {}
void GameLayer::zukanBackCreate() {}
void GameLayer::zukanMiniDelete() {}
void GameLayer::zukanBigDelete() {}
void GameLayer::zukanCharaCreate() {}
void GameLayer::zukanCharaChangeBig() {}
void GameLayer::openZukanEntry(int) {}
void GameLayer::zukanSlide(bool) {}
