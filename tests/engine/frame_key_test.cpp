#include "engine/frame_key.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

class FrameKeyTest : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        frames(1);   // the scene runs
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
    FrameKey keyNow() {
        FrameKey k;
        k.build(director().getRunningScene());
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
    sprite->setPosition(sprite->getPosition());   // written, not changed
    label->setString("12");
    EXPECT_EQ(keyNow(), before);
}

TEST_F(FrameKeyTest, EveryChangeOfThePictureChangesTheKey) {
    struct Case {
        const char* what;
        std::function<void(FrameKeyTest&)> change;
    };
    const Case cases[] = {
        {"a child moves", [](FrameKeyTest& t) { t.sprite->setPosition(1, 0); }},
        {"a parent moves (the child's world place)", [](FrameKeyTest& t) { t.parent->setPosition(101, 100); }},
        {"scale", [](FrameKeyTest& t) { t.sprite->setScale(1.01f); }},
        {"rotation", [](FrameKeyTest& t) { t.sprite->setRotation(3); }},
        {"opacity", [](FrameKeyTest& t) { t.sprite->setOpacity(254); }},
        {"tint", [](FrameKeyTest& t) { t.sprite->setColor({255, 0, 0}); }},
        {"hidden", [](FrameKeyTest& t) { t.sprite->setVisible(false); }},
        {"parent hidden", [](FrameKeyTest& t) { t.parent->setVisible(false); }},
        {"another picture", [](FrameKeyTest& t) { t.sprite->setTexture(std::make_shared<Texture>(*t.picture)); }},
        {"text", [](FrameKeyTest& t) { t.label->setString("13"); }},
        {"text outline", [](FrameKeyTest& t) { t.label->enableOutline({0, 0, 0}, 2); }},
        {"drawing order", [](FrameKeyTest& t) { t.sprite->setLocalZOrder(5); }},
        {"a child added", [](FrameKeyTest& t) { t.parent->addChild(Node::create(), 9); }},
        {"a child removed", [](FrameKeyTest& t) { t.label->removeFromParent(); }},
        {"a fade starts", [](FrameKeyTest& t) {
             director().replaceScene(Scene::create(), Transition::fade(0.8, Color3B::white()));
             t.frames(2);
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        const FrameKey before = keyNow();
        c.change(*this);
        EXPECT_FALSE(keyNow() == before) << c.what;
        TearDown();
    }
}

TEST_F(FrameKeyTest, AFadeChangesTheKeyEveryFrameUntilItEnds) {
    director().replaceScene(Scene::create(), Transition::fade(0.2, Color3B::white()));
    frames(1);
    FrameKey last = keyNow();
    for (int i = 0; i < 8; ++i) {
        frames(1);
        const FrameKey now = keyNow();
        EXPECT_FALSE(now == last) << "frame " << i;
        last = now;
    }
    frames(10);
    last = keyNow();
    frames(1);
    EXPECT_EQ(keyNow(), last) << "the new scene at rest";
}
