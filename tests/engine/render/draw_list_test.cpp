// The draw list of small scenes, with no backend at all: order, cascaded
// opacity and tint, transitions, and comparing one frame with the next.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../engine_fixture.h"
#include "engine/label.h"
#include "engine/render/draw_list.h"
#include "engine/sprite.h"

namespace {

using engine::render::DrawList;
using engine::render::ItemKind;

class DrawListTest : public EngineTest {
protected:
    // The picture is registered in the texture cache by name and size alone, so the tests need no
    // image files.
    engine::Ptr<engine::Sprite> sprite(const std::string& name, float w = 10, float h = 10) {
        auto s = std::make_shared<engine::Sprite>();
        s->setTexture(services().textureCache().addPicture(name, {w, h}));
        return s;
    }
    DrawList build() {
        DrawList list;
        engine::render::buildFrame(engine_test::runningScene(), list);
        return list;
    }
    // Items without a texture, such as a colour layer's fill or a fade's veil, are listed as
    // "(fill)".
    static std::vector<std::string> names(const DrawList& list) {
        std::vector<std::string> out;
        for (const auto& i : list.items()) out.push_back(i.texture ? i.texture->name : "(fill)");
        return out;
    }
};

// Children with a negative z are drawn before their parent, the others after it, by z and then by
// order of adding. A hidden node takes its subtree with it, although childOfHidden is not hidden
// itself.
TEST_F(DrawListTest, ZOrderThenOrderOfAddingThenParentBeforeNonNegativeChildren) {
    auto parent = sprite("parent");
    parent->addChild(sprite("above2"), 2);
    parent->addChild(sprite("below"), -1);
    parent->addChild(sprite("zeroFirst"), 0);
    parent->addChild(sprite("zeroSecond"), 0);
    parent->addChild(sprite("above1"), 1);
    scene->addChild(parent);
    auto hidden = sprite("hidden");
    hidden->addChild(sprite("childOfHidden"));
    hidden->setVisible(false);
    scene->addChild(hidden);
    EXPECT_EQ(names(build()),
              (std::vector<std::string>{"below", "parent", "zeroFirst", "zeroSecond", "above1", "above2"}));
}

TEST_F(DrawListTest, OpacityCascadesTintOnlyWhenAskedAndAColourLayerKeepsBoth) {
    auto outer = sprite("outer");
    outer->setOpacity(128);
    outer->setColor({255, 0, 0});
    auto inner = sprite("inner");
    inner->setOpacity(128);
    inner->setColor({255, 255, 0});
    outer->addChild(inner);
    auto layer = engine::LayerColor::create({0, 0, 255, 100}, 50, 50);
    // Black would blot out the child's colour if the layer passed it on; the child's tint is
    // expected to stay white.
    layer->setColor({0, 0, 0});
    layer->addChild(sprite("onLayer"));
    scene->addChild(outer);
    scene->addChild(layer);

    // Copied by value, since the DrawList returned by build() is gone at the end of the statement.
    auto items = build().items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].alpha, 128);
    EXPECT_EQ(items[0].tint, (engine::Color3B{255, 0, 0}));
    // 128 * 128 / 255 is 64.25, which ends as 64.
    EXPECT_EQ(items[1].alpha, 64) << "half of half";
    EXPECT_EQ(items[1].tint, (engine::Color3B{255, 255, 0})) << "a parent's colour tints only itself by default";
    EXPECT_EQ(items[2].texture, nullptr);
    EXPECT_EQ(items[2].alpha, 100) << "the layer's own fill";
    EXPECT_EQ(items[3].alpha, 255) << "a colour layer's opacity is its fill's, not its children's";
    EXPECT_EQ(items[3].tint, engine::Color3B::white());

    // Tints multiply channel by channel: (255, 0, 0) times (255, 255, 0), over 255, leaves (255,
    // 0, 0).
    outer->setCascadeColorEnabled(true);
    items = build().items();
    EXPECT_EQ(items[1].tint, (engine::Color3B{255, 0, 0})) << "red times yellow";
}

TEST_F(DrawListTest, TransformsComposeDownTheTree) {
    auto parent = sprite("parent", 100, 50);
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition(300, 400);
    parent->setRotation(90);
    parent->setScale(2);
    auto child = sprite("child", 10, 10);
    child->setPosition(100, 0);  // the parent's bottom-right corner
    parent->addChild(child);
    scene->addChild(parent);
    const auto list = build();
    ASSERT_EQ(list.items().size(), 2u);
    // The transform takes a point of the picture's own space straight to the scene. (5, 5) is the
    // middle of the 10 x 10 child, which lands on the child's position.
    const engine::Vec2 p = list.items()[1].transform.apply({5, 5});  // the child's anchor
    // Corner (100, 0) is (50, -25) from the centre; twice that, turned a
    // quarter clockwise: (-50, -100).
    EXPECT_NEAR(p.x, 300 - 50, 1e-3);
    EXPECT_NEAR(p.y, 400 - 100, 1e-3);
}

TEST_F(DrawListTest, FadeShowsTheOldSceneThenTheNewUnderItsColourAndSlideMovesTheNewIn) {
    scene->addChild(sprite("old"));
    auto next = engine::Scene::create(engine_test::services());
    next->addChild(sprite("new"));
    auto& d = services();
    d.replaceScene(next, engine::Transition::fade(1.0, {255, 255, 255}));
    // The veil reaches full strength at half time, so 0.26 s of 1 s gives 52 %, and 0.52 * 255 =
    // 132.6.
    frames(13);  // 0.26 s of 1 s: the veil at 52 %
    auto list = build();
    ASSERT_EQ(names(list), (std::vector<std::string>{"old", "(fill)"}));
    EXPECT_EQ(list.items()[1].tint, engine::Color3B::white());
    EXPECT_NEAR(list.items()[1].alpha, 133, 1);
    // 38 frames in all. The scenes changed places at half time and the veil thins out: (1 - 0.76)
    // * 2 = 0.48, and 0.48 * 255 = 122.4.
    frames(25);  // 0.76 s: the new scene under a veil of 48 %
    list = build();
    ASSERT_EQ(names(list), (std::vector<std::string>{"new", "(fill)"}));
    EXPECT_NEAR(list.items()[1].alpha, 122, 1);
    // 68 frames make 1.36 s, past the end of the 1 s fade.
    frames(30);
    EXPECT_EQ(names(build()), (std::vector<std::string>{"new"})) << "over: no veil left";

    auto third = engine::Scene::create(engine_test::services());
    third->addChild(sprite("third"));
    d.replaceScene(third, engine::Transition::slideInRight(0.8));
    // 0.4 s of 0.8 s. Both scenes are drawn, the new one last and so on top, shifted by the half
    // of the width it still has to go.
    frames(20);  // half way
    list = build();
    ASSERT_EQ(names(list), (std::vector<std::string>{"new", "third"}));
    EXPECT_NEAR(list.items()[0].transform.apply({5, 5}).x, 0, 1e-3) << "the old scene stays put";
    EXPECT_NEAR(list.items()[1].transform.apply({5, 5}).x, d.getVisibleSize().width * 0.5f, 1e-3);
}

TEST_F(DrawListTest, EqualFramesCompareEqualAndAnyVisibleChangeDoesNot) {
    auto a = sprite("a");
    a->setPosition(10, 10);
    scene->addChild(a);
    auto label = engine::Label::createWithSystemFont("12", "", 20);
    scene->addChild(label);
    const DrawList first = build();
    const DrawList same = build();
    EXPECT_TRUE(first == same);
    EXPECT_EQ(first.hash(), same.hash());

    // The changes add up, so before is built again for each one and the comparison shows that
    // change alone.
    const std::vector<std::function<void()>> changes = {
        [&] { a->setPosition(11, 10); },
        [&] { a->setOpacity(254); },
        [&] {
            a->setColor({250, 255, 255});
        },
        [&] { label->setString("13"); },
        [&] {
            a->setTexture(services().textureCache().addPicture("b", {10, 10}));
        },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        DrawList before = build();
        changes[i]();
        const DrawList after = build();
        EXPECT_FALSE(before == after);
        // Unequal lists may share a hash in principle, but for these small changes the hashes have
        // to differ as well.
        EXPECT_NE(before.hash(), after.hash());
    }
}

}  // namespace

// How large an item draws its picture, against its nominal size: the scale
// of every ancestor counts, rotation does not, the longer stretch wins, and a
// textured mesh is read off its corners.
TEST_F(DrawListTest, DrawnScaleIsTheLargestStretchOfThePicture) {
    struct Case {
        const char* what;
        float parentScale, scaleX, scaleY, rotation;
        float expected;
    };
    // The stretch is measured along the picture's own sides, not on an upright box round it. The
    // 40 x 20 picture at twice its size, turned 30 degrees, has a box about 89.3 wide, which would
    // read as 2.23 instead of 2. A mirrored side counts by its length, so -2 gives 2.
    const Case cases[] = {
        {"as it is", 1, 1, 1, 0, 1},
        {"twice", 1, 2, 2, 0, 2},
        {"under a parent at three", 3, 1, 1, 0, 3},
        {"wide and flat: the wider", 1, 2.5f, 0.5f, 0, 2.5f},
        {"tall and thin, turned", 1, 0.5f, 1.5f, 90, 1.5f},
        {"turned 30 degrees", 1, 2, 2, 30, 2},
        {"mirrored", 1, -2, 1, 0, 2},
        {"shrunk to nothing", 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves just this case's picture in the list, which the size check below relies on.
        scene->removeAllChildren();
        auto parent = std::make_shared<engine::Node>();
        parent->setScale(c.parentScale);
        auto s = sprite("pic", 40, 20);
        s->setScale(c.scaleX, c.scaleY);
        s->setRotation(c.rotation);
        parent->addChild(s);
        scene->addChild(parent);
        const DrawList list = build();
        ASSERT_EQ(list.items().size(), 1u);
        EXPECT_NEAR(engine::render::drawnScale(list, list.items()[0]), c.expected, 1e-4);
    }
}

TEST_F(DrawListTest, DrawnScaleOfAMeshAndOfWhatHasNoPicture) {
    DrawList list;
    auto picture = services().textureCache().addPicture("part", {50, 20});
    // The whole picture on a quad 150 x 20 design units, turned a quarter.
    const engine::render::Vertex v[4] = {
        {{0, 0}, {0, 1}}, {{0, 150}, {1, 1}}, {{-20, 150}, {1, 0}}, {{-20, 0}, {0, 0}}};
    // Both meshes use these two triangles, which share the diagonal from corner 0 to corner 2.
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    list.addTriangles(picture, v, 4, quad, 6);
    // Half the picture across the same 150 units: six times its size.
    const engine::render::Vertex half[4] = {
        {{0, 0}, {0, 1}}, {{150, 0}, {0.5f, 1}}, {{150, 10}, {0.5f, 0.5f}}, {{0, 10}, {0, 0.5f}}};
    list.addTriangles(picture, half, 4, quad, 6);
    list.addFill({}, {0, 0, 100, 100}, {255, 0, 0}, 1);
    // Two meshes in a row with the same picture stay two items.
    ASSERT_EQ(list.items().size(), 3u);
    // The long side is 150 units for a picture 50 wide, which gives 3. The short side is 20 units
    // for 20, which gives 1, so the longer stretch is the answer.
    EXPECT_NEAR(engine::render::drawnScale(list, list.items()[0]), 3, 1e-4);
    // Here u runs only to 0.5, so 150 units show 25 of the picture's 50: a stretch of 6. The other
    // way, 10 units show 10.
    EXPECT_NEAR(engine::render::drawnScale(list, list.items()[1]), 6, 1e-4);
    EXPECT_EQ(engine::render::drawnScale(list, list.items()[2]), 0) << "a fill has no picture";
}
