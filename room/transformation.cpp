// The transformation: the cat vanishes in a spin, a trick is drawn, and
// three seconds later it performs under the hiding places and is counted.
#include "engine/actions.h"
#include "engine/saturate.h"
#include "engine/services.h"
#include "room/data/trick_catalogue.h"
#include "room/game_layer.h"
#include "room/tags.h"

void GameLayer::catHenshin() {
    if (playState() == PlayState::henshin) return;
    setPlayState(PlayState::henshin);
    removeChildByTag(tag::cat);
    isHenshin = true;

    if (auto spin = engine::Sprite::create(services(), "catKaiten.png")) {
        const engine::Size s = services().getVisibleSize();
        spin->setPosition(s.width / 2, s.height / 2);
        spin->setAnchorPoint({1, 0.5f});
        spin->setScale(1.0f);
        addChild(spin, 5, tag::cat);
        spin->runAction(engine::Sequence::create({engine::RotateTo::create(1, 720), engine::RotateTo::create(1, 1080),
                                                  engine::RotateTo::create(1, 2160), engine::RemoveSelf::create()}));
    }

    henshinTrick = lotCat();
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(3), engine::CallFunc::create([this] { henshinDelayed(); })}));
}

void GameLayer::henshinDelayed() {
    nekoKakure();
    catTypeChange();
    if (henshinGauge) henshinGauge->runAction(engine::ProgressFromTo::create(0.1, 0, 0));
}

void GameLayer::catTypeChange() {
    RoomSave save = roomSave();
    const TrickInfo* trick = findTrick(henshinTrick);
    if (trick) {
        playTrick(trick->number);
        int& count = countOf(*trick);
        count = engine::saturatingAdd(count, 1);
        // Written before the medal's cans, whose step flushes it: the count
        // that earned them is on disk with them.
        save.writeTrickCount(*trick, count);
        // The performance that earns the gold medal also earns a can.
        if (count == tables::goldMedalCount) {
            nekokanIncrease();
            messageAnimeMedal();
        }
    }
    // The count is on disk before the flush, the flush before the completion check.
    addExp();
    save.flush();
    compHantei();
    isHenshin = false;
}
