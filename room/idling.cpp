// The cat left alone: a resting motion; the cat that caught the teaser: a
// pose. Both stay until the next touch recreates the walking cat.
#include "engine/random.h"
#include "room/data/idle_tables.h"
#include "room/game_layer.h"

namespace {
constexpr float idleSpeed = 1.0f;
constexpr float tashiLift = 150.0f;  // the pose stands above the teaser
}  // namespace

void GameLayer::catTaiki() {
    const float r = engine::randomDraw();
    const IdlePick pick = idleMotion(alignment, henshinPow, r);
    // At the last touch point, even if the walking cat had not got there yet.
    replaceCat(pick.animation, pick.scale, idleSpeed, touchPos);
}

void GameLayer::catTashi() {
    const float r = engine::randomDraw();
    const IdlePick pick = tashiPose(alignment, level, r);
    replaceCat(pick.animation, pick.scale, idleSpeed, {touchPos.x, touchPos.y + tashiLift});
    stopPlayLoops();
    isTashi = true;
    blockItems = true;
}
