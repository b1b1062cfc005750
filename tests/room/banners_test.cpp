/*
 * Checks the banners that slide in from the left of the room, rest and are removed, and the game
 * steps that raise them. The text is found among the room's children by tag::banner, the bar by
 * its picture name. The later tests set counters or exp by hand, run compHantei, catTypeChange or
 * stageAdding, and then compare the banner texts. A completion flag that turns on must also reach
 * the settings store.
 */
#include <gtest/gtest.h>

#include "engine/services.h"
#include "engine/settings_store.h"
#include "room/data/trick_catalogue.h"
#include "room/tags.h"
#include "room_fixture.h"
#include "room_probe.h"

namespace {

void setAllCounts(GameLayer& room, int value) { room.trickCounts.fill(value); }

// Two cap banners can be up together with the same text, so matches are counted; the row "both at
// once" needs the 2.
int capBanners(const GameLayer& room) {
    int n = 0;
    for (const auto& t : probe::bannerTexts(room)) n += t == probe::niboshiCapText;
    return n;
}

// Returns the first child with that picture. Three of the banner kinds share
// messagebar_yellow.png, so the answer is only clear while a single banner is up.
engine::Ptr<engine::Node> barOf(GameLayer& room, const char* image) {
    for (const auto& c : room.getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(c.get()); s && s->imageName() == image) return c;
    return nullptr;
}

}  // namespace

TEST_F(RoomTest, BannersSlideInHoldAndGo) {
    struct Case {
        void (GameLayer::*show)();
        const char* bar;
        const char* text;
        float y;
        // Seconds from the end of the slide to the removal. With 3.5 the pair is still there 0.3 +
        // 3.46 = 3.76 s after the call and gone at 3.82 s.
        double hold;
        int barZ, textZ;
        engine::Color3B colour;
    };
    const Case cases[] = {
        {&GameLayer::messageAnime, "messagebar_orange.png", probe::levelUpText, 568, 3.5, 36, 37, {255, 255, 255}},
        {&GameLayer::messageAnimeMedal, "messagebar_yellow.png", probe::medalText, 768, 5.0, 38, 39, {25, 25, 25}},
        {&GameLayer::messageAnimeNiboshiCap,
         "messagebar_yellow.png",
         probe::niboshiCapText,
         768,
         3.5,
         40,
         41,
         {25, 25, 25}},
        {&GameLayer::messageAnimeExpBonus,
         "messagebar_yellow.png",
         probe::expBonusText,
         888,
         2.5,
         40,
         41,
         {25, 25, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GameLayer& room = enterRoom(0.1);
        (room.*c.show)();
        // Held here, so they can be asked about once the room has let them go.
        auto text = std::dynamic_pointer_cast<engine::Label>(room.childByTag(tag::banner));
        auto bar = barOf(room, c.bar);
        ASSERT_NE(text, nullptr);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(text->getString(), c.text);
        EXPECT_EQ(text->fontName(), "Arial Hebrew Light");
        EXPECT_FLOAT_EQ(text->fontSize(), 40);
        EXPECT_FLOAT_EQ(text->getAnchorPoint().y, -0.3f);
        EXPECT_EQ(text->getColor().r, c.colour.r);
        EXPECT_EQ(text->getColor().b, c.colour.b);
        EXPECT_EQ(text->getLocalZOrder(), c.textZ);
        EXPECT_EQ(bar->getLocalZOrder(), c.barZ);
        EXPECT_FLOAT_EQ(bar->getScale(), 4);
        EXPECT_FLOAT_EQ(bar->getAnchorPoint().x, 0);
        for (engine::Node* n : {bar.get(), static_cast<engine::Node*>(text.get())}) {
            EXPECT_FLOAT_EQ(n->getPositionX(), -640);
            EXPECT_FLOAT_EQ(n->getPositionY(), c.y);
        }
        run(0.3);
        EXPECT_FLOAT_EQ(bar->getPositionX(), 0);
        EXPECT_FLOAT_EQ(text->getPositionX(), 0);
        run(c.hold - 0.04);
        EXPECT_TRUE(room.isChild(bar.get()));
        EXPECT_TRUE(room.isChild(text.get()));
        run(0.06);
        EXPECT_FALSE(room.isChild(bar.get()));
        EXPECT_FALSE(room.isChild(text.get()));
        // Each row gets a fresh fixture, so it cannot find a banner of the row before. gtest calls
        // TearDown once more after the loop, so SetUp has to come last.
        TearDown();
        SetUp();
    }
}

TEST_F(RoomTest, BannersStackWithoutReplacingEachOther) {
    GameLayer& room = enterRoom();
    room.messageAnimeNiboshiCap();
    room.messageAnimeNiboshiCap();
    room.messageAnime();
    EXPECT_EQ(probe::bannerTexts(room),
              (std::vector<std::string>{probe::niboshiCapText, probe::niboshiCapText, probe::levelUpText}));
}

TEST_F(RoomTest, CompletionChecks) {
    struct Case {
        const char* name;
        int all;  // every counter
        int rai;  // then "nRai"
        int zukanBefore, medalBefore;
        int zukanAfter, medalAfter, banners;
    };
    // One sighting of each trick completes the diary, twenty of each complete the medals: 25
    // everywhere but 19 for nRai leaves medalAll at 0.
    const Case cases[] = {
        {"nRai still unseen", 1, 0, 0, 0, 0, 0, 0},      {"nRai seen once", 1, 1, 0, 0, 1, 0, 1},
        {"diary already complete", 5, 5, 1, 0, 1, 0, 0}, {"last gold with the diary done", 20, 20, 1, 0, 1, 1, 1},
        {"both at once", 20, 20, 0, 0, 1, 1, 2},         {"nineteen is no gold", 25, 19, 1, 0, 1, 0, 0},
        {"flags never go back", 0, 0, 1, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameLayer& room = enterRoom(0.1);
        // The fill comes first so that it cannot undo the nRai value set next.
        setAllCounts(room, c.all);
        *room.counterFor("nRai") = c.rai;
        room.zukanAll = c.zukanBefore;
        room.medalAll = c.medalBefore;
        room.compHantei();
        EXPECT_EQ(room.zukanAll, c.zukanAfter);
        EXPECT_EQ(room.medalAll, c.medalAfter);
        EXPECT_EQ(capBanners(room), c.banners);
        auto& store = runtime->services().settings();
        // A flag set by hand never reached the store, so a 0 there shows that compHantei writes a
        // flag only when it turns on. The row with the last gold leaves zukanall at 0 and writes
        // medalall as 1.
        EXPECT_EQ(store.getInteger("zukanall"), c.zukanBefore ? 0 : c.zukanAfter);
        EXPECT_EQ(store.getInteger("medalall"), c.medalBefore ? 0 : c.medalAfter);
        if (c.banners > 0) {
            EXPECT_FALSE(store.dirty());
        }
        TearDown();
        SetUp();
    }
}

TEST_F(RoomTest, TheTrickThatSeesNRaiCompletesTheDiary) {
    GameLayer& room = enterRoom();
    // With the rest at 1, nRai is the one gap. The counts stay far below the 20 of a gold, so one
    // banner is expected, not two.
    setAllCounts(room, 1);
    *room.counterFor("nRai") = 0;
    room.henshinTrick = 12;  // catRai
    room.catTypeChange();
    EXPECT_EQ(*room.counterFor("nRai"), 1);
    EXPECT_EQ(room.zukanAll, 1);
    EXPECT_EQ(runtime->services().settings().getInteger("zukanall"), 1);
    EXPECT_EQ(capBanners(room), 1);
}

TEST_F(RoomTest, LuckyExpBannerComesBeforeTheLevelUpBanner) {
    GameLayer& room = enterRoom();
    room.exp = 90;
    room.henshinTrick = 4;  // catHoop
    room.catTypeChange();
    EXPECT_EQ(room.exp, 110);
    // 90 + 20 = 110 passes the limit of 100; the 10 left over are dropped, not carried into the
    // next level.
    room.stageAdding();
    EXPECT_EQ(room.level, 1);
    EXPECT_EQ(room.exp, 0);
    EXPECT_EQ(probe::bannerTexts(room), (std::vector<std::string>{probe::expBonusText, probe::levelUpText}));
}
