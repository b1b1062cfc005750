// How the cat grows: experience per trick, the level check after each
// trick, the stages, the personality and its badge.
#include "engine/saturate.h"
#include "engine/services.h"
#include "room/data/room_layout.h"
#include "room/data/tips.h"
#include "room/data/trick_catalogue.h"
#include "room/game_layer.h"
#include "room/room_util.h"
#include "room/tags.h"

namespace {

// Both the least a trick earns and the mark a trick must exceed to show the bonus banner.
constexpr int ordinaryExp = 10;

// One level-up of the first four levels; each also moves the room a stage on.
struct LevelUp {
    int levelBefore;
    int expNeeded;
    int levelAfter;
    int stageAfter;
    int labelTarget;  // the EXP label right after, "%d/<target>"
    bool personalityLottery;
    bool inviteToShare;
};

// Each row's labelTarget must equal the EXP the next level needs, or the label promises the wrong
// goal: the first row ends at level 1 with "0/200", and the second row asks for 200. The last
// row's 300 matches lateExpNeeded.
constexpr LevelUp levelUps[] = {
    {0, 100, 1, 1, 200, false, false},
    {1, 200, 2, 2, 200, true, false},
    {2, 200, 3, 3, 300, true, true},
    {3, 300, 4, 4, 300, true, false},
};

// From level 4 on every 300 EXP is a level, and the stage stays.
constexpr int lateExpNeeded = 300;
// The level the last table row leads to. The table has no row starting here, so the two kinds of
// level-up never compete.
constexpr int lateLevelFrom = 4;
constexpr int endingLevel = 4;
constexpr int niboshiCapLevel = 9;
constexpr int lateLabelTarget = 300;

void setExpText(GameLayer& room, int exp, int target) {
    room::setLabelText(&room, tag::expLabel, std::to_string(exp) + "/" + std::to_string(target));
}

struct Badge {
    int alignment;
    const char* image;
};

constexpr Badge badges[] = {
    {0, "al_0neko.png"},
    {1, "al_1nonbiri.png"},
    {2, "al_2human.png"},
};

}  // namespace

// Adds to the total and saves it at once, so a kill before the level check loses nothing. It does
// not raise the level; stageAdding does. An unknown trick number earns the ordinary 10.
void GameLayer::addExp() {
    const TrickInfo* trick = findTrick(henshinTrick);
    if (trick && trick->exp > ordinaryExp) {
        messageAnimeExpBonus();
        exp = engine::saturatingAdd(exp, trick->exp);
    } else {
        exp = engine::saturatingAdd(exp, ordinaryExp);
    }
    roomSave().setExp(exp);
    setExpLabel();
}

// Raises at most one level per call and drops the surplus: level 0 with 110 EXP becomes level 1
// with 0, not 10. Below level 4 with too little EXP neither branch runs, and only the saving, the
// level label and the ads at the end remain.
void GameLayer::stageAdding() {
    const LevelUp* row = nullptr;
    for (const LevelUp& up : levelUps)
        if (level == up.levelBefore && exp >= up.expNeeded) {
            row = &up;
            break;
        }

    if (row) {
        stageNum = row->stageAfter;
        level = row->levelAfter;
        exp = 0;
        roomSave().writeGrowth(stageNum, level, exp, alignment);  // flushed with the cans
        nekokanIncrease();
        messageAnime();
        setExpText(*this, exp, row->labelTarget);
        if (const char* picture = stageBackground(stageNum)) addStageBackground(picture);
        // Runs after writeGrowth here, so a personality changed by this lottery is first stored by
        // setGrowth below.
        if (row->personalityLottery) alignmentLot();
        if (row->inviteToShare) showinviteTweetDialog();
    } else if (level >= lateLevelFrom && exp >= lateExpNeeded) {
        // Tests the level before it is raised, so the ending plays on the step from 4 to 5.
        if (level == endingLevel) {
            setPlayState(PlayState::ending);
            endingStory();
        }
        if (level == niboshiCapLevel) messageAnimeNiboshiCap();
        alignmentLot();
        level = engine::saturatingAdd(level, 1);
        exp = 0;
        roomSave().writeGrowth(stageNum, level, exp, alignment);  // flushed with the cans
        nekokanIncrease();
        messageAnime();
        showStageChangeButton();
        setExpText(*this, exp, lateLabelTarget);
    }

    // Needed even without a level-up: it also stores a stage picked with the stage change button.
    roomSave().setGrowth(stageNum, level, exp, alignment);
    // Levels count from 0 but are shown from 1. The wider type keeps the + 1 from overflowing when
    // the level has saturated.
    room::setLabelText(this, tag::levelLabel, std::to_string(static_cast<long long>(level) + 1));
    showAds();
}

// M, N and S: how often the cat has curled up, skipped rope and made sushi.
void GameLayer::alignmentLot() {
    // No draw is made: the result depends only on the three counts and the present personality.
    // The lookups run at compile time.
    constexpr const TrickInfo& maru = *findTrickByKey("nMaru");
    constexpr const TrickInfo& nawa = *findTrickByKey("nNawa");
    constexpr const TrickInfo& sushi = *findTrickByKey("nSushi");
    const int m = countOf(maru), n = countOf(nawa), s = countOf(sushi);
    // The tests in a case run in order and the later one wins. From 0 with m = 2, n = 5, s = 7,
    // the first sets 2 and the second then sets 1. Equal counts pass no test, so a tie changes
    // nothing.
    switch (alignment) {
    case 0:
        if (n > m) alignment = 2;
        if (s > n) alignment = 1;
        break;
    case 1:
        if (m > n) alignment = 0;
        if (n > m) alignment = 2;
        break;
    case 2:
        if (m > n) alignment = 0;
        if (s > n) alignment = 1;
        break;
    default: break;
    }
}

void GameLayer::showStageChangeButton() {
    // Every level-up from level 4 on comes here, so without this check the buttons would pile up.
    if (getChildByTag(tag::stageChangeButton)) return;
    auto button = engine::addButton(
        *this, "stageChangeButton.png", roomLayoutFor(shortScreen).stageChangeButton.on(services().getVisibleSize()),
        17, tag::stageChangeButton, [this](Node* s) { onTapStageCanngeButton(s, TouchEventType::Ended); });
    if (button) button->setScale(0.8f);
}

// Not saved here: the next level check writes the chosen stage.
void GameLayer::onTapStageCanngeButton(Node*, TouchEventType) {
    // Null when the present stage has nothing to change to; the tap then does nothing.
    const StageChange* change = stageChangeFrom(stageNum);
    if (!change) return;
    stageNum = change->after;
    addStageBackground(change->background);
}

// Redraws the badge from `alignment`, which alignmentLot changes without touching the picture. The
// old badge goes first, so repeated calls leave one, and a personality without a row leaves none.
void GameLayer::alignmentChange() {
    removeChildByTag(tag::alignmentBadge);
    const RoomLayout& layout = roomLayoutFor(shortScreen);
    for (const Badge& b : badges) {
        if (b.alignment != alignment) continue;
        auto badge = engine::Sprite::create(services(), b.image);
        if (!badge) return;
        badge->setPosition(layout.alignmentBadge.on(services().getVisibleSize()));
        badge->setScale(layout.alignmentBadgeScale);
        addChild(badge, 33, tag::alignmentBadge);
    }
}
