/*
 * Taps the room's store button once for each listed play state, and once with food on the floor,
 * and checks that only plain play with a clear floor leads to the store. A case enters the room
 * again, forces the state, sends the tap through the runtime, then reads the pending transition
 * and, one frame later, the running scene.
 */
#include <gtest/gtest.h>

#include "engine/director.h"
#include "room/tags.h"
#include "room_fixture.h"

using engine::director;

TEST_F(RoomTest, StoreButtonOpensTheStoreOnlyFromPlainPlay) {
    struct Case {
        const char* what;
        PlayState playState;
        bool foodLying;
        bool opens;
    };
    const Case cases[] = {
        {"countdown", PlayState::countdown, false, false},
        {"transformation", PlayState::henshin, false, false},
        {"diary", PlayState::zukan, false, false},
        {"ending", PlayState::ending, false, false},
        {"dialog", PlayState::inviteDialog, false, false},
        {"a niboshi lying", PlayState::playing, true, false},
        {"play, floor clear", PlayState::playing, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameLayer& r = enterRoom();
        auto* button = dynamic_cast<engine::Button*>(r.getChildByTag(tag::buyNekokanButton));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->imageName(), "buynekokanButton.png");
        EXPECT_EQ(button->getLocalZOrder(), 18);
        r.setPlayState(c.playState);
        if (c.foodLying) {
            // A bare node under the food tag is enough to count as a lying niboshi, because the
            // tag is all it shares with real food.
            auto food = engine::Node::create();
            r.addChild(food, 3, tag::food);
        }
        r.stopPlayLoops();  // keep the state the case set
        runtime->touch(engine::TouchPhase::Began, {550, 80});
        runtime->touch(engine::TouchPhase::Ended, {550, 80});
        const engine::Transition* t = director().currentTransition();
        // ASSERT leaves the whole test, so a failure here also drops the cases after it.
        ASSERT_EQ(t != nullptr, c.opens);
        if (t) {
            EXPECT_EQ(t->kind, engine::Transition::Kind::Replace);  // no transition
        }
        frames(1);
        auto* screen = dynamic_cast<SceneState*>(runtime->runningScene()->getChildren().front().get());
        ASSERT_NE(screen, nullptr);
        EXPECT_STREQ(screen->sceneName(), c.opens ? "StoreWindow" : "GameLayer");
    }
}
