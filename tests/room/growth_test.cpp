/*
 * Covers how the room grows: exp per trick, the level check with its rewards, the personality
 * lottery, the stage button and the personality badge. Tests write level, exp, counters or stage
 * straight into the room, call one step, and compare the room's members with its labels, its
 * pictures and the settings store. addExp only adds and saves; stageAdding then decides on a
 * level-up, draws the personality and shows an ad. The stage button changes the picture without
 * saving the stage.
 */
#include <gtest/gtest.h>

#include "engine/services.h"
#include "engine/settings_store.h"
#include "platform/ad_network.h"
#include "platform/ads.h"
#include "platform/call_log.h"
#include "room/tags.h"
#include "room_fixture.h"
#include "room_probe.h"

namespace {

// Takes the background that was added last, so an older stage picture still among the children
// does not count. "(none)" keeps the string comparison valid when there is no background.
const char* lastBackground(const GameLayer& room) {
    const engine::Node* last = nullptr;
    for (const auto& c : room.getChildren())
        if (c->getTag() == tag::background && (!last || c->orderOfArrival() > last->orderOfArrival())) last = c.get();
    auto* s = dynamic_cast<const engine::Sprite*>(last);
    return s ? s->imageName().c_str() : "(none)";
}

int count(const std::vector<std::string>& texts, const char* text) {
    int n = 0;
    for (const auto& t : texts) n += t == text;
    return n;
}

// Banners share one tag and each call is relied on for only one of them, so the loop goes on until
// none is left.
void clearBanners(GameLayer& room) {
    while (room.getChildByTag(tag::banner)) room.removeChildByTag(tag::banner);
}

}  // namespace

TEST_F(RoomTest, ExpPerTrickWithTheLuckyBonusForFourTricks) {
    GameLayer& room = enterRoom();
    struct Case {
        int trick, level, expBefore, expAfter;
        bool lucky;
        const char* label;
    };
    // The four lucky tricks 4, 16, 21 and 27 give 20 exp, the others here 10. The value may pass
    // the limit, as in "110/100", because the level is not checked in addExp.
    const Case cases[] = {
        {4, 0, 90, 110, true, "110/100"},   {16, 1, 0, 20, true, "20/200"},     {21, 2, 0, 20, true, "20/300"},
        {27, 7, 280, 300, true, "300/300"}, {1, 1, 190, 200, false, "200/200"}, {13, 0, 0, 10, false, "10/100"},
        {0, 2, 5, 15, false, "15/300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trick);
        // The rows share one room, so a bonus banner from the row before would otherwise be
        // counted again.
        clearBanners(room);
        room.henshinTrick = c.trick;
        room.level = c.level;
        room.exp = c.expBefore;
        room.addExp();
        EXPECT_EQ(room.exp, c.expAfter);
        EXPECT_EQ(runtime->services().settings().getInteger("exp"), c.expAfter);
        EXPECT_FALSE(runtime->services().settings().dirty());
        EXPECT_EQ(probe::labelText(room, tag::expLabel), c.label);
        EXPECT_EQ(count(probe::bannerTexts(room), probe::expBonusText), c.lucky ? 1 : 0);
    }
}

TEST_F(RoomTest, LevelCheckRows) {
    // Each row is a state written by hand and what one call of stageAdding makes of it. 99 at
    // level 0, 199 at level 1 and 299 at level 3 leave the level alone, while 200 at level 2 is
    // already enough. Exp above the limit is lost: 350 at level 5 ends as 0.
    struct Case {
        int level, exp, stage;
        // The stage follows the level up to level 4. From level 5 on it stays as it was, and the
        // stage button is there to change it.
        int levelAfter, stageAfter, expAfter;
        // Stays at bg04.png, the picture of stage 0, where the check draws nothing new: the room
        // was entered at stage 0, and writing stageNum by hand does not redraw it.
        const char* background;  // the newest stage picture
        const char* label;
        bool levelUp, capBanner, stageButton;
        // Reaching level 5 starts the ending, so that row expects its state in place of play.
        PlayState playState;
    };
    // clang-format off
    const Case cases[] = {
        {.level = 0, .exp = 110, .stage = 0, .levelAfter = 1, .stageAfter = 1, .expAfter = 0,
         .background = "bg09.png", .label = "0/200",
         .levelUp = true, .capBanner = false, .stageButton = false, .playState = PlayState::playing},
        {.level = 0, .exp = 99, .stage = 0, .levelAfter = 0, .stageAfter = 0, .expAfter = 99,
         .background = "bg04.png", .label = "99/100",
         .levelUp = false, .capBanner = false, .stageButton = false, .playState = PlayState::playing},
        {.level = 1, .exp = 200, .stage = 1, .levelAfter = 2, .stageAfter = 2, .expAfter = 0,
         .background = "bg03.png", .label = "0/200",
         .levelUp = true, .capBanner = false, .stageButton = false, .playState = PlayState::playing},
        {.level = 1, .exp = 199, .stage = 1, .levelAfter = 1, .stageAfter = 1, .expAfter = 199,
         .background = "bg04.png", .label = "199/200",
         .levelUp = false, .capBanner = false, .stageButton = false, .playState = PlayState::playing},
        // The level-3 invitation to share puts the room in the dialog state.
        {.level = 2, .exp = 200, .stage = 2, .levelAfter = 3, .stageAfter = 3, .expAfter = 0,
         .background = "bg07.png", .label = "0/300",
         .levelUp = true, .capBanner = false, .stageButton = false, .playState = PlayState::inviteDialog},
        {.level = 3, .exp = 299, .stage = 3, .levelAfter = 3, .stageAfter = 3, .expAfter = 299,
         .background = "bg04.png", .label = "299/300",
         .levelUp = false, .capBanner = false, .stageButton = false, .playState = PlayState::playing},
        {.level = 3, .exp = 300, .stage = 3, .levelAfter = 4, .stageAfter = 4, .expAfter = 0,
         .background = "bg06.png", .label = "0/300",
         .levelUp = true, .capBanner = false, .stageButton = false, .playState = PlayState::playing},
        {.level = 4, .exp = 300, .stage = 4, .levelAfter = 5, .stageAfter = 4, .expAfter = 0,
         .background = "bg04.png", .label = "0/300",
         .levelUp = true, .capBanner = false, .stageButton = true, .playState = PlayState::ending},
        {.level = 5, .exp = 350, .stage = 5, .levelAfter = 6, .stageAfter = 5, .expAfter = 0,
         .background = "bg04.png", .label = "0/300",
         .levelUp = true, .capBanner = false, .stageButton = true, .playState = PlayState::playing},
        {.level = 9, .exp = 300, .stage = 2, .levelAfter = 10, .stageAfter = 2, .expAfter = 0,
         .background = "bg04.png", .label = "0/300",
         .levelUp = true, .capBanner = true, .stageButton = true, .playState = PlayState::playing},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.exp));
        // The rows change saved values and the wallet, so each one starts from a fresh fixture.
        // The one gtest set up is thrown away first, and the last one is left for gtest to tear
        // down.
        TearDown();
        SetUp();
        GameLayer& room = enterRoom();
        room.level = c.level;
        room.exp = c.exp;
        room.stageNum = c.stage;
        // Brings the label in line with the values just written. Rows without a level-up expect it
        // unchanged, such as "99/100".
        room.setExpLabel();
        // Entering the room may have logged ads of its own. Cleared here, the log holds only what
        // stageAdding asked for.
        platform::callLog().clear();
        // The cans are read from the host's wallet and compared as a difference, so the starting
        // gift does not matter. A level-up is worth 10.
        const int cansBefore = platform::AdNetwork::getItemCount(services().host(), "nekokan_appc");
        room.stageAdding();
        EXPECT_EQ(platform::AdNetwork::getItemCount(services().host(), "nekokan_appc") - cansBefore,
                  c.levelUp ? 10 : 0);
        EXPECT_EQ(room.level, c.levelAfter);
        EXPECT_EQ(room.stageNum, c.stageAfter);
        EXPECT_EQ(room.exp, c.expAfter);
        EXPECT_STREQ(lastBackground(room), c.background);
        EXPECT_EQ(probe::labelText(room, tag::expLabel), c.label);
        // Levels count from 0 inside the room but from 1 on the screen.
        EXPECT_EQ(probe::labelText(room, tag::levelLabel), std::to_string(c.levelAfter + 1));
        const auto banners = probe::bannerTexts(room);
        EXPECT_EQ(count(banners, probe::levelUpText), c.levelUp ? 1 : 0);
        EXPECT_EQ(count(banners, probe::niboshiCapText), c.capBanner ? 1 : 0);
        EXPECT_EQ(room.getChildByTag(tag::stageChangeButton) != nullptr, c.stageButton);
        EXPECT_EQ(room.playState(), c.playState);
        auto& store = runtime->services().settings();
        EXPECT_EQ(store.getInteger("level"), c.levelAfter);
        EXPECT_EQ(store.getInteger("stagenum"), c.stageAfter);
        EXPECT_EQ(store.getInteger("exp"), c.expAfter);
        EXPECT_FALSE(store.dirty());
        const auto& ads = platform::callLog().ads;
        // An ASSERT, because back() on an empty list is undefined. The ad is expected in each row,
        // with or without a level-up.
        ASSERT_FALSE(ads.empty());
        EXPECT_EQ(ads.back()["op"], "show");
        EXPECT_EQ(ads.back()["type"], platform::kAdInterstitial);
        EXPECT_EQ(ads.back()["slot"], 1);
    }
}

TEST_F(RoomTest, PersonalityLottery) {
    GameLayer& room = enterRoom();
    struct Case {
        int before, m, n, s, after;
    };
    // From 1, only M against N counts: the larger M gives 0, the larger N gives 2, a tie keeps 1.
    // From 0 or 2, S can also win and lead back to 1: with M 1 and N 3, an S of 2 gives 2 but an S
    // of 4 gives 1. An unknown value such as 7 stays as it is.
    const Case cases[] = {
        {1, 5, 5, 9, 1},  // N = M: no test holds, and S is not asked
        {0, 5, 5, 9, 1}, {0, 1, 3, 2, 2}, {0, 1, 3, 4, 1}, {0, 3, 1, 0, 0}, {1, 3, 1, 9, 0}, {1, 1, 3, 9, 2},
        {2, 3, 1, 0, 0}, {2, 3, 1, 5, 1}, {2, 1, 3, 0, 2}, {2, 1, 3, 4, 1}, {7, 9, 0, 0, 7},
    };
    for (const Case& c : cases) {
        room.alignment = c.before;
        *room.counterFor("nMaru") = c.m;
        *room.counterFor("nNawa") = c.n;
        *room.counterFor("nSushi") = c.s;
        room.alignmentLot();
        EXPECT_EQ(room.alignment, c.after) << c.before << " M" << c.m << " N" << c.n << " S" << c.s;
    }
    EXPECT_EQ(runtime->services().settings().getInteger("alignment"), 0);  // the level check saves it, not the lottery
}

TEST_F(RoomTest, LevelUpSavesTheLotteryPersonality) {
    GameLayer& room = enterRoom();
    room.level = 1;
    room.exp = 200;
    *room.counterFor("nNawa") = 3;
    // 200 exp at level 1 is enough for a level-up. With N at 3 and the other two counters
    // untouched, the lottery moves the personality to 2, and the level check then saves it.
    room.stageAdding();
    EXPECT_EQ(room.alignment, 2);
    EXPECT_EQ(runtime->services().settings().getInteger("alignment"), 2);
}

TEST_F(RoomTest, StageButtonIsBuiltOnceAndCyclesTheStagesWithoutSaving) {
    GameLayer& room = enterRoom();
    room.showStageChangeButton();
    // The second call must find the button already there and add nothing.
    room.showStageChangeButton();
    int buttons = 0;
    for (const auto& c : room.getChildren()) buttons += c->getTag() == tag::stageChangeButton;
    EXPECT_EQ(buttons, 1);
    engine::Node* button = room.getChildByTag(tag::stageChangeButton);
    EXPECT_FLOAT_EQ(button->getPositionX(), 295);
    EXPECT_FLOAT_EQ(button->getPositionY(), 970);
    EXPECT_FLOAT_EQ(button->getScale(), 0.8f);
    EXPECT_EQ(button->getLocalZOrder(), 17);

    struct Step {
        int stage;
        const char* background;
    };
    // Stage 5 is followed by 0, so six taps from stage 0 visit each stage once and end where they
    // began.
    const Step ring[] = {{1, "bg09.png"}, {2, "bg03.png"}, {3, "bg07.png"},
                         {4, "bg06.png"}, {5, "bg01.png"}, {0, "bg04.png"}};
    room.stageNum = 0;
    for (const Step& s : ring) {
        // A real touch at the button's place, so this also shows that the button can be reached
        // and is wired to its handler.
        runtime->touch(engine::TouchPhase::Began, button->getPosition());
        runtime->touch(engine::TouchPhase::Ended, button->getPosition());
        EXPECT_EQ(room.stageNum, s.stage);
        EXPECT_STREQ(lastBackground(room), s.background);
    }
    EXPECT_EQ(runtime->services().settings().getInteger("stagenum"), 0);
    // The ring ends on stage 0, where a save would read 0 as well. One more step from 4 to 5 ends
    // on a stage that a save would show.
    room.stageNum = 4;
    room.onTapStageCanngeButton(button, engine::TouchEventType::Ended);
    EXPECT_EQ(runtime->services().settings().getInteger("stagenum"), 0);

    // A stage outside the ring is ignored: the number stays and no picture is added, which the
    // child count taken before the tap shows.
    room.stageNum = 9;
    const std::size_t children = room.getChildren().size();
    room.onTapStageCanngeButton(button, engine::TouchEventType::Ended);
    EXPECT_EQ(room.stageNum, 9);
    EXPECT_EQ(room.getChildren().size(), children);
}

TEST_F(ShortScreenRoomTest, ShortScreenPutsTheStageButtonAndBadgeLower) {
    GameLayer& room = enterRoom();
    room.showStageChangeButton();
    // 785 here against 970 on the normal screen. The badge moves as well, from (320, 200) to (40,
    // 320), and is drawn at 0.8.
    EXPECT_FLOAT_EQ(room.getChildByTag(tag::stageChangeButton)->getPositionY(), 785);
    room.alignment = 1;
    room.alignmentChange();
    engine::Node* badge = room.getChildByTag(tag::alignmentBadge);
    ASSERT_NE(badge, nullptr);
    EXPECT_FLOAT_EQ(badge->getPositionX(), 40);
    EXPECT_FLOAT_EQ(badge->getPositionY(), 320);
    EXPECT_FLOAT_EQ(badge->getScale(), 0.8f);
}

TEST_F(RoomTest, BadgeIsReplacedOnEveryOpening) {
    GameLayer& room = enterRoom();
    struct Case {
        int alignment;
        const char* image;
    };
    // The repeated 2 opens the same badge twice in a row; there must still be one badge
    // afterwards, not two.
    const Case cases[] = {{0, "al_0neko.png"}, {2, "al_2human.png"}, {2, "al_2human.png"}, {1, "al_1nonbiri.png"}};
    for (const Case& c : cases) {
        room.alignment = c.alignment;
        room.alignmentChange();
        int badges = 0;
        for (const auto& n : room.getChildren()) badges += n->getTag() == tag::alignmentBadge;
        EXPECT_EQ(badges, 1);
        auto* badge = dynamic_cast<engine::Sprite*>(room.getChildByTag(tag::alignmentBadge));
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->imageName(), c.image);
        EXPECT_EQ(badge->getLocalZOrder(), 33);
        EXPECT_FLOAT_EQ(badge->getPositionX(), 320);
        EXPECT_FLOAT_EQ(badge->getPositionY(), 200);
    }
    // There is no badge for 3. The old one is taken away all the same, so no badge of an earlier
    // personality stays behind.
    room.alignment = 3;
    room.alignmentChange();
    EXPECT_EQ(room.getChildByTag(tag::alignmentBadge), nullptr);
}
