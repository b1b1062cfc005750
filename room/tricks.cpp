// Not built yet: filled in by its own change.
#include "room/game_layer.h"

void GameLayer::playTrick(int) {}
void GameLayer::catTsukare2() {}
void GameLayer::catMaru() {}
void GameLayer::catHoop() {}
void GameLayer::catFire() {}
void GameLayer::catLetter() {}
void GameLayer::catSuke() {}
void GameLayer::catSara() {}
void GameLayer::catLine() {}
void GameLayer::catIchirin() {}
void GameLayer::catFuro() {}
void GameLayer::catRai() {}
void GameLayer::catSushi() {}
void GameLayer::catManeki() {}
void GameLayer::catLetter2() {}
void GameLayer::catTrain() {}
void GameLayer::catSync() {}
void GameLayer::catHako() {}
void GameLayer::catNawa() {}
void GameLayer::catFukuro() {}
void GameLayer::catFukkin() {}
void GameLayer::catEaro() {}
void GameLayer::catSoujiki() {}
void GameLayer::catCristmas() {}
void GameLayer::catBd() {}
void GameLayer::catGoku() {}
void GameLayer::catYoko() {}
void GameLayer::catJason() {}
void GameLayer::catRibbon() {}
