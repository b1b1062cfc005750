/*
 * Checks the items put out in the room: how a random draw picks a niboshi's picture and kind, what
 * being hit or deleted returns and when the node goes, and what a state dump says of it. Most
 * tests create items directly and feed the shared random source by hand, so a draw must be queued
 * before the create that uses it. The last test instead runs the whole game as a separate process
 * on a manifest stripped of the niboshi pictures, and judges it by its script's expectations and
 * exit code.
 */
#include <gtest/gtest.h>

#include "tests/support/files.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "../room/room_fixture.h"
#include "engine/audio.h"
#include "engine/random.h"
#include "engine/services.h"
#include "sprites/items.h"

namespace {

// Adds only a suite name to RoomTest. The last test uses plain TEST, and GoogleTest refuses to mix
// TEST and TEST_F in one suite, so it has a name of its own.
class ItemsTest : public RoomTest {};

TEST_F(ItemsTest, NiboshiPictureAndKindFollowTheDraw) {
    struct Case {
        float r;
        const char* image;
        Items::ItemType kind;
    };
    // nextafter gives the closest float on one side of a limit, which pins who owns it: 0.3
    // already belongs to the second picture, while 0.5 still does and the next float up gets the
    // third. The step to lucky is only held between 0.98 and 0.99.
    const Case cases[] = {
        {0.0f, "niboshi01.png", Items::Niboshi},
        {std::nextafter(0.3f, 0.0f), "niboshi01.png", Items::Niboshi},
        {0.3f, "niboshi02.png", Items::Niboshi},
        {0.5f, "niboshi02.png", Items::Niboshi},
        {std::nextafter(0.5f, 1.0f), "niboshi03.png", Items::Niboshi},
        {0.75f, "niboshi03.png", Items::Niboshi},
        {0.98f, "niboshi03.png", Items::Niboshi},
        {0.99f, "niboshi04.png", Items::LuckyNiboshi},
        {1.0f, "niboshi04.png", Items::LuckyNiboshi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        engine::random().queue({c.r});
        auto item = Items::create(services(), Items::Niboshi);
        EXPECT_EQ(item->imageName(), c.image);
        EXPECT_EQ(item->getItemType(), c.kind);
        // The create must use up the queued draw; one left over could decide the next case
        // instead.
        EXPECT_EQ(engine::random().queued(), 0u);
    }
}

TEST_F(ItemsTest, FixedKindsKeepTheirPictureWhateverTheDraw) {
    struct Case {
        Items::ItemType kind;
        const char* image;
        float radius;
    };
    const Case cases[] = {
        {Items::LuckyNiboshi, "niboshi04.png", 30},
        {Items::PlainNiboshi, "niboshi01.png", 28},
        {Items::Nekokan, "nekokan.png", 28},
    };
    for (const auto& c : cases) {
        // For the plain Niboshi request 0.1 would give niboshi01.png, so a lucky one or a can that
        // heeded the draw would show the wrong picture.
        engine::random().queue({0.1f});
        auto item = Items::create(services(), c.kind);
        EXPECT_EQ(item->imageName(), c.image);
        EXPECT_EQ(item->getItemType(), c.kind);
        EXPECT_TRUE(item->initialised());
        EXPECT_EQ(item->getState(), 0);
        EXPECT_FLOAT_EQ(item->getRadius(), c.radius);
        // The box is as wide as the diameter: radius 28 gives 56.
        EXPECT_FLOAT_EQ(item->getBaundingBox().size.width, c.radius * 2);
    }
}

TEST_F(ItemsTest, HitCountsCansAndLuckyNiboshiAndLeavesOnTheNextFrame) {
    GameLayer& room = enterRoom();
    struct Case {
        Items::ItemType kind;
        bool countsAsCan;
    };
    const Case cases[] = {
        {Items::PlainNiboshi, false},
        {Items::LuckyNiboshi, true},
        {Items::Nekokan, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        auto item = Items::create(services(), c.kind);
        item->setPosition(50, 1000);
        room.addChild(item, 3, 3);
        // Drops sounds recorded so far, so the single call expected below can only come from
        // hitItem.
        runtime->services().audio().clearCalls();
        EXPECT_EQ(item->hitItem(), c.countsAsCan);
        EXPECT_EQ(item->getState(), 1);
        ASSERT_EQ(runtime->services().audio().calls().size(), 1u);
        EXPECT_EQ(runtime->services().audio().calls()[0].file, "SE_system46.mp3");
        EXPECT_EQ(item->getParent(), &room);  // still there this frame
        // State 1 is set at once, but the node leaves its parent only when the next frame runs.
        frames(1);
        EXPECT_EQ(item->getParent(), nullptr);
    }
}

TEST_F(ItemsTest, DeleteIsSilentAndCountsOnlyACan) {
    GameLayer& room = enterRoom();
    // The lucky niboshi is the telling case: hitItem returns true for it, deleteItems false.
    for (auto kind : {Items::LuckyNiboshi, Items::Nekokan}) {
        auto item = Items::create(services(), kind);
        room.addChild(item, 3, 3);
        runtime->services().audio().clearCalls();
        EXPECT_EQ(item->deleteItems(), kind == Items::Nekokan);
        EXPECT_EQ(item->getState(), 1);
        EXPECT_TRUE(runtime->services().audio().calls().empty());
        frames(1);
        EXPECT_EQ(item->getParent(), nullptr);
    }
}

TEST_F(ItemsTest, DescribeTellsKindAndState) {
    auto item = Items::create(services(), Items::Nekokan);
    nlohmann::json j;
    item->describe(j);
    EXPECT_STREQ(item->kind(), "item");
    // The kind is written as the enum's number, so renumbering ItemType changes the dump.
    EXPECT_EQ(j["itemType"], 4);
    EXPECT_EQ(j["state"], 0);
    EXPECT_EQ(j["image"], "nekokan.png");
}

// With no picture at all for the niboshi, the item is still handed back,
// shows nothing, and the cat still eats it and it is still counted.
TEST(ItemsWithoutPictures, AreStillPutOutEatenAndCounted) {
    namespace fs = std::filesystem;
    const testfiles::ScratchDir scratch("no_pictures");
    const fs::path& dir = scratch.path();
    fs::create_directories(dir / "data");
    nlohmann::json manifest;
    std::ifstream(std::string(MOFUTAMA_SOURCE_DIR) + "/assets/manifest.json") >> manifest;
    // erase returns how many keys it removed; a 0 would mean the picture was never listed under
    // that name and the run would prove nothing.
    for (const char* name : {"niboshi01.png", "niboshi02.png", "niboshi03.png", "niboshi04.png"})
        ASSERT_EQ(manifest["images"].erase(name), 1u);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game starts.
    std::ofstream(dir / "manifest.json") << manifest.dump();
    // The draw is queued before the tap that puts the item out. amariNiboshi then reads 1 while it
    // lies there and 0 once it is eaten, when henshinpow has risen to 1.
    std::ofstream(dir / "script.txt") << "tap 320 222\nwait 3\n"
                                         "rand 0.1\ntap 100 1000\n"
                                         "expect-count nodes[tag=3] 1\n"
                                         "expect nodes[tag=3].image null\n"
                                         "expect store.amariNiboshi 1\n"
                                         "wait 4\n"
                                         "expect-count nodes[tag=3] 0\n"
                                         "expect store.amariNiboshi 0\n"
                                         "expect store.henshinpow 1\n"
                                         "expect store.NIBOSHI 99\n";
    const std::string cmd = std::string(MOFUTAMA_BINARY) + " --headless --now 1700000000 --data-dir " +
                            (dir / "data").string() + " --assets " + dir.string() + " --script " +
                            (dir / "script.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream out(dir / "out.txt");
    const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    // The game's output, errors included, is shown on failure, since the exit code alone would not
    // say which expectation broke.
    EXPECT_EQ(rc, 0) << text;
}

}  // namespace
