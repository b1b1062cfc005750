// The transformation: the cat vanishes in a spin, a trick is drawn, and
// three seconds later it performs under the hiding places and is counted.
#include "engine/director.h"
#include "engine/saturate.h"
#include "room/data/trick_catalogue.h"
#include "room/game_layer.h"
#include "room/tags.h"

using engine::director;

namespace {

struct TrickMethod {
    int number;
    void (GameLayer::*method)();
};

constexpr TrickMethod trickMethods[] = {
    {1, &GameLayer::catTsukare2}, {3, &GameLayer::catMaru},     {4, &GameLayer::catHoop},
    {5, &GameLayer::catFire},     {6, &GameLayer::catLetter},   {7, &GameLayer::catSuke},
    {8, &GameLayer::catSara},     {9, &GameLayer::catLine},     {10, &GameLayer::catIchirin},
    {11, &GameLayer::catFuro},    {12, &GameLayer::catRai},     {13, &GameLayer::catSushi},
    {14, &GameLayer::catManeki},  {15, &GameLayer::catLetter2}, {16, &GameLayer::catTrain},
    {17, &GameLayer::catSync},    {18, &GameLayer::catHako},    {19, &GameLayer::catNawa},
    {20, &GameLayer::catFukuro},  {21, &GameLayer::catFukkin},  {22, &GameLayer::catEaro},
    {23, &GameLayer::catSoujiki}, {24, &GameLayer::catCristmas}, {25, &GameLayer::catBd},
    {26, &GameLayer::catGoku},    {27, &GameLayer::catYoko},    {28, &GameLayer::catJason},
    {29, &GameLayer::catRibbon},
};
static_assert(sizeof(trickMethods) / sizeof(trickMethods[0]) == tables::trickCount);

// The twentieth performance of a trick earns its gold medal.
constexpr int medalCount = 20;

}  // namespace

void GameLayer::catHenshin() {
    if (playState == 3) return;
    playState = 3;
    removeChildByTag(tag::cat);
    isHenshin = true;

    if (auto spin = engine::Sprite::create("catKaiten.png")) {
        const engine::Size s = director().getVisibleSize();
        spin->setPosition(s.width / 2, s.height / 2);
        spin->setAnchorPoint({1, 0.5f});
        spin->setScale(1.0f);
        addChild(spin, 5, tag::cat);
        spin->runAction(engine::Sequence::create({engine::RotateTo::create(1, 720), engine::RotateTo::create(1, 1080),
                                                  engine::RotateTo::create(1, 2160), engine::RemoveSelf::create()}));
    }

    henshinTrick = lotCat();
    runAction(engine::Sequence::create({engine::DelayTime::create(3), engine::CallFunc::create([this] { henshinDelayed(); })}));
}

void GameLayer::henshinDelayed() {
    nekoKakure();
    catTypeChange();
    if (henshinGauge) henshinGauge->runAction(engine::ProgressFromTo::create(0.1, 0, 0));
}

void GameLayer::catTypeChange() {
    auto& store = director().settings();
    const TrickInfo* trick = findTrick(henshinTrick);
    int* count = trick ? counterFor(trick->countKey) : nullptr;
    if (trick && count) {
        for (const TrickMethod& m : trickMethods)
            if (m.number == henshinTrick) (this->*m.method)();
        *count = engine::saturatingAdd(*count, 1);
        if (*count == medalCount) {
            nekokanIncrease();
            messageAnimeMedal();
        }
        store.setInteger(trick->countKey, *count);
    }
    // The count is on disk before the flush, the flush before the completion check.
    addExp();
    store.flush();
    compHantei();
    isHenshin = false;
}
