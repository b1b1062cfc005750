#include <gtest/gtest.h>

#include "engine/director.h"
#include "room/tags.h"
#include "room_fixture.h"

using engine::TouchEventType;

namespace {

std::string labelText(const GameLayer& r, int tag) {
    auto* label = dynamic_cast<engine::Label*>(r.getChildByTag(tag));
    return label ? label->getString() : "<none>";
}

}  // namespace

TEST_F(RoomTest, DiaryButtonOpensOnlyInPlayWithTheTeaserOff) {
    GameLayer& r = enterRoom();
    struct Case {
        PlayState playState;
        bool teaser;
    };
    const Case refused[] = {{PlayState::countdown, false}, {PlayState::henshin, false}, {PlayState::ending, false}, {PlayState::inviteDialog, false}, {PlayState::playing, true}};
    for (const Case& c : refused) {
        SCOPED_TRACE("playState " + std::to_string(dumpValue(c.playState)) + (c.teaser ? ", teaser on" : ""));
        r.setPlayState(c.playState);
        r.isJyarashi = c.teaser;
        r.onTapZukan(nullptr, TouchEventType::Ended);
        EXPECT_FALSE(r.diary.isZukanMini);
        EXPECT_FALSE(r.diary.isZukanBig);
        EXPECT_EQ(r.playState(), c.playState);
        EXPECT_EQ(r.getChildByTag(tag::zukanMiniFrame), nullptr);
        EXPECT_EQ(r.getChildByTag(tag::zukanNext), nullptr);
    }
    r.setPlayState(PlayState::playing);
    r.isJyarashi = false;
    r.onTapZukan(nullptr, TouchEventType::Ended);
    EXPECT_TRUE(r.diary.isZukanMini);
    EXPECT_EQ(r.playState(), PlayState::zukan);
}

TEST_F(RoomTest, ANewRoomStartsTheDiaryOnTheFirstPage) {
    GameLayer& first = enterRoom();
    first.onTapZukan(nullptr, TouchEventType::Ended);
    for (int i = 0; i < 3; ++i) first.onTapZukanNext(nullptr, TouchEventType::Ended);
    ASSERT_EQ(first.diary.zukanPage, 3);
    first.onTapZukan(nullptr, TouchEventType::Ended);

    GameLayer& second = enterRoom();
    EXPECT_EQ(second.diary.zukanPage, 0);
    second.onTapZukan(nullptr, TouchEventType::Ended);
    EXPECT_EQ(labelText(second, tag::zukanMiniNameFirst), "1      ? ? ? ?");
}

// The fills read the counter members, not the store, at every opening.
TEST_F(RoomTest, ACountRaisedWhileTheDiaryIsClosedShowsAtTheNextOpening) {
    GameLayer& r = enterRoom();
    r.onTapZukan(nullptr, TouchEventType::Ended);
    EXPECT_EQ(labelText(r, tag::zukanMiniNameFirst + 1), "2      ? ? ? ?");
    r.onTapZukan(nullptr, TouchEventType::Ended);

    *r.counterFor("nMaru") = 10;
    r.onTapZukan(nullptr, TouchEventType::Ended);
    EXPECT_EQ(labelText(r, tag::zukanMiniNameFirst + 1), "まるくなる");
    EXPECT_EQ(r.diary.zukanMedal[3]->getColor(), engine::Color3B::white());
    EXPECT_EQ(r.diary.zukanMedal[4]->getColor(), engine::Color3B::white());
    EXPECT_EQ(r.diary.zukanMedal[5]->getColor(), engine::Color3B::black());
    EXPECT_EQ(r.diary.zukanCharaMini[1]->imageName(), "zMaru.png");

    r.onTapZukanMini2(nullptr, TouchEventType::Ended);
    EXPECT_EQ(labelText(r, tag::zukanCount), "10");
    *r.counterFor("nMaru") = 11;
    r.onTapZukanNext(nullptr, TouchEventType::Ended);
    r.onTapZukanBack(nullptr, TouchEventType::Ended);
    EXPECT_EQ(labelText(r, tag::zukanCount), "11");
}

// The share button and the badge belong to the page view: leaving it for an
// entry takes them away, and coming back does not bring them again.
TEST_F(RoomTest, ShareButtonAndBadgeGoWithThePageView) {
    GameLayer& r = enterRoom();
    r.onTapZukan(nullptr, TouchEventType::Ended);
    ASSERT_NE(r.getChildByTag(tag::alignmentBadge), nullptr);
    // A stand-in while the share button is not built.
    if (!r.getChildByTag(tag::tweetButton)) r.addChild(engine::Node::create(), 33, tag::tweetButton);
    r.onTapZukanMini1(nullptr, TouchEventType::Ended);
    EXPECT_EQ(r.getChildByTag(tag::tweetButton), nullptr);
    EXPECT_EQ(r.getChildByTag(tag::alignmentBadge), nullptr);
    EXPECT_TRUE(r.diary.isZukanBig);
    EXPECT_FALSE(r.diary.isZukanMini);
    EXPECT_EQ(r.playState(), PlayState::zukan);
    // The page view's pictures and medals are gone with it.
    for (const auto& p : r.diary.zukanCharaMini) EXPECT_EQ(p, nullptr);
    for (const auto& m : r.diary.zukanMedal) EXPECT_EQ(m, nullptr);
    EXPECT_EQ(r.getChildByTag(tag::zukanPicture), r.diary.zukanCharaBig.get());
}
