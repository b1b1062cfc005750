/*
 * Checks when two keys built from the running scene compare equal: a picture that stays the same
 * must keep its key, and a visible change must give another. The fixture puts a sprite and a label
 * under one parent node; a test takes a key, changes the tree or lets frames run, and compares
 * with a second key. Two tests walk a table of cases and set the scene up anew for each row, so
 * that the rows start alike.
 */
#include "engine/render/frame_key.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "engine_fixture.h"

using namespace engine;
using engine::render::FrameKey;

namespace {

// The members are public because the change lambdas reach them through a FrameKeyTest reference; a
// TEST_F body belongs to a derived class, which may not use protected members of its base that
// way.
class FrameKeyTest : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        frames(1);  // the scene runs
        parent = Node::create();
        parent->setPosition(100, 100);
        scene->addChild(parent, 1);
        sprite = std::make_shared<Sprite>();
        picture = std::make_shared<Texture>();
        picture->size = {50, 40};
        sprite->setTexture(picture);
        parent->addChild(sprite, 2);
        label = Label::createWithSystemFont("12", "", 24);
        parent->addChild(label, 3);
    }
    using EngineTest::frames;
    // Builds from whichever scene is running at the moment of the call, so the key follows a
    // replaceScene.
    FrameKey keyNow() {
        FrameKey k;
        k.build(engine_test::runningScene());
        return k;
    }
    Ptr<Node> parent;
    Ptr<Sprite> sprite;
    Ptr<Label> label;
    std::shared_ptr<Texture> picture;
};

}  // namespace

TEST_F(FrameKeyTest, SameTreeSameKeyAndFramesWithoutChangeKeepIt) {
    const FrameKey before = keyNow();
    EXPECT_EQ(keyNow(), before);
    frames(10);
    EXPECT_EQ(keyNow(), before);
    sprite->setPosition(sprite->getPosition());  // written, not changed
    label->setString("12");
    EXPECT_EQ(keyNow(), before);
}

TEST_F(FrameKeyTest, EveryChangeOfThePictureChangesTheKey) {
    struct Case {
        const char* what;
        std::function<void(FrameKeyTest&)> change;
    };
    // The texture row uses a copy of the old one, so the key has to change although the size stays
    // 50 x 40. The opacity row takes the smallest step, 255 to 254.
    const Case cases[] = {
        {"a child moves", [](FrameKeyTest& t) { t.sprite->setPosition(1, 0); }},
        {"a parent moves (the child's world place)", [](FrameKeyTest& t) { t.parent->setPosition(101, 100); }},
        {"scale", [](FrameKeyTest& t) { t.sprite->setScale(1.01f); }},
        {"rotation", [](FrameKeyTest& t) { t.sprite->setRotation(3); }},
        {"opacity", [](FrameKeyTest& t) { t.sprite->setOpacity(254); }},
        {"tint",
         [](FrameKeyTest& t) {
             t.sprite->setColor({255, 0, 0});
         }},
        {"hidden", [](FrameKeyTest& t) { t.sprite->setVisible(false); }},
        {"parent hidden", [](FrameKeyTest& t) { t.parent->setVisible(false); }},
        {"another picture", [](FrameKeyTest& t) { t.sprite->setTexture(std::make_shared<Texture>(*t.picture)); }},
        {"text", [](FrameKeyTest& t) { t.label->setString("13"); }},
        {"text outline",
         [](FrameKeyTest& t) {
             t.label->enableOutline({0, 0, 0}, 2);
         }},
        {"drawing order", [](FrameKeyTest& t) { t.sprite->setLocalZOrder(5); }},
        {"a picture added",
         [](FrameKeyTest& t) {
             auto s = std::make_shared<Sprite>();
             s->setTexture(t.picture);
             t.parent->addChild(s, 9);
         }},
        {"a child removed", [](FrameKeyTest& t) { t.label->removeFromParent(); }},
        {"a fade starts",
         [](FrameKeyTest& t) {
             engine_test::services().replaceScene(Scene::create(engine_test::services()),
                                                  Transition::fade(0.8, Color3B::white()));
             t.frames(2);
         }},
    };
    for (const Case& c : cases) {
        // gtest has already called SetUp once and calls TearDown once more after the body, so both
        // must bear being repeated.
        SetUp();
        const FrameKey before = keyNow();
        c.change(*this);
        EXPECT_FALSE(keyNow() == before) << c.what;
        TearDown();
    }
}

TEST_F(FrameKeyTest, AFadeChangesTheKeyEveryFrameUntilItEnds) {
    // The fade lasts ten frames of 0.02 s. One frame here and eight in the loop end at 0.18 s, so
    // each key compared is still taken inside it.
    services().replaceScene(Scene::create(engine_test::services()), Transition::fade(0.2, Color3B::white()));
    frames(1);
    FrameKey last = keyNow();
    for (int i = 0; i < 8; ++i) {
        frames(1);
        const FrameKey now = keyNow();
        EXPECT_FALSE(now == last) << "frame " << i;
        // The next key is compared with the frame before it, not with the first: the veil grows
        // and then thins out, so frames further apart may have the same strength.
        last = now;
    }
    frames(10);
    last = keyNow();
    frames(1);
    EXPECT_EQ(keyNow(), last) << "the new scene at rest";
}

TEST_F(FrameKeyTest, WhatAnOpaquePictureHidesDoesNotCount) {
    // The moving picture spans 290 to 310 both ways at the start. A cover from 250 to 305 leaves
    // its right edge out; a cover from 200 to 400 whose opaque part is v 0.2 to 0.3, counted from
    // the top, hides only y 340 to 360 and misses it.
    struct Case {
        const char* what;
        Rect cover;       // the later picture, in design units
        Rect opaqueArea;  // of its picture, fractions, v down
        std::uint8_t opacity;
        float rotation;
        bool hidden;  // the motion under it leaves the key alone
    };
    // A 20 x 20 picture moving from 300,300 to 310,300 (its centre).
    const Case cases[] = {
        {"covered whole", {250, 250, 100, 100}, {0, 0, 1, 1}, 255, 0, true},
        {"one edge short", {250, 250, 55, 100}, {0, 0, 1, 1}, 255, 0, false},
        {"under the opaque middle of a page", {200, 200, 200, 200}, {0.2f, 0.2f, 0.6f, 0.6f}, 255, 0, true},
        {"under its see-through edge", {200, 200, 200, 200}, {0.2f, 0.2f, 0.6f, 0.1f}, 255, 0, false},
        {"a picture not looked at", {250, 250, 100, 100}, {}, 255, 0, false},
        {"a translucent cover", {250, 250, 100, 100}, {0, 0, 1, 1}, 200, 0, false},
        {"a turned cover", {250, 250, 100, 100}, {0, 0, 1, 1}, 255, 10, false},
        {"a cover off to the side", {400, 250, 100, 100}, {0, 0, 1, 1}, 255, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        auto moving = std::make_shared<Sprite>();
        moving->setTexture(picture);
        moving->setContentSize({20, 20});
        moving->setAnchorPoint({0.5f, 0.5f});
        moving->setPosition(300, 300);
        scene->addChild(moving, 5);
        // Ten units in 1 s are 0.2 units a frame, so the picture moves by 0.6 between the two
        // keys.
        moving->runAction(MoveTo::create(1, {310, 300}));
        auto tex = std::make_shared<Texture>();
        tex->size = c.cover.size;
        tex->opaqueArea = c.opaqueArea;
        auto cover = std::make_shared<Sprite>();
        cover->setTexture(tex);
        cover->setAnchorPoint({0.5f, 0.5f});
        // The cover is anchored at its middle, so its position is the rectangle's centre: 250 +
        // 100 / 2 = 300. Its size comes from the texture.
        cover->setPosition(c.cover.minX() + c.cover.size.width / 2, c.cover.minY() + c.cover.size.height / 2);
        cover->setOpacity(c.opacity);
        cover->setRotation(c.rotation);
        scene->addChild(cover, 6);
        frames(1);
        const FrameKey before = keyNow();
        frames(3);
        EXPECT_EQ(keyNow() == before, c.hidden) << c.what;
        // This tells most in the hidden rows, where the key has been equal to before until now.
        cover->setPosition(cover->getPosition().x + 1, cover->getPosition().y);
        EXPECT_FALSE(keyNow() == before) << c.what << ": the cover itself still counts";
        TearDown();
    }
}
