// The 28 trick animations: one cat, one animation, one of five places, all
// read from the trick's row of the catalogue.
#include "engine/random.h"
#include "engine/services.h"
#include "room/data/trick_placements.h"
#include "room/game_layer.h"

void GameLayer::playTrick(int trickNumber) {
    const float r = engine::randomDraw();
    const TrickInfo* trick = findTrick(trickNumber);
    if (!trick) return;
    const Placement at = placementPoint(*trick, placementIndex(r), shortScreen == 1);
    engine::Vec2 position{at.point.x, at.point.y};
    if (at.windowCentre) {
        const engine::Size s = services().getVisibleSize();
        position = {s.width / 2, s.height / 2};
    }
    replaceCat(trick->animation, trick->scale, trick->speed, position);
    showRetryButton();
}
