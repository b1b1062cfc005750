// The walking cat: putting it into the room, following the touch point, the
// puffs of smoke it trails.
#include <cmath>

#include "engine/actions.h"
#include "room/game_layer.h"
#include "room/tags.h"

// Swaps the cat for a new armature under the same tag, so smokeCreator and catCreator go on
// finding it. The position comes from the caller; catPos is left as it was.
engine::Ptr<engine::Armature> GameLayer::replaceCat(const std::string& animation, float scale, float speed,
                                                    engine::Vec2 position) {
    removeChildByTag(tag::cat);
    catNode = engine::Armature::create(services(), "catButterWhite");
    catNode->play(animation);
    catNode->setScale(scale);
    catNode->setAnchorPoint({0.5f, 0.5f});
    catNode->setSpeedScale(speed);
    catNode->setPosition(position);
    addChild(catNode, 5, tag::cat);
    return catNode;
}

void GameLayer::catCreator() {
    if (getChildByTag(tag::cat)) {
        removeChildByTag(tag::cat);
        // The boxes go only when a tagged cat was found, so a caller that has already removed the
        // cat must clear them itself, as onTapRetry does.
        for (int t = tag::boxFirst; t <= tag::boxLast; ++t) removeChildByTag(t);
    }
    // Catches a cat the layer still holds but the tag lookup did not remove.
    if (catNode && isChild(catNode.get())) removeChild(catNode.get());
    catNode = engine::Armature::create(services(), "catButterWhite");
    catNode->setScale(1.0f);
    catNode->setAnchorPoint({0.5f, 0.5f});
    catNode->setPosition(catPos);
    catNode->play("catWhiteFree");
    catNode->setSpeedScale(1.2f);
    radius = getContentSize().width / 2;
    addChild(catNode, 5, tag::cat);
    jyarashiCaught = false;
}

void GameLayer::catChase(float) {
    catChaser();
    smokeCreator();
    // The delayed puffs run on the layer, not on the cat, so they outlive a cat that is replaced
    // meanwhile. Each looks up the cat again when it fires.
    auto puffAfter = [this](double delay) {
        return engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::CallFunc::create([this] { smokeCreator(); })});
    };
    runAction(puffAfter(0.04));
    runAction(puffAfter(0.16));
}

void GameLayer::catChaser() {
    if (isWaiting || !catNode) return;
    catNowPos();
    const engine::Vec2 v = catPos - touchPos;
    // The vector points from the touch to the cat, and 57.29578 turns radians into degrees. A
    // touch straight below gives rotation 90 - 90 = 0, one straight above 90 + 90 = 180, and one
    // to the right 90 - 180 = -90.
    const float theta = std::atan2(v.y, v.x);
    // Earlier steps keep running; the newest one heads for the latest touch.
    catNode->runAction(engine::Sequence::create(
        {engine::RotateTo::create(0.04, 90.0f - theta * 57.29578f), engine::MoveTo::create(1.5, touchPos)}));
}

void GameLayer::catNowPos() {
    if (catNode) catPos = catNode->getPosition();
}

void GameLayer::smokeCreator() {
    engine::Node* cat = getChildByTag(tag::cat);
    if (!cat) return;
    auto puff = engine::Sprite::create(services(), "smoke.png");
    if (!puff) return;
    puff->setPosition(cat->getPosition());
    puff->setScale(0.5f);
    puff->setOpacity(180);
    addChild(puff, 4);
    // A puff shrinks, fades and is gone after 0.7 seconds, so puffs from successive chase steps
    // overlap.
    puff->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.5, 0.2f), engine::FadeOut::create(0.2), engine::RemoveSelf::create()}));
}
