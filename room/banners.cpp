// The completion check and the message banners that slide in from the left.
#include "room/data/banners.h"
#include "engine/actions.h"
#include "engine/services.h"
#include "room/data/trick_catalogue.h"
#include "room/game_layer.h"
#include "room/tags.h"

namespace {

constexpr int seenOnce = 1;

}  // namespace

// One count below the limit is enough to fail the test.
bool GameLayer::everyCountAtLeast(int least) const {
    for (int count : trickCounts)
        if (count < least) return false;
    return true;
}

// zukanAll and medalAll act as latches: once either is 1, its block is skipped, so the save and
// the banner are not repeated. The two tests are independent, and a single call can pass both.
void GameLayer::compHantei() {
    if (zukanAll == 0 && everyCountAtLeast(seenOnce)) {
        zukanAll = 1;
        roomSave().setZukanAll();
        messageAnimeNiboshiCap();
    }
    if (medalAll == 0 && everyCountAtLeast(tables::goldMedalCount)) {
        medalAll = 1;
        roomSave().setMedalAll();
        messageAnimeNiboshiCap();
    }
}

// The kind indexes the banner table with no range check, so it must be a BannerKind value. With a
// visible height of 1136 and an offset of 200, the banner slides in at y = 568 + 200 = 768.
void GameLayer::showBanner(int kind) {
    const BannerInfo& info = banner(static_cast<tables::BannerKind>(kind));
    const float y = services().getVisibleSize().height / 2 + info.yOffset;
    // Bar and words each run a sequence of their own, so every call builds a new one. A level-up
    // banner leaves the layer 0.3 + 3.5 = 3.8 seconds after it starts.
    auto slideAndGo = [&info, y] {
        return engine::Sequence::create({engine::DelayTime::create(0),
                                         engine::MoveTo::create(tables::bannerSlideTime, {0, y}),
                                         engine::DelayTime::create(info.hold), engine::RemoveSelf::create()});
    };

    // If the picture cannot be made, the words still slide in without a bar.
    if (auto bar = engine::Sprite::create(services(), info.bar)) {
        bar->setScale(tables::bannerBarScale);
        bar->setAnchorPoint({0, 0});
        bar->setPosition(tables::bannerStartX, y);
        addChild(bar, info.barZ);
        bar->runAction(slideAndGo());
    }

    auto text = engine::Label::createWithSystemFont(info.text, tables::bannerFont, tables::bannerTextSize);
    text->setColor({info.colour.r, info.colour.g, info.colour.b});
    // Below zero lifts the words onto the middle of the bar.
    text->setAnchorPoint({0, -0.3f});
    text->setPosition(tables::bannerStartX, y);
    // Only the words carry the tag, so a lookup by tag::banner does not find the bar.
    addChild(text, info.textZ, tag::banner);
    text->runAction(slideAndGo());
}

void GameLayer::messageAnime() { showBanner(tables::bannerLevelUp); }
void GameLayer::messageAnimeMedal() { showBanner(tables::bannerGoldMedal); }
void GameLayer::messageAnimeNiboshiCap() { showBanner(tables::bannerNiboshiCap); }
void GameLayer::messageAnimeExpBonus() { showBanner(tables::bannerExpBonus); }
