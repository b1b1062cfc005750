#include "room/room_save.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/files.h"

#include "engine/settings_store.h"
#include "game/saved_keys.h"
#include "room/data/trick_catalogue.h"

namespace {

constexpr const char* kFile = "settings.json";

// A store in a folder of its own, and a second one opened on the same file
// afterwards: what that one reads is what a kill would have left.
class RoomSaveTest : public ::testing::Test {
protected:
    engine::SettingsStore& store() {
        if (!store_) store_ = std::make_unique<engine::SettingsStore>(dir_.str(), kFile);
        return *store_;
    }
    RoomSave save() { return RoomSave(store()); }
    engine::SettingsStore onDisk() const { return engine::SettingsStore(dir_.str(), kFile); }
    void writeFile(const std::string& json) { testfiles::spit(dir_ / kFile, json); }

    testfiles::ScratchDir dir_{"room_save"};
    std::unique_ptr<engine::SettingsStore> store_;
};

TEST_F(RoomSaveTest, EachSetterFlushesItsEntryAndEachWriterLeavesItToTheNextFlush) {
    const TrickInfo& sushi = *findTrickByKey("nSushi");
    struct Case {
        const char* name;
        std::function<void(RoomSave&)> call;
        const char* key;
        std::int64_t value;
        bool flushed;
    };
    const Case cases[] = {
        {"setNiboshi", [](RoomSave& s) { s.setNiboshi(77); }, keys::niboshi, 77, true},
        {"setHenshinPow", [](RoomSave& s) { s.setHenshinPow(16); }, keys::henshinpow, 16, true},
        {"setExp", [](RoomSave& s) { s.setExp(35); }, keys::exp, 35, true},
        {"setZukanAll", [](RoomSave& s) { s.setZukanAll(); }, keys::zukanall, 1, true},
        {"setMedalAll", [](RoomSave& s) { s.setMedalAll(); }, keys::medalall, 1, true},
        // Past 2038: the time is kept whole.
        {"setTimeAwayCredit", [](RoomSave& s) { s.setTimeAwayCredit(120, 5000000000LL); }, keys::saveTime, 5000000000LL,
         true},
        {"writeFirstBootAgain", [](RoomSave& s) { s.writeFirstBootAgain(); }, keys::firstBoot, 0, false},
        {"writeTrickCount", [&sushi](RoomSave& s) { s.writeTrickCount(sushi, 9); }, "nSushi", 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_.reset();
        std::filesystem::remove(dir_ / kFile);
        // Something already on disk, so that a writer's zero is not what a
        // missing entry reads too.
        writeFile(std::string("{\"") + c.key + "\": 5}");
        RoomSave s = save();
        const int writesBefore = store().flushWrites();
        c.call(s);
        EXPECT_EQ(store().getInteger64(c.key), c.value);
        EXPECT_EQ(store().flushWrites() - writesBefore, c.flushed ? 1 : 0);
        EXPECT_EQ(onDisk().getInteger64(c.key), c.flushed ? c.value : 5);
        s.flush();
        EXPECT_EQ(onDisk().getInteger64(c.key), c.value);
    }
}

// The level check writes stage, level, exp and alignment after every
// retry; a meal and the time-away credit write two entries each.
TEST_F(RoomSaveTest, EntriesThatGoTogetherShareOneFlush) {
    struct Case {
        const char* name;
        std::function<void(RoomSave&)> call;
        std::map<std::string, std::int64_t> onDisk;
    };
    const Case cases[] = {
        {"setGrowth",
         [](RoomSave& s) { s.setGrowth(3, 7, 12, 2); },
         {{keys::stagenum, 3}, {keys::level, 7}, {keys::exp, 12}, {keys::alignment, 2}}},
        {"setNiboshiMeal",
         [](RoomSave& s) { s.setNiboshiMeal(8, 2); },
         {{keys::henshinpow, 8}, {keys::amariNiboshi, 2}}},
        {"setTimeAwayCredit",
         [](RoomSave& s) { s.setTimeAwayCredit(140, 1700000000); },
         {{keys::niboshi, 140}, {keys::saveTime, 1700000000}}},
        // The first start is done only with its stock: never a first start
        // on record and no niboshi.
        {"setFirstBooted", [](RoomSave& s) { s.setFirstBooted(100); }, {{keys::firstBoot, 1}, {keys::niboshi, 100}}},
        {"setNiboshiPutOut",
         [](RoomSave& s) { s.setNiboshiPutOut(99, 1); },
         {{keys::niboshi, 99}, {keys::amariNiboshi, 1}}},
        // The floor's can and the step that takes it from the wallet.
        {"setNekokanPutOut",
         [](RoomSave& s) { s.setNekokanPutOut({30, 29}); },
         {{keys::amariNekokan, 1}, {keys::nekokanFrom, 30}, {keys::nekokanTo, 29}}},
        {"setNekokanMeal", [](RoomSave& s) { s.setNekokanMeal(15); }, {{keys::henshinpow, 15}, {keys::amariNekokan, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_.reset();
        std::filesystem::remove(dir_ / kFile);
        RoomSave s = save();
        c.call(s);
        EXPECT_EQ(store().flushWrites(), 1);
        EXPECT_EQ(onDisk().entries(), c.onDisk);
    }
}

// A floor that held nothing gets no entry: a save that never had one
// stays as it was.
TEST_F(RoomSaveTest, HandingFoodBackEmptiesOnlyTheFloorsThatHeldFood) {
    struct Case {
        bool niboshiOnFloor, nekokanOnFloor;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "niboshi " << c.niboshiOnFloor << " nekokan " << c.nekokanOnFloor);
        store_.reset();
        std::filesystem::remove(dir_ / kFile);
        std::optional<NekokanStep> back;
        if (c.nekokanOnFloor) back = NekokanStep{6, 7};
        save().setFoodHandedBack(103, c.niboshiOnFloor, back);
        engine::SettingsStore disk = onDisk();
        EXPECT_EQ(disk.getInteger(keys::niboshi), 103);
        EXPECT_EQ(disk.entries().count(keys::amariNiboshi), c.niboshiOnFloor ? 1u : 0u);
        EXPECT_EQ(disk.entries().count(keys::amariNekokan), c.nekokanOnFloor ? 1u : 0u);
        // The can's way back is on record before the wallet takes it.
        const auto step = RoomSave(disk).nekokanStep();
        EXPECT_EQ(step.has_value(), c.nekokanOnFloor);
        if (step) {
            EXPECT_EQ(step->to, 7);
        }
        EXPECT_EQ(disk.entries().size(), 1u + c.niboshiOnFloor + 3u * c.nekokanOnFloor);
    }
}

// A step is erased once the wallet has changed, and a record with only one
// half of a step (a hand edit) is no step.
TEST_F(RoomSaveTest, ACanStepIsReadWholeAndErasedWhenDone) {
    writeFile("{\"nekokanFrom\": 4, \"nekokanTo\": 3, \"amariNekokan\": 1}");
    ASSERT_TRUE(save().nekokanStep());
    EXPECT_EQ(save().nekokanStep()->from, 4);
    save().setNekokanStepDone();
    engine::SettingsStore disk = onDisk();
    EXPECT_FALSE(RoomSave(disk).nekokanStep());
    EXPECT_EQ(disk.entries(), (std::map<std::string, std::int64_t>{{keys::amariNekokan, 1}}));

    store_.reset();
    writeFile("{\"nekokanTo\": 3}");
    EXPECT_FALSE(save().nekokanStep());
}

TEST_F(RoomSaveTest, EveryTrickCountIsReadBackIntoItsOwnRow) {
    RoomSave s = save();
    for (const TrickInfo& trick : tables::trickCatalogue)
        s.writeTrickCount(trick, static_cast<int>(trickIndex(trick)) + 1);
    s.flush();
    engine::SettingsStore disk = onDisk();
    SavedFields loaded;
    RoomSave(disk).load(loaded);
    for (const TrickInfo& trick : tables::trickCatalogue)
        EXPECT_EQ(loaded.trickCounts[trickIndex(trick)], static_cast<int>(trickIndex(trick)) + 1) << trick.countKey;
}

TEST_F(RoomSaveTest, LoadKeepsAHandEditedFileWithinWhatThePlayCanReach) {
    writeFile(R"({"firstBoot": 1, "stagenum": 2, "level": -4, "exp": "lots", "henshinpow": 12,
                 "amariNiboshi": -3, "amariNekokan": 7, "medalall": 1, "zukanall": 1, "alignment": 2,
                 "nSushi": -9, "nMaru": 99999999999, "nNawa": 4, "NIBOSHI": 250, "saveTime": 5000000000})");
    SavedFields l;
    save().load(l);
    const auto count = [&l](const char* key) { return l.trickCounts[trickIndex(*findTrickByKey(key))]; };
    EXPECT_EQ(l.firstBoot, 1);
    EXPECT_EQ(l.stageNum, 2);
    EXPECT_EQ(l.level, -4);  // not clamped: only the floors and the counts are
    EXPECT_EQ(l.exp, 0);     // not a number: as if missing
    EXPECT_EQ(l.henshinPow, 12);
    EXPECT_EQ(l.amariNiboshi, 0);
    EXPECT_EQ(l.amariNekokan, 1);
    EXPECT_EQ(l.medalAll, 1);
    EXPECT_EQ(l.zukanAll, 1);
    EXPECT_EQ(l.alignment, 2);
    EXPECT_EQ(count("nSushi"), 0);
    EXPECT_EQ(count("nMaru"), std::numeric_limits<int>::max());
    EXPECT_EQ(count("nNawa"), 4);
    EXPECT_EQ(count("nRai"), 0);  // missing
    EXPECT_EQ(l.niboshiNum, 250);
    EXPECT_EQ(save().saveTime(), 5000000000LL);

    writeFile(R"({"amariNekokan": -2})");
    store_.reset();
    save().load(l);
    EXPECT_EQ(l.amariNekokan, 0);
}

}  // namespace
