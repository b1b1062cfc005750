/*
 * Follows a transformation from the lottery draw through the spin to the trick, its counter, the
 * medal and the saved settings. The first test runs the whole sequence frame by frame with queued
 * random numbers. The other two set henshinTrick themselves and call catTypeChange directly, which
 * skips the draw and the spin. Saved values are read back through a separate store, so memory and
 * disk are checked apart.
 */
#include <gtest/gtest.h>

#include "engine/random.h"
#include "engine/services.h"
#include "engine/settings_store.h"
#include "platform/ad_network.h"
#include "room/data/lottery_bands.h"
#include "room/data/trick_catalogue.h"
#include "room/tags.h"
#include "room_fixture.h"
#include "room_probe.h"
#include "sprites/kakureru_sprite.h"

namespace {

// Opens a second store on the same directory, so the value comes from the file and not from the
// running game's memory. A counter raised but never written would show up here.
int savedOnDisk(const RuntimeOptions& o, const char* key) {
    engine::SettingsStore fresh(o.dataDir, "settings.json");
    return fresh.getInteger(key);
}

}  // namespace

TEST_F(RoomTest, TransformationSpinsForThreeSecondsThenHidesTheTrickAndCountsIt) {
    GameLayer& room = enterRoom();
    room.henshinGauge->setPercentage(100);
    room.stopPlayLoops();
    const float r = 0.3f;
    engine::random().queue({r});
    room.catHenshin();
    // The expected trick is worked out from the same stage, alignment and random number, so the
    // test does not depend on which trick the bands hold at 0.3.
    const int drawn = lotteryTrick(room.stageNum, room.alignment, r);
    ASSERT_NE(drawn, 0);
    EXPECT_EQ(room.henshinTrick, drawn);
    EXPECT_EQ(room.playState(), PlayState::henshin);
    EXPECT_TRUE(room.isHenshin);
    auto spin = std::dynamic_pointer_cast<engine::Sprite>(room.childByTag(tag::cat));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->imageName(), "catKaiten.png");
    EXPECT_FLOAT_EQ(spin->getAnchorPoint().x, 1);
    EXPECT_FLOAT_EQ(spin->getPositionY(), 568);
    EXPECT_FALSE(room.isChild(room.catNode.get()));

    // A second start while transforming draws nothing and changes nothing.
    engine::random().queue({0.99f});
    room.catHenshin();
    EXPECT_EQ(room.henshinTrick, drawn);
    // The queued 0.99 is still waiting, which proves the second call made no draw. It is cleared
    // next so that it cannot feed a later one.
    EXPECT_EQ(engine::random().queued(), 1u);
    engine::random().clearQueue();

    // A frame is 0.02 s, so 50 frames make a second. The spin slows down: 720 degrees in the first
    // second, but only 360 more in the second.
    frames(50);
    EXPECT_NEAR(spin->getRotation(), 720, 0.5);
    frames(50);
    EXPECT_NEAR(spin->getRotation(), 1080, 0.5);
    frames(49);  // 2.98 s
    EXPECT_EQ(room.getChildByTag(tag::boxFirst), nullptr);
    EXPECT_TRUE(room.isHenshin);
    engine::random().queue({0.1f, 0.1f});  // layout A, then the centre
    frames(1);                             // 3.00 s
    EXPECT_FALSE(room.isChild(spin.get()));
    for (int t = tag::boxFirst; t <= tag::boxLast; ++t) EXPECT_NE(room.getChildByTag(t), nullptr) << t;
    ASSERT_TRUE(room.catNode);
    EXPECT_EQ(room.getChildByTag(tag::cat), room.catNode.get());
    EXPECT_EQ(room.catNode->animationName(), findTrick(drawn)->animation);
    EXPECT_FLOAT_EQ(room.catNode->getPositionY(), 568);
    EXPECT_NE(room.getChildByTag(tag::retryButton), nullptr);
    EXPECT_FALSE(room.isHenshin);
    // isHenshin covers only the spin, while the henshin play state goes on after it, with the
    // boxes now in the room.
    EXPECT_EQ(room.playState(), PlayState::henshin);
    EXPECT_EQ(*room.counterFor(findTrick(drawn)->countKey), 1);
    EXPECT_EQ(savedOnDisk(runtime->options(), findTrick(drawn)->countKey), 1);
    frames(6);
    EXPECT_FLOAT_EQ(room.henshinGauge->getPercentage(), 0);
}

TEST_F(RoomTest, TwentiethPerformanceAloneEarnsTheMedal) {
    GameLayer& room = enterRoom();
    struct Case {
        int before;
        int medals;
    };
    // The count goes up before the medal is decided: 19 becomes 20 and earns it, 18 becomes 19 and
    // does not. The rows at 20 and 57 rule out a test for twenty or more.
    const Case cases[] = {{0, 0}, {18, 0}, {19, 1}, {20, 0}, {57, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // t never changes: the loop takes away children with the banner tag until none is left, so
        // the medal texts counted below come from this row alone.
        for (int t = tag::banner; room.getChildByTag(t);) room.removeChildByTag(t);
        *room.counterFor("nSushi") = c.before;
        room.henshinTrick = 13;  // catSushi
        // The cans stay from row to row, so the gain is measured as a difference: 10 for the medal
        // row, 0 for the others.
        const int cansBefore = platform::AdNetwork::getItemCount(services().host(), "nekokan_appc");
        room.catTypeChange();
        EXPECT_EQ(platform::AdNetwork::getItemCount(services().host(), "nekokan_appc") - cansBefore, 10 * c.medals);
        EXPECT_EQ(*room.counterFor("nSushi"), c.before + 1);
        EXPECT_EQ(runtime->services().settings().getInteger("nSushi"), c.before + 1);
        EXPECT_EQ(savedOnDisk(runtime->options(), "nSushi"), c.before + 1);
        int medals = 0;
        for (const std::string& text : probe::bannerTexts(room)) medals += text == probe::medalText;
        EXPECT_EQ(medals, c.medals);
        EXPECT_EQ(room.catNode->animationName(), "catWhiteSushi");
    }
}

TEST_F(RoomTest, CountingWithoutATrickStillAddsExpAndEndsTheTransformation) {
    GameLayer& room = enterRoom();
    room.isHenshin = true;
    // Zero means no trick was drawn. The cat's node must then stay as it is and no counter may
    // move, yet the 10 exp are still given and saved.
    room.henshinTrick = 0;
    engine::Node* before = room.getChildByTag(tag::cat);
    room.catTypeChange();
    EXPECT_FALSE(room.isHenshin);
    EXPECT_EQ(room.exp, 10);
    EXPECT_EQ(savedOnDisk(runtime->options(), "exp"), 10);
    EXPECT_EQ(room.getChildByTag(tag::cat), before);
    for (const TrickInfo& trick : tables::trickCatalogue) EXPECT_EQ(room.countOf(trick), 0) << trick.countKey;
}
