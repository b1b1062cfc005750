// Each broken rule must be named, and each legal step of play must pass:
// one table of steps from a room in plain play.
#include "app/soak_invariants.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using Kind = SoakStep::Kind;
using Edit = std::function<void(SoakSnapshot&)>;

// The numbers leave space for the cases to move in. The stock of 50 is below the cap of 100 at
// this level, and the clock is 100 s past the last saved time, which is worth 5 niboshi when a
// room is built.
SoakSnapshot roomInPlay() {
    SoakSnapshot s;
    s.store = {{"firstBoot", 1}, {"NIBOSHI", 50}, {"amariNiboshi", 0}, {"amariNekokan", 0},
               {"level", 1},     {"stagenum", 1}, {"nMaru", 5},        {"saveTime", 1000}};
    s.wallet = 30;
    s.now = 1100;
    s.inRoom = true;
    s.roomLife = 1;
    s.roomNodes = 25;
    s.stageNum = 1;
    return s;
}

// Outside the room no nodes are counted, but roomLife stays at 1, so a case that enters a new room
// sets it to 2.
SoakSnapshot inStore() {
    SoakSnapshot s = roomInPlay();
    s.inRoom = false;
    s.roomLife = 1;
    s.roomNodes = 0;
    return s;
}

// The step's result is written as an edit of the state before it, so whatever the edit leaves
// alone is claimed not to have changed. The state before is a function, which lets a case adjust
// its starting point.
struct Case {
    const char* name;
    std::function<SoakSnapshot()> before;
    SoakStep step;
    Edit after;
    const char* broken;  // part of the message; nullptr: the step is legal
};

// One niboshi goes from the stock to the floor: stock 50 to 49, and the stored floor record, the
// count lying there and the room's own tally each from 0 to 1. All four have to agree, and some of
// the faults below upset just one of them.
void putOutOne(SoakSnapshot& s) {
    s.store["NIBOSHI"] -= 1;
    s.store["amariNiboshi"] += 1;
    s.niboshiLying += 1;
    s.roomPutOut += 1;
}

// The record, the floor and the room's tally agree on one niboshi that is out and not yet eaten.
SoakSnapshot withOneLying() {
    SoakSnapshot s = roomInPlay();
    s.store["amariNiboshi"] = 1;
    s.niboshiLying = 1;
    s.roomPutOut = 1;
    return s;
}

// clang-format off
const Case cases[] = {
    // Legal play.
    {"tap puts out one niboshi", roomInPlay, {Kind::Touch}, putOutOne, nullptr},
    {"the cat eats it", withOneLying, {Kind::Frames, 1.0},
     [](SoakSnapshot& s) { s.store["amariNiboshi"] = 0; s.niboshiLying = 0; s.roomEaten = 1; }, nullptr},
    {"tick credit after 9 s", roomInPlay, {Kind::Frames, 9.2}, [](SoakSnapshot& s) { s.store["NIBOSHI"] = 51; }, nullptr},
    {"200 s away credit 10", roomInPlay, {Kind::Foreground},
     [](SoakSnapshot& s) { s.now += 200; s.store["NIBOSHI"] = 60; }, nullptr},
    {"away credit stops at the cap", [] { auto s = roomInPlay(); s.store["NIBOSHI"] = 95; return s; }, {Kind::Foreground},
     [](SoakSnapshot& s) { s.now += 200; s.store["NIBOSHI"] = 100; }, nullptr},
    {"level-up brings ten cans", roomInPlay, {Kind::Touch},
     [](SoakSnapshot& s) { s.store["level"] = 2; s.wallet = 40; }, nullptr},
    {"the twentieth trick brings a medal's ten cans", [] { auto s = roomInPlay(); s.store["nMaru"] = 19; return s; },
     {Kind::Frames, 5}, [](SoakSnapshot& s) { s.store["nMaru"] = 20; s.wallet = 40; }, nullptr},
    {"a can put out costs one", roomInPlay, {Kind::Touch},
     [](SoakSnapshot& s) { s.store["amariNekokan"] = 1; s.nekokanLying = 1; s.wallet = 29; }, nullptr},
    {"yes to the invitation gives five", roomInPlay, {Kind::Touch, 0, 0, 1}, [](SoakSnapshot& s) { s.wallet = 35; }, nullptr},
    {"a sandbox purchase", inStore, {Kind::Touch, 0, 10, 0}, [](SoakSnapshot& s) { s.wallet = 40; }, nullptr},
    {"a new room hands back food and a can",
     [] { auto s = inStore(); s.store["amariNiboshi"] = 3; s.store["amariNekokan"] = 1; return s; }, {Kind::Touch},
     [](SoakSnapshot& s) {
         // The floor records must go to zero in the same step that returns the food, or the next
         // room would hand it back again.
         s.store["amariNiboshi"] = 0;
         s.store["amariNekokan"] = 0;
         s.store["saveTime"] = 1100;
         // The stock of 50 gets the 3 from the floor, and 100 s at one niboshi per 20 s add 5,
         // which makes 58.
         s.store["NIBOSHI"] = 53 + 5;   // 100 s since the last saved time
         // The can that lay on the floor returns to the wallet: 30 + 1.
         s.wallet = 31;
     },
     nullptr},

    {"a room built in the same second cuts the stock to the cap",
     [] { auto s = inStore(); s.store["NIBOSHI"] = 301; return s; }, {Kind::Touch},
     [](SoakSnapshot& s) { s.store["NIBOSHI"] = 300; }, nullptr},
    {"the first start", [] { SoakSnapshot s; s.now = 5000; return s; }, {Kind::Touch},
     [](SoakSnapshot& s) { s.store = {{"firstBoot", 1}, {"NIBOSHI", 100}}; s.wallet = 30; }, nullptr},

    // Faults.
    {"a short first start", [] { SoakSnapshot s; s.now = 5000; return s; }, {Kind::Touch},
     [](SoakSnapshot& s) { s.store = {{"firstBoot", 1}, {"NIBOSHI", 90}}; s.wallet = 30; }, "the first start left 90"},
    {"a tap puts out food for free", roomInPlay, {Kind::Touch},
     [](SoakSnapshot& s) { putOutOne(s); s.store["NIBOSHI"] += 1; }, "moved the stock"},
    {"the stock drops with no food", roomInPlay, {Kind::Frames, 1}, [](SoakSnapshot& s) { s.store["NIBOSHI"] = 49; }, "vanished"},
    {"food appears without a tap", roomInPlay, {Kind::Frames, 1},
     [](SoakSnapshot& s) { s.store["amariNiboshi"] = 1; s.niboshiLying = 1; }, "without a tap"},
    {"the floor record misses a niboshi", roomInPlay, {Kind::Touch},
     [](SoakSnapshot& s) { putOutOne(s); s.store["amariNiboshi"] = 0; }, "\"amariNiboshi\" is 0 but 1"},
    {"the room miscounts what was eaten", withOneLying, {Kind::Frames, 1},
     [](SoakSnapshot& s) { s.store["amariNiboshi"] = 0; s.niboshiLying = 0; }, "niboshi eaten"},
    {"a trick counter goes down", roomInPlay, {Kind::Frames, 1}, [](SoakSnapshot& s) { s.store["nMaru"] = 4; }, "\"nMaru\" went down"},
    {"the level goes down", roomInPlay, {Kind::Frames, 1}, [](SoakSnapshot& s) { s.store["level"] = 0; s.wallet = 20; }, "\"level\" went down"},
    {"a stage past 5", roomInPlay, {Kind::Frames, 1}, [](SoakSnapshot& s) { s.store["stagenum"] = 6; }, "\"stagenum\" is 6"},
    {"a can from nowhere", roomInPlay, {Kind::Frames, 1}, [](SoakSnapshot& s) { s.wallet = 31; }, "the wallet is 31"},
    {"a level-up without its cans", roomInPlay, {Kind::Touch}, [](SoakSnapshot& s) { s.store["level"] = 2; }, "the rules give 40"},
    {"the room leaks nodes", roomInPlay, {Kind::Frames, 1}, [](SoakSnapshot& s) { s.roomNodes = 200; }, "a leak"},
    {"time away credited twice", roomInPlay, {Kind::Foreground},
     [](SoakSnapshot& s) { s.now += 200; s.store["NIBOSHI"] = 70; }, "coming back"},
    {"ticks credit too fast", roomInPlay, {Kind::Frames, 1}, [](SoakSnapshot& s) { s.store["NIBOSHI"] = 55; }, "rose by 5"},
    {"food on the floor lost at a restart", withOneLying, {Kind::Restart},
     [](SoakSnapshot& s) { s.inRoom = false; s.niboshiLying = 0; s.store["amariNiboshi"] = 0; }, "kept across a restart"},
    {"a new room forgets to clear what it handed back",
     [] { auto s = inStore(); s.store["amariNiboshi"] = 3; return s; }, {Kind::Frames, 0.5},
     [](SoakSnapshot& s) { s.inRoom = true; s.roomLife = 2; s.store["saveTime"] = 1100; s.store["NIBOSHI"] = 53; s.store["amariNiboshi"] = 3; },
     "\"amariNiboshi\" is 3 but 0"},
    {"a stock cut below any cap outside the room", [] { auto s = inStore(); s.store["NIBOSHI"] = 301; return s; },
     {Kind::Touch}, [](SoakSnapshot& s) { s.store["NIBOSHI"] = 299; }, "vanished"},
    {"a negative stock", roomInPlay, {Kind::Foreground}, [](SoakSnapshot& s) { s.store["NIBOSHI"] = -1; }, "negative"},
};
// clang-format on

TEST(SoakInvariants, EachStepOfTheTable) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rules keep a running ledger, so each case needs its own; otherwise a fault in one
        // would spill into the next.
        SoakInvariants rules;
        const SoakSnapshot before = c.before();
        rules.start(before);
        // The edit works on a copy, because the rules judge the step by comparing it with the
        // state they were started on.
        SoakSnapshot after = before;
        c.after(after);
        // The result is empty for a legal step and otherwise holds the message that names the
        // broken rule.
        const auto broken = rules.step(c.step, after);
        if (!c.broken) {
            EXPECT_FALSE(broken) << *broken;
        } else {
            // Stops here if no rule was broken, since the next line dereferences the result.
            ASSERT_TRUE(broken);
            EXPECT_NE(broken->find(c.broken), std::string::npos) << *broken;
        }
    }
}

// The same snapshot is edited from step to step, so this checks that the rules move their point of
// comparison along and add up the totals over several steps.
TEST(SoakInvariants, LedgerFollowsAMeal) {
    SoakInvariants rules;
    SoakSnapshot s = roomInPlay();
    rules.start(s);
    putOutOne(s);
    ASSERT_FALSE(rules.step({Kind::Touch}, s));
    putOutOne(s);
    ASSERT_FALSE(rules.step({Kind::Touch}, s));
    // Of the two put out, one is eaten and one still lies there. The stock stays at 48, because
    // eating takes from the floor and not from the stock.
    s.store["amariNiboshi"] = 1;
    s.niboshiLying = 1;
    s.roomEaten = 1;
    // The counter goes from 5 to 6, which must count as one transformation and put its name among
    // the tricks seen.
    s.store["nMaru"] = 6;  // it transformed
    ASSERT_FALSE(rules.step({Kind::Frames, 2}, s));
    EXPECT_EQ(rules.putOut(), 2);
    EXPECT_EQ(rules.eaten(), 1);
    EXPECT_EQ(rules.transformations(), 1);
    EXPECT_EQ(rules.tricksSeen().count("nMaru"), 1u);
    // No credit came during these steps, so the total is the opening stock: 48 left, 1 lying and 1
    // eaten make 50.
    EXPECT_EQ(rules.credited(), 50);
}

TEST(SoakInvariants, RestartKeepsWhatWasFlushed) {
    SoakInvariants rules;
    const SoakSnapshot s = roomInPlay();
    rules.start(s);
    // Stands for what is on disk, while s.store is what the game holds in memory.
    const std::map<std::string, std::int64_t> flushed = s.store;

    EXPECT_FALSE(rules.beforeRestart(s.store, flushed));
    auto unflushed = s.store;
    // A key that is in memory but not on disk would be lost by a restart, and the message has to
    // name it.
    unflushed["exp"] = 7;
    const auto notOnDisk = rules.beforeRestart(unflushed, flushed);
    ASSERT_TRUE(notOnDisk);
    EXPECT_NE(notOnDisk->find("\"exp\""), std::string::npos);

    SoakSnapshot title = s;
    // After a restart the game is not in the room yet, and that alone must not count as a loss.
    title.inRoom = false;
    EXPECT_FALSE(rules.afterRestart(flushed, 30, title));
    // Each bad restart starts from the good one and differs in one thing: a missing key, a changed
    // value and, last, a wallet of 30 where 31 was flushed.
    SoakSnapshot lost = title;
    lost.store.erase("nMaru");
    EXPECT_TRUE(rules.afterRestart(flushed, 30, lost));
    SoakSnapshot changed = title;
    changed.store["level"] = 0;
    EXPECT_TRUE(rules.afterRestart(flushed, 30, changed));
    EXPECT_TRUE(rules.afterRestart(flushed, 31, title));
}

}  // namespace
