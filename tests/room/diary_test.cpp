/*
 * Works the room's diary through its tap handlers, as its buttons would, and reads the result from
 * tagged children of the room, from the diary's flags and, through DiaryViews, from its picture
 * lists. A tap on the diary button opens the page view and another one closes it; a tap on an
 * entry swaps the page view for the detail view. Next and back turn pages in the one and step
 * through entries in the other.
 */
#include <gtest/gtest.h>

#include "room/tags.h"
#include "room_fixture.h"

using engine::TouchEventType;

namespace {

std::string labelText(const GameLayer& r, int tag) {
    auto* label = dynamic_cast<engine::Label*>(r.getChildByTag(tag));
    return label ? label->getString() : "<none>";
}

}  // namespace

// The diary keeps its pictures to itself; the tests look at them here.
struct DiaryViews {
    // These hand out references to the diary's own members, so each call shows what the diary
    // holds at that moment.
    static const auto& pagePictures(const GameLayer& r) { return r.diary.zukanCharaMini; }
    static const auto& medals(const GameLayer& r) { return r.diary.zukanMedal; }
    static const auto& detailPicture(const GameLayer& r) { return r.diary.zukanCharaBig; }
};

TEST_F(RoomTest, DiaryButtonOpensOnlyInPlayWithTheTeaserOff) {
    GameLayer& r = enterRoom();
    struct Case {
        PlayState playState;
        bool teaser;
    };
    // The last row has the one state that would allow opening, so there the teaser alone must
    // refuse the tap.
    const Case refused[] = {{PlayState::countdown, false},
                            {PlayState::henshin, false},
                            {PlayState::ending, false},
                            {PlayState::inviteDialog, false},
                            {PlayState::playing, true}};
    for (const Case& c : refused) {
        SCOPED_TRACE("playState " + std::to_string(dumpValue(c.playState)) + (c.teaser ? ", teaser on" : ""));
        r.setPlayState(c.playState);
        r.isJyarashi = c.teaser;
        r.diary.onTapZukan(nullptr, TouchEventType::Ended);
        EXPECT_FALSE(r.diary.isZukanMini);
        EXPECT_FALSE(r.diary.isZukanBig);
        // A refused tap must leave the state alone as well. That also lets the rows share one
        // room.
        EXPECT_EQ(r.playState(), c.playState);
        EXPECT_EQ(r.getChildByTag(tag::zukanMiniFrame), nullptr);
        EXPECT_EQ(r.getChildByTag(tag::zukanNext), nullptr);
    }
    // The same room now opens the diary, which shows that the refusals above came from the state
    // and the teaser and not from the setup.
    r.setPlayState(PlayState::playing);
    r.isJyarashi = false;
    r.diary.onTapZukan(nullptr, TouchEventType::Ended);
    EXPECT_TRUE(r.diary.isZukanMini);
    EXPECT_EQ(r.playState(), PlayState::zukan);
}

TEST_F(RoomTest, ANewRoomStartsTheDiaryOnTheFirstPage) {
    GameLayer& first = enterRoom();
    first.diary.onTapZukan(nullptr, TouchEventType::Ended);
    for (int i = 0; i < 3; ++i) first.diary.onTapZukanNext(nullptr, TouchEventType::Ended);
    ASSERT_EQ(first.diary.zukanPage, 3);
    // Closes the diary with the page still turned, so that the new room has an old page it could
    // wrongly take over.
    first.diary.onTapZukan(nullptr, TouchEventType::Ended);

    GameLayer& second = enterRoom();
    EXPECT_EQ(second.diary.zukanPage, 0);
    second.diary.onTapZukan(nullptr, TouchEventType::Ended);
    EXPECT_EQ(labelText(second, tag::zukanMiniNameFirst), "1      ? ? ? ?");
}

// The fills read the counter members, not the store, at every opening.
TEST_F(RoomTest, ACountRaisedWhileTheDiaryIsClosedShowsAtTheNextOpening) {
    GameLayer& r = enterRoom();
    r.diary.onTapZukan(nullptr, TouchEventType::Ended);
    EXPECT_EQ(labelText(r, tag::zukanMiniNameFirst + 1), "2      ? ? ? ?");
    r.diary.onTapZukan(nullptr, TouchEventType::Ended);

    *r.counterFor("nMaru") = 10;
    r.diary.onTapZukan(nullptr, TouchEventType::Ended);
    EXPECT_EQ(labelText(r, tag::zukanMiniNameFirst + 1), "まるくなる");
    // Each entry has three medals, so the second one owns slots 3 to 5 (1 x 3 onwards). Ten
    // sightings light two of them and leave the third black.
    EXPECT_EQ(DiaryViews::medals(r)[3]->getColor(), engine::Color3B::white());
    EXPECT_EQ(DiaryViews::medals(r)[4]->getColor(), engine::Color3B::white());
    EXPECT_EQ(DiaryViews::medals(r)[5]->getColor(), engine::Color3B::black());
    EXPECT_EQ(DiaryViews::pagePictures(r)[1]->imageName(), "zMaru.png");

    r.diary.onTapZukanMini2(nullptr, TouchEventType::Ended);
    EXPECT_EQ(labelText(r, tag::zukanCount), "10");
    *r.counterFor("nMaru") = 11;
    // An open entry does not follow its counter by itself. Stepping to the next entry and back
    // fills it again, and that is when the 11 is read.
    r.diary.onTapZukanNext(nullptr, TouchEventType::Ended);
    r.diary.onTapZukanBack(nullptr, TouchEventType::Ended);
    EXPECT_EQ(labelText(r, tag::zukanCount), "11");
}

// The share button and the badge belong to the page view: leaving it for an
// entry takes them away, and coming back does not bring them again.
TEST_F(RoomTest, ShareButtonAndBadgeGoWithThePageView) {
    GameLayer& r = enterRoom();
    r.diary.onTapZukan(nullptr, TouchEventType::Ended);
    // Without this check the badge could be missing from the start, and its absence further down
    // would prove nothing.
    ASSERT_NE(r.getChildByTag(tag::alignmentBadge), nullptr);
    // A stand-in while the share button is not built.
    if (!r.getChildByTag(tag::tweetButton)) r.addChild(engine::Node::create(), 33, tag::tweetButton);
    r.diary.onTapZukanMini1(nullptr, TouchEventType::Ended);
    EXPECT_EQ(r.getChildByTag(tag::tweetButton), nullptr);
    EXPECT_EQ(r.getChildByTag(tag::alignmentBadge), nullptr);
    EXPECT_TRUE(r.diary.isZukanBig);
    EXPECT_FALSE(r.diary.isZukanMini);
    EXPECT_EQ(r.playState(), PlayState::zukan);
    // The page view's pictures and medals are gone with it.
    for (const auto& p : DiaryViews::pagePictures(r)) EXPECT_EQ(p, nullptr);
    for (const auto& m : DiaryViews::medals(r)) EXPECT_EQ(m, nullptr);
    // The tagged child and the diary's own pointer must be the same node, not two pictures that
    // look alike.
    EXPECT_EQ(r.getChildByTag(tag::zukanPicture), DiaryViews::detailPicture(r).get());
}
