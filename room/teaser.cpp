// Teaser play: a toy on a string the cat chases instead of food, caught once
// the finger lets go.
#include "engine/services.h"
#include "room/game_layer.h"
#include "room/room_util.h"
#include "room/tags.h"

void GameLayer::catJyarashi() {
    jyarashiNode = engine::Armature::create(services(), "catJyarashi");
    jyarashiNode->setScale(2.0f);
    const engine::Size size = services().getVisibleSize();
    jyarashiNode->setPosition(size.width / 2, size.height / 2);
    jyarashiNode->play("jyarashiStart");
    jyarashiNode->setAnchorPoint({0.5f, 0.5f});
    jyarashiNode->setSpeedScale(1.0f);
    addChild(jyarashiNode, 6, tag::teaser);
    jyarashiNode->setVisible(false);
}

void GameLayer::onTapJyarashi(Node*, TouchEventType) {
    if (isJyarashi) {
        // Switching off is always allowed, whatever the room is doing.
        if (jyarashiNode) jyarashiNode->setVisible(false);
        isJyarashi = false;
        blockItems = false;
        return;
    }
    if (playState() != PlayState::playing || room::hasChildWithTag(this, tag::food)) return;
    if (jyarashiNode) jyarashiNode->setVisible(true);
    isJyarashi = true;
    blockItems = true;
}

void GameLayer::jyarashiCatch() {
    if (!isJyarashi || jyarashiCaught || !catNode || !jyarashiNode) return;
    // While the finger still drags the teaser the cat only chases it.
    if (!touchReleased) return;
    if (!catNode->getBoundingBox().intersectsRect(jyarashiNode->getBoundingBox())) return;
    jyarashiCaught = true;
    catTashi();
}
