// The 28 trick animations: one cat, one animation, one of five places.
#include "engine/director.h"
#include "engine/random.h"
#include "room/data/trick_placements.h"
#include "room/game_layer.h"

using engine::director;

void GameLayer::playTrick(int trickNumber) {
    const float r = engine::randomDraw();
    const TrickPlacement* trick = findTrickPlacement(trickNumber);
    if (!trick) return;
    const Placement at = placementPoint(*trick, placementIndex(r), shortScreen == 1);
    engine::Vec2 position{at.point.x, at.point.y};
    if (at.windowCentre) {
        const engine::Size s = director().getVisibleSize();
        position = {s.width / 2, s.height / 2};
    }
    replaceCat(trick->animation, trick->scale, trick->speed, position);
    showRetryButton();
}

void GameLayer::catTsukare2() { playTrick(1); }
void GameLayer::catMaru() { playTrick(3); }
void GameLayer::catHoop() { playTrick(4); }
void GameLayer::catFire() { playTrick(5); }
void GameLayer::catLetter() { playTrick(6); }
void GameLayer::catSuke() { playTrick(7); }
void GameLayer::catSara() { playTrick(8); }
void GameLayer::catLine() { playTrick(9); }
void GameLayer::catIchirin() { playTrick(10); }
void GameLayer::catFuro() { playTrick(11); }
void GameLayer::catRai() { playTrick(12); }
void GameLayer::catSushi() { playTrick(13); }
void GameLayer::catManeki() { playTrick(14); }
void GameLayer::catLetter2() { playTrick(15); }
void GameLayer::catTrain() { playTrick(16); }
void GameLayer::catSync() { playTrick(17); }
void GameLayer::catHako() { playTrick(18); }
void GameLayer::catNawa() { playTrick(19); }
void GameLayer::catFukuro() { playTrick(20); }
void GameLayer::catFukkin() { playTrick(21); }
void GameLayer::catEaro() { playTrick(22); }
void GameLayer::catSoujiki() { playTrick(23); }
void GameLayer::catCristmas() { playTrick(24); }
void GameLayer::catBd() { playTrick(25); }
void GameLayer::catGoku() { playTrick(26); }
void GameLayer::catYoko() { playTrick(27); }
void GameLayer::catJason() { playTrick(28); }
void GameLayer::catRibbon() { playTrick(29); }
