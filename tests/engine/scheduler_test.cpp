/*
 * Checks when scheduled callbacks run, counted in fixed frames of 0.02 s. A test adds a node to
 * the running scene, schedules callbacks by key and compares the number of calls with the frames
 * passed. A node outside the scene and a paused director must hold the callbacks back.
 */
#include "engine/scheduler.h"
#include "engine/actions.h"
#include "engine/events.h"
#include "engine/node.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

using engine::Node;
using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, IntervalSelectorsFireOnTheFrameTheirIntervalEnds) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<std::uint64_t> fired;
    n->schedule("tick", 0.2f, [&](float dt) {
        // The counter has not yet taken in the current frame, so the tenth frame reads 9.
        fired.push_back(engine_test::frameCount());
        EXPECT_NEAR(dt, 0.2f, 1e-4);
    });
    frames(50);
    // Ten frames of 0.02 s per firing, counted before the frame ends.
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{9, 19, 29, 39, 49}));
}

TEST_F(SchedulerTest, ACancelledSelectorNeverRunsAgainEvenWhenCancelledFromItself) {
    auto n = Node::create();
    scene->addChild(n);
    int a = 0, b = 0;
    n->schedule("a", 0.02f, [&](float) {
        ++a;
        // Cancels the timer whose callback is still running, which the scheduler must allow while
        // it is firing.
        n->unschedule("a");
    });
    n->schedule("b", 0.02f, [&](float) { ++b; });
    frames(1);
    n->unschedule("b");
    frames(20);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(n->isScheduled("a"));
}

TEST_F(SchedulerTest, SchedulingAKeyAgainKeepsOneTimer) {
    auto n = Node::create();
    scene->addChild(n);
    int count = 0;
    n->schedule("chase", 0.4f, [&](float) { ++count; });
    frames(10);
    n->schedule("chase", 0.4f, [&](float) { ++count; });
    frames(30);
    // One timer fires at 0.4 and 0.8 s; a second timer, or a restarted one,
    // would fire at 0.6 s too, or only then.
    EXPECT_EQ(count, 2);
}

TEST_F(SchedulerTest, OneShotDelaysAndPerFrameUpdates) {
    struct Counting : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto n = std::make_shared<Counting>();
    scene->addChild(n);
    n->scheduleUpdate();
    n->scheduleUpdate();  // no second update
    int once = 0;
    // 0.04 s is two frames: no call after the first, one after the second, none later.
    n->scheduleOnce("once", 0.04f, [&](float) { ++once; });
    frames(1);
    EXPECT_EQ(once, 0);
    frames(1);
    EXPECT_EQ(once, 1);
    frames(5);
    EXPECT_EQ(once, 1);
    // 1 + 1 + 5 frames with one update each, although scheduleUpdate was called twice.
    EXPECT_EQ(n->updates, 7);
    n->unscheduleUpdate();
    frames(3);
    EXPECT_EQ(n->updates, 7);
}

TEST_F(SchedulerTest, SelectorsOfANodeOutsideTheRunningSceneWait) {
    auto n = Node::create();
    // Gives the node its services while it has no parent, so that it can schedule before it joins
    // the scene.
    n->useServices(services());
    int count = 0;
    n->schedule("tick", 0.02f, [&](float) { ++count; });
    frames(5);
    EXPECT_EQ(count, 0);
    scene->addChild(n);
    frames(5);
    // Five and not ten: the frames spent outside the scene are not made up for.
    EXPECT_EQ(count, 5);
}

TEST_F(SchedulerTest, PausedDirectorRunsNothing) {
    auto n = Node::create();
    scene->addChild(n);
    int count = 0;
    n->schedule("tick", 0.02f, [&](float) { ++count; });
    engine_test::pause();
    frames(5);
    EXPECT_EQ(count, 0);
    engine_test::resume();
    frames(5);
    EXPECT_EQ(count, 5);
}
