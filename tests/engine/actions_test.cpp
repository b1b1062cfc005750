/*
 * Drives engine actions on nodes placed in the fixture's scene and checks the values they leave
 * after a counted number of frames. A test attaches actions with runAction, advances time with
 * frames(n), then reads the node back. Each frame is worth 0.02 s, so 25 frames are half a second.
 * Nothing runs until a frame does, which is why results are read only after frames().
 */
#include "engine/actions.h"

#include <gtest/gtest.h>

#include "engine/progress_timer.h"
#include "engine_fixture.h"

using namespace engine;
using ActionsTest = EngineTest;

TEST_F(ActionsTest, FadeInRunsFromTheCurrentOpacitySoANewNodeIsVisibleAtOnce) {
    auto fresh = Node::create();
    auto dim = Node::create();
    dim->setOpacity(0);
    scene->addChild(fresh);
    scene->addChild(dim);
    fresh->runAction(FadeIn::create(1.0));
    dim->runAction(FadeIn::create(1.0));
    frames(25);  // half-way
    // A new node already has opacity 255, so its fade goes from 255 to 255, while the dimmed one
    // is halfway from 0, about 127.5.
    EXPECT_EQ(fresh->getOpacity(), 255);
    EXPECT_NEAR(dim->getOpacity(), 128, 2);
    frames(25);
    EXPECT_EQ(dim->getOpacity(), 255);
}

TEST_F(ActionsTest, SequenceStepsLandOnTheFrameTheirDelaysAddUpTo) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<std::uint64_t> calls;
    auto mark = [&] { calls.push_back(engine_test::frameCount()); };
    n->runAction(
        Sequence::create({DelayTime::create(0), CallFunc::create(mark), FadeIn::create(1.2), DelayTime::create(1.5),
                          CallFunc::create(mark), FadeOut::create(1.0), CallFunc::create(mark)}));
    EXPECT_TRUE(calls.empty());  // nothing happens before the next frame
    frames(200);
    // Frames are counted before the frame ends: frame k runs at (k + 1) * 0.02 s.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], 0u);    // zero delay: the first frame
    // 0 + 1.2 + 1.5 = 2.7 s is the 135th frame, index 134; the fade out adds 50 frames.
    EXPECT_EQ(calls[1], 134u);  // 2.7 s
    EXPECT_EQ(calls[2], 184u);  // 3.7 s
    EXPECT_EQ(n->getOpacity(), 0);
}

TEST_F(ActionsTest, RemoveSelfEndsTheSequenceAndTheNode) {
    auto n = Node::create();
    scene->addChild(n, 0, 5);
    bool after = false;
    n->runAction(
        Sequence::create({DelayTime::create(0.1), RemoveSelf::create(), CallFunc::create([&] { after = true; })}));
    // Dropping this reference lets the removal destroy the node while its own sequence is still
    // running.
    n.reset();  // the scene holds the only reference
    frames(4);
    // 0.1 s is five frames, so the node is still there after four.
    EXPECT_NE(scene->getChildByTag(5), nullptr);
    frames(1);
    EXPECT_EQ(scene->getChildByTag(5), nullptr);
    frames(5);
    EXPECT_FALSE(after);
}

TEST_F(ActionsTest, MoveScaleRotateAndProgressReachTheirTargets) {
    auto n = Node::create();
    auto bar = ProgressTimer::create(nullptr);
    scene->addChild(n);
    scene->addChild(bar);
    n->runAction(MoveTo::create(0.5, {100, 200}));
    n->runAction(ScaleTo::create(0.5, 0.2f));
    n->runAction(RotateTo::create(1.0, 720));
    bar->runAction(ProgressFromTo::create(0.1, 0, 50));
    frames(25);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    EXPECT_FLOAT_EQ(n->getPositionY(), 200);
    EXPECT_FLOAT_EQ(n->getScaleX(), 0.2f);
    EXPECT_NEAR(n->getRotation(), 360, 1);  // full turns, not the shortest way
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50);
    frames(25);
    EXPECT_FLOAT_EQ(n->getRotation(), 720);
}

TEST_F(ActionsTest, ActionsStartedWhileActionsRunWaitForTheNextFrame) {
    auto n = Node::create();
    scene->addChild(n);
    int inner = 0;
    // The inner action is added to the same node in the middle of its update; it must neither run
    // in that frame nor get lost.
    n->runAction(CallFunc::create([&] { n->runAction(CallFunc::create([&] { ++inner; })); }));
    frames(1);
    EXPECT_EQ(inner, 0);
    frames(1);
    EXPECT_EQ(inner, 1);
}
