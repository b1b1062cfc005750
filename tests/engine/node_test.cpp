/*
 * Pins how a node orders and finds its children, places itself in its parent's space and lets go
 * of its work when it is removed. The tests build small trees and read them back; only the removal
 * test attaches its tree to the running scene and advances frames, which actions and selectors
 * need.
 */
#include "engine/node.h"
#include "engine/actions.h"

#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "engine_fixture.h"

using engine::Node;

namespace {

std::vector<int> tagsInOrder(const Node& parent) {
    std::vector<int> tags;
    for (const auto& c : parent.getChildren()) tags.push_back(c->getTag());
    return tags;
}

}  // namespace

using NodeTest = EngineTest;

TEST_F(NodeTest, LookupByTagFindsTheFirstChildAddedEvenWhenDrawnLater) {
    auto parent = Node::create();
    auto above = Node::create();
    auto below = Node::create();
    parent->addChild(above, 17, 460);  // added first, drawn on top
    parent->addChild(below, 16, 460);
    EXPECT_EQ(parent->getChildByTag(460), above.get());
    // Takes out one child only, the first added with that tag, so the second becomes the answer.
    parent->removeChildByTag(460);
    EXPECT_EQ(parent->getChildByTag(460), below.get());
    EXPECT_EQ(parent->getChildByTag(999), nullptr);
}

TEST_F(NodeTest, DrawingOrderIsZOrderThenOrderOfAdding) {
    auto parent = Node::create();
    // Pairs of z order and tag. Equal z keeps the order of adding: tags 2 and 5 share z 1, tags 1
    // and 3 share z 5.
    const std::pair<int, int> adds[] = {{5, 1}, {1, 2}, {5, 3}, {-1, 4}, {1, 5}, {9, 6}};
    for (auto [z, t] : adds) parent->addChild(Node::create(), z, t);
    EXPECT_EQ(tagsInOrder(*parent), (std::vector<int>{4, 2, 5, 1, 3, 6}));
}

TEST_F(NodeTest, BoundingBoxIsInTheParentsSpaceAfterAnchorAndScale) {
    auto n = Node::create();
    // Scaled, the node is 200 x 100, and half of that lies on each side of (320, 500).
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setScale(2);
    n->setPosition(320, 500);
    const auto box = n->getBoundingBox();
    EXPECT_FLOAT_EQ(box.minX(), 220);
    EXPECT_FLOAT_EQ(box.maxX(), 420);
    EXPECT_FLOAT_EQ(box.minY(), 450);
    EXPECT_FLOAT_EQ(box.maxY(), 550);
}

TEST_F(NodeTest, RemovingANodeStopsItsActionsAndSelectorsButKeepsAHeldNodeAlive) {
    auto parent = Node::create();
    scene->addChild(parent);
    auto child = Node::create();
    parent->addChild(child, 0, 7);
    int ticks = 0;
    child->schedule("tick", 0.02f, [&](float) { ++ticks; });
    child->runAction(engine::MoveTo::create(1.0, {100, 100}));
    frames(2);
    const int before = ticks;
    EXPECT_GT(before, 0);
    parent->removeChildByTag(7);
    frames(10);
    EXPECT_EQ(ticks, before);
    // Only 12 frames, 0.24 s, of the 1 s move have passed, so it is the removal that ended it.
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTest, AMissingPictureGivesNoSprite) {
    EXPECT_EQ(engine::Sprite::create(engine_test::services(), "no-such-picture.png"), nullptr);
}
