/*
 * Pins the values of the room's data tables together with the functions that look them up. Most of
 * these functions take a draw r from 0 to 1 and walk a list of bounds, so the tests probe a bound
 * itself and the nearest float beside it, or sweep a grid of draws to measure how wide each band
 * is. Trick numbers, diary numbers and table indexes are three different things here, and the
 * catalogue tests fix how they relate. The last group loads the asset manifest once and checks
 * that pictures named by the tables are in it with fitting sizes. A deliberate change to a table
 * needs the matching change to the expected values here.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/bands.h"
#include "game/design_point.h"
#include "game/hiding_layouts.h"
#include "room/data/banners.h"
#include "room/data/diary_entries.h"
#include "room/data/idle_tables.h"
#include "room/data/lottery_bands.h"
#include "room/data/share_texts.h"
#include "room/data/tips.h"
#include "room/data/trick_catalogue.h"
#include "room/data/trick_placements.h"
#include "room/tags.h"

namespace {

// The next float up, so a test can step just past a bound with no value in between. It stays in
// float because a double step would be rounded away when passed as a float draw. Holds for r below
// 2.
float above(float r) { return std::nextafter(r, 2.0f); }

// The next float down, for bounds that leave out their own value.
float below(float r) { return std::nextafter(r, -1.0f); }

// Midpoints of a fine grid: no point lies on a bound written with two
// decimals, so counting draws per value measures each band's width exactly.
template <class Pick>
std::map<int, int> countOverGrid(int steps, Pick pick) {
    std::map<int, int> counts;
    for (int k = 0; k < steps; ++k) {
        // The half step keeps draws off the bounds. With 100000 steps and a bound at 0.03, k =
        // 2999 gives 0.029995 and k = 3000 gives 0.030005, so exactly 3000 draws fall below it.
        const float r = static_cast<float>((k + 0.5) / steps);
        // A value enters the map only when it is drawn, so the map's size is the number of
        // distinct results.
        ++counts[pick(r)];
    }
    return counts;
}

// ---------------------------------------------------------------- walker

TEST(BandWalker, InclusiveAndExclusiveBoundsAndTheTopDraw) {
    // The second band has the same bound as the first but includes it, so it catches the single
    // draw 0.2f and nothing else. The last band leaves out 0.9f, yet still answers for 0.9f, 1.0f
    // and 1.5f: a draw past every bound falls to the last band.
    const Band bands[] = {{0.2f, false, 10}, {0.2f, true, 11}, {0.5f, true, 12}, {0.9f, false, 13}};
    struct Case {
        float r;
        int value;
    };
    const Case cases[] = {
        {0.0f, 10},        {below(0.2f), 10}, {0.2f, 11}, {above(0.2f), 12}, {0.5f, 12},
        {above(0.5f), 13}, {below(0.9f), 13}, {0.9f, 13}, {1.0f, 13},        {1.5f, 13},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pickBand(c.r, bands), c.value) << "r = " << c.r;
    }
}

TEST(BandWalker, ComparesInSinglePrecision) {
    // 0.2f is slightly above 0.2: a double comparison would send it on.
    const Band bands[] = {{0.2f, true, 1}, {1.0f, true, 2}};
    // Guards the premise: if 0.2f were not above 0.2, the next line would pass under a double
    // comparison too.
    EXPECT_GT(static_cast<double>(0.2f), 0.2);
    EXPECT_EQ(pickBand(0.2f, bands), 1);
    EXPECT_EQ(pickBand(above(0.2f), bands), 2);
}

// ---------------------------------------------------------------- catalogue

TEST(TrickCatalogue, NumbersKeysMethodsAndExperience) {
    std::set<int> numbers;
    for (const TrickInfo& trick : tables::trickCatalogue) {
        // insert reports false in second when the number is already there, which is how a
        // duplicate shows up.
        EXPECT_TRUE(numbers.insert(trick.number).second) << trick.number;
        // Compares addresses: the lookup has to return the catalogue's own entry, not an equal
        // copy.
        EXPECT_EQ(findTrick(trick.number), &trick);
        // Every method is its count member with "cat" in place of "n".
        EXPECT_EQ(std::string(trick.method), "cat" + std::string(trick.countKey).substr(1)) << trick.number;
        // These four tricks give 20 experience, the others 10. They are trick numbers, not diary
        // numbers.
        const bool bonus = trick.number == 4 || trick.number == 16 || trick.number == 21 || trick.number == 27;
        EXPECT_EQ(trick.exp, bonus ? 20 : 10) << trick.number;
    }
    // Together with the next checks this settles the whole set: 28 different numbers from 1 to 29,
    // with 2 absent, can only be 1 and 3 to 29.
    EXPECT_EQ(numbers.size(), 28u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 29);
    // The gap at 2 must answer null just like numbers outside the range, so callers have to be
    // ready for null even between 1 and 29.
    for (int missing : {-1, 0, 2, 30}) {
        EXPECT_EQ(findTrick(missing), nullptr) << missing;
    }
    // These names differ in the case of their first letter, and the comparison is exact.
    EXPECT_STREQ(findTrick(9)->animation, "catWhiteTabe");
    EXPECT_STREQ(findTrick(15)->animation, "CatWhiteLetter2");
}

TEST(TrickCatalogue, EveryCountKeyOnceInDiaryOrder) {
    std::set<std::string> catalogueKeys;
    for (const TrickInfo& trick : tables::trickCatalogue) {
        // The count key identifies a trick in findTrickByKey, so two tricks with one key would
        // make the second unreachable.
        EXPECT_TRUE(catalogueKeys.insert(trick.countKey).second) << trick.countKey;
        EXPECT_EQ(findTrickByKey(trick.countKey), &trick);
    }
    EXPECT_EQ(findTrickByKey("nNothing"), nullptr);
    // Pins both ends of the table, since its order carries meaning: the diary numbers its entries
    // by position.
    EXPECT_STREQ(tables::trickCatalogue[0].countKey, "nTsukare2");
    EXPECT_STREQ(tables::trickCatalogue[27].countKey, "nRai");
}

// ---------------------------------------------------------------- lottery

struct LotteryCase {
    int stage;
    // Matters for stage 5 only; the other stages are listed once, with 0.
    int alignment;
    std::vector<std::pair<float, int>> bands;  // bound -> trick, as the design lists them
};

// Expected bands of stage 5 for personality a, each bound being the highest draw that still gives
// its trick. Three rows depend on a: those ending at 0.43, 0.45 and 0.47. A draw of 0.40 lies
// between 0.33 and 0.43, so it gives 12 for a = 2 and 11 otherwise. Neighbouring rows may name the
// same trick, as the 0.33 and 0.43 rows do for a = 0; the edge between them then expects the same
// trick on both sides.
std::vector<std::pair<float, int>> stage5Bands(int a) {
    return {
        {0.03f, 1},
        {0.06f, 3},
        {0.12f, 4},
        {0.16f, 5},
        {0.18f, 6},
        {0.19f, 7},
        {0.23f, 8},
        {0.25f, 9},
        {0.28f, 10},
        {0.33f, 11},
        {0.43f, a == 2 ? 12 : 11},
        {0.44f, 13},
        {0.45f, a != 0 ? 1 : 14},
        {0.47f, a == 1 ? 15 : 20},
        {0.49f, 16},
        {0.51f, 17},
        {0.55f, 18},
        {0.58f, 19},
        {0.63f, 20},
        {0.65f, 21},
        {0.67f, 22},
        {0.71f, 23},
        {0.79f, 24},
        {0.80f, 24},  // the hole, filled with the band before it
        {0.95f, 25},
        {0.97f, 26},
        {0.98f, 27},
        {0.99f, 28},
        {1.0f, 29},
    };
}

// Stages 0 to 4 have one list each and stage 5 has one per personality, eight cases in all. A
// trick may own more than one band: in stage 4, trick 21 holds the draws up to 0.65 and again
// those up to 0.74.
std::vector<LotteryCase> lotteryCases() {
    std::vector<LotteryCase> cases = {
        {0, 0, {{0.16f, 1}, {0.40f, 3}, {0.46f, 6}, {0.60f, 20}, {0.80f, 23}, {1.0f, 21}}},
        {1, 0, {{0.14f, 9}, {0.30f, 13}, {0.37f, 14}, {0.42f, 15}, {0.60f, 18}, {0.80f, 22}, {1.0f, 4}}},
        {2, 0, {{0.20f, 17}, {0.26f, 7}, {0.50f, 19}, {0.60f, 10}, {0.72f, 5}, {1.0f, 24}}},
        {3, 0, {{0.20f, 16}, {0.40f, 8}, {0.44f, 26}, {0.60f, 11}, {0.75f, 25}, {0.97f, 29}, {1.0f, 27}}},
        {4, 0, {{0.03f, 1},  {0.12f, 3},  {0.15f, 4},  {0.18f, 5},  {0.20f, 6},  {0.25f, 7},  {0.27f, 8},
                {0.30f, 9},  {0.37f, 11}, {0.38f, 12}, {0.42f, 13}, {0.45f, 14}, {0.46f, 15}, {0.49f, 16},
                {0.51f, 17}, {0.55f, 18}, {0.58f, 19}, {0.63f, 20}, {0.65f, 21}, {0.67f, 22}, {0.71f, 23},
                {0.74f, 21}, {0.81f, 25}, {0.83f, 26}, {0.85f, 27}, {0.88f, 28}, {1.0f, 29}}},
    };
    for (int a = 0; a < 3; ++a) {
        cases.push_back({5, a, stage5Bands(a)});
    }
    return cases;
}

// A bound belongs to the band it closes, and the very next float belongs to the following band. In
// stage 0, 0.16f still gives trick 1 and the float after it gives trick 3.
TEST(Lottery, EveryBandEdgeOfEveryStage) {
    for (const LotteryCase& c : lotteryCases()) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " alignment " + std::to_string(c.alignment));
        EXPECT_EQ(lotteryTrick(c.stage, c.alignment, 0.0f), c.bands.front().second);
        for (std::size_t i = 0; i < c.bands.size(); ++i) {
            const auto [bound, trick] = c.bands[i];
            EXPECT_EQ(lotteryTrick(c.stage, c.alignment, bound), trick) << "at " << bound;
            // The last band has no successor, so there is nothing to expect above its bound.
            if (i + 1 < c.bands.size()) {
                EXPECT_EQ(lotteryTrick(c.stage, c.alignment, above(bound)), c.bands[i + 1].second)
                    << "just above " << bound;
            }
        }
        EXPECT_EQ(lotteryTrick(c.stage, c.alignment, 1.0f), c.bands.back().second);
    }
}

// Checks the tables themselves rather than the draws, so a bad row is reported by table even if no
// tested draw lands on it.
TEST(Lottery, EveryBandNamesACatalogueTrick) {
    auto check = [](std::span<const Band> bands, const char* name) {
        // Starting from 0 with a strict comparison means the first band cannot be empty either,
        // and a repeated bound fails as well.
        float previous = 0.0f;
        for (const Band& band : bands) {
            EXPECT_NE(findTrick(band.value), nullptr) << name << " gives " << band.value;
            EXPECT_GT(band.bound, previous) << name << " bounds must rise";
            EXPECT_TRUE(band.inclusive) << name;
            previous = band.bound;
        }
        // With rising inclusive bounds that end at exactly 1, any draw from 0 to 1 lands in a
        // band.
        EXPECT_EQ(bands.back().bound, 1.0f) << name;
    };
    for (int stage = 0; stage < 5; ++stage) {
        check(tables::lotteryStages[stage], "stage 0..4");
    }
    for (const auto& table : tables::lotteryStage5) {
        check(table, "stage 5");
    }
}

// Chances per stage in percent, from the catalogue's own table.
struct Chance {
    int trick;
    // Indexed by stage number, 0 to 4.
    int stage[5];
    // The share that does not depend on personality; stage5Chance adds the rest.
    int stage5;
};

// Written separately from the bands, so that a slip in one is caught by the other. The stage 5
// column adds up to 86 only, because 14 percent is handed out by stage5Chance.
constexpr Chance chances[] = {
    {1, {16, 0, 0, 0, 3}, 3},  {3, {24, 0, 0, 0, 9}, 3},  {4, {0, 20, 0, 0, 3}, 6},  {5, {0, 0, 12, 0, 3}, 4},
    {6, {6, 0, 0, 0, 2}, 2},   {7, {0, 0, 6, 0, 5}, 1},   {8, {0, 0, 0, 20, 2}, 4},  {9, {0, 14, 0, 0, 3}, 2},
    {10, {0, 0, 10, 0, 0}, 3}, {11, {0, 0, 0, 16, 7}, 5}, {12, {0, 0, 0, 0, 1}, 0},  {13, {0, 16, 0, 0, 4}, 1},
    {14, {0, 7, 0, 0, 3}, 0},  {15, {0, 5, 0, 0, 1}, 0},  {16, {0, 0, 0, 20, 3}, 2}, {17, {0, 0, 20, 0, 2}, 2},
    {18, {0, 18, 0, 0, 4}, 4}, {19, {0, 0, 24, 0, 3}, 3}, {20, {14, 0, 0, 0, 5}, 5}, {21, {20, 0, 0, 0, 5}, 2},
    {22, {0, 20, 0, 0, 2}, 2}, {23, {20, 0, 0, 0, 4}, 4}, {24, {0, 0, 28, 0, 0}, 8}, {25, {0, 0, 0, 15, 7}, 15},
    {26, {0, 0, 0, 4, 2}, 2},  {27, {0, 0, 0, 3, 2}, 1},  {28, {0, 0, 0, 0, 3}, 1},  {29, {0, 0, 0, 22, 12}, 1},
};

// Adds the bands that change owner with personality a, and the filled hole, to the base share. The
// additions come to 14 for each personality. For a = 0 they are 10 for trick 11, 1 for trick 14, 2
// for trick 20 and 1 for trick 24; for a = 2 they are 1 for trick 1, 10 for trick 12, 2 for trick
// 20 and 1 for trick 24. With the base of 86 that makes 100.
int stage5Chance(const Chance& c, int a) {
    int percent = c.stage5;
    switch (c.trick) {
    case 1: percent += a != 0 ? 1 : 0; break;
    // The ten percent between 0.33 and 0.43 goes to trick 11, or to trick 12 when a is 2, so this
    // case and the next must stay opposites.
    case 11: percent += a != 2 ? 10 : 0; break;
    case 12: percent += a == 2 ? 10 : 0; break;
    case 14: percent += a == 0 ? 1 : 0; break;
    case 15: percent += a == 1 ? 2 : 0; break;
    case 20: percent += a != 1 ? 2 : 0; break;
    case 24: percent += 1; break;  // the hole between 0.79 and 0.80
    default: break;
    }
    return percent;
}

TEST(Lottery, BandWidthsMatchTheChanceTable) {
    constexpr int steps = 100000;
    // One percent equals 1000 draws, so the counts can be compared exactly, without a tolerance.
    // Trick 27 in stage 3 owns 0.97 to 1.0 and must be drawn 3000 times.
    constexpr int perPercent = steps / 100;
    for (int stage = 0; stage < 6; ++stage) {
        // Personality is varied for stage 5 alone; the other stages run once with 0.
        for (int a = 0; a < (stage == 5 ? 3 : 1); ++a) {
            SCOPED_TRACE("stage " + std::to_string(stage) + " alignment " + std::to_string(a));
            const auto counts = countOverGrid(steps, [&](float r) { return lotteryTrick(stage, a, r); });
            int total = 0;
            for (const Chance& c : chances) {
                const int percent = stage == 5 ? stage5Chance(c, a) : c.stage[stage];
                const auto it = counts.find(c.trick);
                // A trick that is never drawn has no entry in the map, which has to count as zero.
                EXPECT_EQ(it == counts.end() ? 0 : it->second, percent * perPercent) << "trick " << c.trick;
                total += percent;
            }
            // Checks the expected numbers themselves: a column of the chance table that misses 100
            // is wrong whatever the draws say.
            EXPECT_EQ(total, 100);
            // The loop above looks only at tricks that the chance table lists. Comparing the
            // number of distinct results also catches a draw that gives some trick outside it.
            EXPECT_EQ(counts.size(), static_cast<std::size_t>(
                                         std::count_if(std::begin(chances), std::end(chances), [&](const Chance& c) {
                                             return (stage == 5 ? stage5Chance(c, a) : c.stage[stage]) > 0;
                                         })));
        }
    }
}

TEST(Lottery, PersonalityChangesOnlyThreeStage5Bands) {
    struct Case {
        float r;
        // The expected tricks for alignments 0, 1 and 2, in that order.
        int neko, nonbiri, human;
    };
    // The first three draws sit inside the bands that depend on personality, ending at 0.43, 0.45
    // and 0.47. The other three are controls from bands where the personalities agree.
    const Case cases[] = {
        {0.40f, 11, 11, 12}, {0.445f, 14, 1, 1},  {0.46f, 20, 15, 20},
        {0.30f, 11, 11, 11}, {0.60f, 20, 20, 20}, {0.90f, 25, 25, 25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lotteryTrick(5, 0, c.r), c.neko) << c.r;
        EXPECT_EQ(lotteryTrick(5, 1, c.r), c.nonbiri) << c.r;
        EXPECT_EQ(lotteryTrick(5, 2, c.r), c.human) << c.r;
    }
    for (int stage = 0; stage < 5; ++stage) {
        // 0.44 and 0.46 sit at or near the stage 5 bands that vary, so a stage that used the stage
        // 5 rules by mistake would be likely to differ here.
        for (float r : {0.1f, 0.44f, 0.46f, 0.9f}) {
            EXPECT_EQ(lotteryTrick(stage, 0, r), lotteryTrick(stage, 2, r)) << stage << " " << r;
        }
    }
}

TEST(Lottery, Stage5HoleGivesTrick24) {
    for (int a = 0; a < 3; ++a) {
        // The three draws are the first float after 0.79, a point inside the hole, and its closing
        // bound, which still belongs to 24.
        for (float r : {above(0.79f), 0.795f, 0.80f}) {
            EXPECT_EQ(lotteryTrick(5, a, r), 24) << "alignment " << a << " r " << r;
        }
        // Trick 25 starts directly after 0.80, so the hole is filled from below and takes nothing
        // from the band above.
        EXPECT_EQ(lotteryTrick(5, a, above(0.80f)), 25);
    }
}

TEST(Lottery, OutOfRangeStageAndAlignmentStillDrawCatalogueTricks) {
    struct Case {
        int stage;
        int alignment;
        int sameAsStage;
        int sameAsAlignment;
    };
    // A stage below 0 plays as 0 and one above 5 plays as 5, while an alignment outside 0 to 2
    // plays as 0. So {7, 9} must match stage 5 with alignment 0.
    const Case cases[] = {
        {-1, 0, 0, 0}, {-100, 2, 0, 2}, {6, 1, 5, 1}, {42, 2, 5, 2}, {5, 3, 5, 0}, {5, -1, 5, 0}, {7, 9, 5, 0},
    };
    for (const Case& c : cases) {
        for (int k = 0; k <= 100; ++k) {
            // Steps of one hundredth, chosen because the bounds have two decimals: the draws land
            // on or right beside them, where a wrong table would show.
            const float r = k / 100.0f;
            const int trick = lotteryTrick(c.stage, c.alignment, r);
            // Both sides call the same function, so this proves only that the two inputs are
            // treated alike. That the in-range answers are right is shown by the band tests above.
            EXPECT_EQ(trick, lotteryTrick(c.sameAsStage, c.sameAsAlignment, r))
                << "stage " << c.stage << " alignment " << c.alignment << " r " << r;
            EXPECT_NE(findTrick(trick), nullptr);
        }
    }
}

// ---------------------------------------------------------------- idling

TEST(IdleMotion, BoundsOfEveryTable) {
    struct Case {
        int alignment;
        // For alignments 0 and 2 the rows use 19 and 20, the two sides of the power at which
        // another table takes over.
        int power;
        float r;
        const char* animation;
        float scale;
    };
    // Bounds are not all of one sort, which is why many rows sit on a bound or one float away. For
    // alignment 0 at power 19, 0.4f already belongs to catWhiteTaiki5, while 0.5f still does and
    // the next float moves on. The same draw of 0.22 gives catWhiteTaiki at power 19 and
    // catWhiteTaiki6 at power 20. A pose can also have different scales: catWhiteTaiki4 is 1.34
    // for alignment 1 and 1.32 for the others.
    const Case cases[] = {
        {0, 19, below(0.4f), "catWhiteTaiki", 1.25f}, {0, 19, 0.4f, "catWhiteTaiki5", 1.3f},
        {0, 19, 0.5f, "catWhiteTaiki5", 1.3f},        {0, 19, above(0.5f), "catWhiteTaiki3", 1.43f},
        {0, 19, 0.22f, "catWhiteTaiki", 1.25f},       {0, 20, 0.22f, "catWhiteTaiki6", 1.7f},
        {0, 20, below(0.2f), "catWhiteTaiki", 1.25f}, {0, 20, 0.25f, "catWhiteTaiki5", 1.3f},
        {0, 20, 0.3f, "catWhiteTaiki4", 1.32f},       {0, 20, 0.4f, "catWhiteTaiki3b", 1.43f},
        {0, 20, 0.6f, "catWhiteTaiki3", 1.43f},       {0, 20, above(0.6f), "catWhiteTaiki2", 1.25f},
        {1, 0, 0.5f, "catWhiteTaiki", 1.25f},         {1, 0, 0.75f, "catWhiteTaiki3", 1.43f},
        {1, 0, below(0.8f), "catWhiteTaiki2", 1.25f}, {1, 0, 0.8f, "catWhiteTaiki3b", 1.43f},
        {1, 29, 0.1f, "catWhiteTaiki6", 1.7f},        {1, 29, 0.45f, "catWhiteTaiki5", 1.3f},
        {1, 29, 0.5f, "catWhiteTaiki4", 1.34f},       {1, 29, 0.6f, "catWhiteTaiki3b", 1.43f},
        {1, 29, 0.94f, "catWhiteTaiki3", 1.43f},      {1, 29, above(0.94f), "catWhiteTaiki2", 1.25f},
        {2, 19, 0.85f, "catWhiteTaiki", 1.25f},       {2, 19, above(0.85f), "catWhiteTaiki3", 1.43f},
        {2, 20, 0.2f, "catWhiteTaikiNehan", 1.7f},    {2, 20, 0.5f, "catWhiteTaiki5", 1.25f},
        {2, 20, 0.7f, "catWhiteTaiki4", 1.32f},       {2, 20, 0.8f, "catWhiteTaiki3b", 1.43f},
        {2, 20, 0.95f, "catWhiteTaiki3", 1.43f},      {2, 20, 1.0f, "catWhiteTaiki2", 1.25f},
        {3, 19, 0.45f, "catWhiteTaiki5", 1.3f},  // unknown personality plays as 0
        {-1, 20, 0.22f, "catWhiteTaiki6", 1.7f},
    };
    for (const Case& c : cases) {
        const IdlePick pick = idleMotion(c.alignment, c.power, c.r);
        EXPECT_STREQ(pick.animation, c.animation) << c.alignment << "/" << c.power << " r " << c.r;
        EXPECT_FLOAT_EQ(pick.scale, c.scale) << c.alignment << "/" << c.power << " r " << c.r;
    }
}

// Sweeps the draws to show where the two poses must not appear. It would pass if they never came
// up; that they do is shown by rows such as {2, 20, 0.2f} in the test above.
TEST(IdleMotion, NehanAndTaiki6OnlyWhereTheyBelong) {
    for (int a = 0; a < 3; ++a) {
        for (int power : {0, 19, 20, 30}) {
            for (int k = 0; k <= 1000; ++k) {
                // The view outlives the IdlePick it was taken from, so animation has to point at
                // characters that stay alive by themselves.
                const std::string_view animation = idleMotion(a, power, k / 1000.0f).animation;
                if (animation == "catWhiteTaikiNehan") {
                    EXPECT_TRUE(a == 2 && power >= 20) << a << "/" << power;
                }
                if (animation == "catWhiteTaiki6") {
                    EXPECT_TRUE(a != 2 && power >= 20) << a << "/" << power;
                }
            }
        }
    }
}

TEST(TashiPose, BoundsAndLevelGates) {
    struct Case {
        int alignment;
        int level;
        float r;
        const char* animation;
        float scale;
    };
    // Draw and level decide together. For alignment 0, a draw of 0.82 gives catWhiteTashi3 from
    // level 4 on and falls back to catWhiteTashi at level 3; a draw of 0.9 gives catWhiteTashi2
    // from level 2 on and falls back at level 1. The scale goes with the pose that is finally
    // chosen, not with the one the draw alone would have picked.
    const Case cases[] = {
        {0, 1, 0.9f, "catWhiteTashi", 1.3f},          {0, 2, 0.9f, "catWhiteTashi2", 1.2f},
        {0, 2, above(0.85f), "catWhiteTashi2", 1.2f}, {0, 9, 0.85f, "catWhiteTashi3", 1.7f},
        {0, 3, 0.82f, "catWhiteTashi", 1.3f},         {0, 4, 0.82f, "catWhiteTashi3", 1.7f},
        {0, 9, 0.8f, "catWhiteTashi", 1.3f},          {1, 4, 0.45f, "catWhiteTashi3", 1.7f},
        {1, 2, above(0.5f), "catWhiteTashi2", 1.2f},  {1, 4, 0.4f, "catWhiteTashi", 1.3f},
        {2, 4, 0.3f, "catWhiteTashi", 1.3f},          {2, 4, above(0.3f), "catWhiteTashi3", 1.7f},
        {2, 4, 0.7f, "catWhiteTashi3", 1.7f},         {2, 2, above(0.7f), "catWhiteTashi2", 1.2f},
        {7, 4, 0.82f, "catWhiteTashi3", 1.7f},  // unknown personality plays as 0
    };
    for (const Case& c : cases) {
        const IdlePick pick = tashiPose(c.alignment, c.level, c.r);
        EXPECT_STREQ(pick.animation, c.animation) << c.alignment << " level " << c.level << " r " << c.r;
        EXPECT_FLOAT_EQ(pick.scale, c.scale) << c.alignment << " level " << c.level << " r " << c.r;
    }
}

// Levels 0 and 1 must always give the plain pose. Levels 2 and 3 may give catWhiteTashi2 as well,
// so for them only catWhiteTashi3 is ruled out.
TEST(TashiPose, LowLevelsNeverReachTheRarerPoses) {
    for (int a = 0; a < 3; ++a) {
        for (int k = 0; k <= 1000; ++k) {
            const float r = k / 1000.0f;
            EXPECT_STREQ(tashiPose(a, 0, r).animation, "catWhiteTashi");
            EXPECT_STREQ(tashiPose(a, 1, r).animation, "catWhiteTashi");
            EXPECT_STRNE(tashiPose(a, 2, r).animation, "catWhiteTashi3");
            EXPECT_STRNE(tashiPose(a, 3, r).animation, "catWhiteTashi3");
        }
    }
}

// ---------------------------------------------------------------- layouts

// Only a screenMiddle coordinate follows the screen; a fixed one stays put
// even where it equals the other screen's middle.
TEST(DesignPoint, MiddleCoordinatesResolveAgainstTheVisibleSize) {
    struct Case {
        DesignPoint at;
        engine::Size visible;
        float x, y;
    };
    // The width of 500 shows that the middle is worked out from the size passed in: 250, not the
    // 320 of a 640 wide screen. In the last row 568 is half of 1136 but is a plain number, so it
    // stays 568 on a screen 960 high, whose middle is 480.
    const Case cases[] = {
        {{150, 200}, {640, 1136}, 150, 200},
        {{screenMiddle, 200}, {640, 1136}, 320, 200},
        {{screenMiddle, 200}, {500, 960}, 250, 200},
        {{320, screenMiddle}, {640, 960}, 320, 480},
        {{screenMiddle, screenMiddle}, {640, 1136}, 320, 568},
        {{0, 568}, {640, 960}, 0, 568},
    };
    for (const Case& c : cases) {
        const engine::Vec2 p = c.at.on(c.visible);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.at.x << "," << c.at.y << " on " << c.visible.height;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.at.x << "," << c.at.y << " on " << c.visible.height;
    }
}

// ---------------------------------------------------------------- tricks

TEST(TrickPlacement, DrawPicksOneOfFivePoints) {
    // Five bands of equal width, each including its upper bound: 0.2f still gives index 0 and the
    // next float gives 1.
    const std::pair<float, int> cases[] = {
        {0.0f, 0},        {0.2f, 0}, {above(0.2f), 1}, {0.4f, 1}, {0.6f, 2},
        {above(0.6f), 3}, {0.8f, 3}, {above(0.8f), 4}, {1.0f, 4},
    };
    for (const auto& [r, index] : cases) {
        EXPECT_EQ(placementIndex(r), index) << r;
    }
}

TEST(TrickPlacement, ScalesSpeedsAndTheCentre) {
    for (const TrickInfo& trick : tables::trickCatalogue) {
        // Trick 16 is the one that plays slower than normal speed.
        EXPECT_FLOAT_EQ(trick.speed, trick.number == 16 ? 0.6f : 1.0f) << trick.number;
        EXPECT_GE(trick.scale, 1.3f) << trick.number;
        EXPECT_LE(trick.scale, 2.3f) << trick.number;
        // Index 0 means the centre of the window for any trick and on both screen heights. The
        // point is left unchecked because the flag decides.
        EXPECT_TRUE(placementPoint(trick, 0, false).windowCentre);
        EXPECT_TRUE(placementPoint(trick, 0, true).windowCentre);
    }
}

TEST(TrickPlacement, PointsWithTheirDefaultsAndOverrides) {
    struct Case {
        int trick;
        int index;
        bool shortScreen;
        float x, y;
    };
    // Index 0 is covered by the test above, so these rows use 1 to 4. They mix shared points with
    // those that single tricks replace: on a short screen index 3 is (180, 700) for tricks 1 and
    // 3, but (180, 650) for trick 10. A trick can differ on one screen height and agree on the
    // other, as trick 10 does with trick 3 on the tall one.
    const Case cases[] = {
        {3, 1, false, 150, 260},  {3, 2, true, 450, 280},   {3, 3, false, 180, 730},  {3, 3, true, 180, 700},
        {3, 4, false, 500, 730},  {3, 4, true, 480, 700},   {1, 3, false, 180, 760},  {1, 3, true, 180, 700},
        {7, 1, true, 150, 280},   {10, 3, true, 180, 650},  {10, 3, false, 180, 730}, {11, 3, false, 170, 760},
        {13, 4, false, 500, 730}, {18, 2, false, 480, 280}, {22, 4, false, 500, 780}, {22, 4, true, 480, 700},
        {26, 3, true, 180, 680},  {26, 4, false, 500, 730}, {29, 3, true, 170, 700},  {29, 4, false, 380, 730},
        {29, 4, true, 380, 700},
    };
    for (const Case& c : cases) {
        // The result of findTrick is dereferenced unchecked, so a new row must use a number that
        // is in the catalogue; 2 is not.
        const Placement p = placementPoint(*findTrick(c.trick), c.index, c.shortScreen);
        EXPECT_FALSE(p.windowCentre);
        // The message counts points from 1, so index 3 is printed as P4.
        EXPECT_FLOAT_EQ(p.point.x, c.x) << "trick " << c.trick << " P" << c.index + 1 << " short " << c.shortScreen;
        EXPECT_FLOAT_EQ(p.point.y, c.y) << "trick " << c.trick << " P" << c.index + 1 << " short " << c.shortScreen;
    }
}

// ---------------------------------------------------------------- hiding

TEST(HidingLayout, ChoiceByStageAndDraw) {
    struct Case {
        int stage;
        float r;
        char layout;
    };
    // Stage 2 has its own pair, D up to 0.5 and E above. The other stages take A up to 0.5, B up
    // to 0.8 and C beyond; a draw of 0.8 still gives B. The row for stage -1 shows that an unknown
    // stage uses the ordinary three.
    const Case cases[] = {
        {0, 0.0f, 'A'}, {0, 0.5f, 'A'}, {0, above(0.5f), 'B'}, {3, 0.8f, 'B'}, {4, above(0.8f), 'C'}, {5, 1.0f, 'C'},
        {2, 0.0f, 'D'}, {2, 0.5f, 'D'}, {2, above(0.5f), 'E'}, {2, 0.8f, 'E'}, {2, above(0.8f), 'E'}, {-1, 0.9f, 'C'},
    };
    for (const Case& c : cases) {
        // hidingLayout returns an index into the table. Comparing the letter found there keeps the
        // test readable and ties it to the table's order.
        EXPECT_EQ(tables::hidingLayouts[hidingLayout(c.stage, c.r)].name, c.layout) << c.stage << " r " << c.r;
    }
    for (int stage = 0; stage < 6; ++stage) {
        for (int k = 0; k <= 1000; ++k) {
            const char name = tables::hidingLayouts[hidingLayout(stage, k / 1000.0f)].name;
            // Sweeping the draws shows that stage 2 never shares a layout with another stage, in
            // either direction.
            if (stage == 2) {
                EXPECT_TRUE(name == 'D' || name == 'E') << name;
            } else {
                EXPECT_TRUE(name >= 'A' && name <= 'C') << stage << " " << name;
            }
        }
    }
}

TEST(HidingLayout, PositionsResolveAgainstTheTypeDefaults) {
    struct Case {
        char layout;
        int tag;
        bool shortScreen;
        int type;
        bool windowCentre;
        float x, y;
    };
    const Case cases[] = {
        {'A', 6, false, 1, true, 0, 0},       {'A', 7, true, 2, false, 180, 260},   {'A', 9, false, 4, false, 510, 765},
        {'A', 9, true, 4, false, 180, 700},   {'A', 10, false, 5, false, 160, 775}, {'A', 10, true, 5, false, 510, 700},
        {'B', 7, true, 2, false, 460, 270},   {'B', 10, false, 6, false, 150, 780}, {'B', 10, true, 6, false, 150, 700},
        {'C', 6, false, 2, true, 0, 0},       {'C', 10, true, 1, false, 170, 700},  {'D', 6, true, 1, true, 0, 0},
        {'D', 9, false, 9, false, 510, 780},  {'E', 6, false, 10, true, 0, 0},      {'E', 7, false, 1, false, 470, 260},
        {'E', 10, false, 9, false, 170, 780},
    };
    for (const Case& c : cases) {
        // The letter serves as the index, 'A' being 0 and 'E' being 4. The assertion after it
        // stops the test if the table is no longer in letter order, before wrong slots are
        // compared.
        const HidingLayout& layout = tables::hidingLayouts[c.layout - 'A'];
        ASSERT_EQ(layout.name, c.layout);
        // Slots are stored in tag order starting from boxFirst, so the difference is the slot's
        // index. A tag below boxFirst would index out of range.
        const HidingSlot& slot = layout.slots[c.tag - tag::boxFirst];
        EXPECT_EQ(slot.kakureruType, c.type) << c.layout << " tag " << c.tag;
        const Placement p = hidingPosition(slot, c.shortScreen);
        EXPECT_EQ(p.windowCentre, c.windowCentre) << c.layout << " tag " << c.tag;
        // For a slot at the window centre the point carries no position, so the zeros in those
        // rows are not compared.
        if (!c.windowCentre) {
            EXPECT_FLOAT_EQ(p.point.x, c.x) << c.layout << " tag " << c.tag << " short " << c.shortScreen;
            EXPECT_FLOAT_EQ(p.point.y, c.y) << c.layout << " tag " << c.tag << " short " << c.shortScreen;
        }
    }
}

TEST(HidingLayout, EveryTypeIsKnownAndUnknownTypesHaveNoImage) {
    for (int type = 1; type <= 12; ++type) {
        // Must be an ASSERT, since the next line dereferences the result.
        ASSERT_NE(findKakureru(type), nullptr) << type;
        EXPECT_EQ(findKakureru(type)->kakureruType, type);
    }
    // 0 and 13 are the nearest numbers outside the known range of 1 to 12, and both answer null.
    EXPECT_EQ(findKakureru(0), nullptr);
    EXPECT_EQ(findKakureru(13), nullptr);
    for (const HidingLayout& layout : tables::hidingLayouts) {
        for (const HidingSlot& slot : layout.slots) {
            // A slot with an unknown type would have no image to show, so the layouts may name
            // known types only.
            EXPECT_NE(findKakureru(slot.kakureruType), nullptr) << layout.name;
        }
    }
}

// ---------------------------------------------------------------- tips, stages

TEST(Tips, TextsByDraw) {
    // High draws come first in the table. 0.8f itself already belongs to the second tip while the
    // next float gives the first, and the last tip takes everything from 0 up to and including
    // 0.35f.
    const std::pair<float, const char*> cases[] = {
        {0.9f, "ニボシは時間で増えるよ"},
        {1.0f, "ニボシは時間で増えるよ"},
        {above(0.8f), "ニボシは時間で増えるよ"},
        {0.8f, "ねこ缶はなつき度が上がると\n増えるよ"},
        {0.52f, "性格によって\n普段の仕草が変わります"},
        {0.5f, "性格は、遊びの種類と\nその数で変化します"},
        {above(0.35f), "遊び方の種類は\nステージによって変わります"},
        {0.35f, "タップしてニボシをあげよう！"},
        {0.3f, "タップしてニボシをあげよう！"},
        {0.0f, "タップしてニボシをあげよう！"},
    };
    for (const auto& [r, text] : cases) {
        EXPECT_STREQ(tipText(r), text) << "r " << r;
    }
}

TEST(Tips, ChancesOfEachTip) {
    constexpr int steps = 100000;
    const auto counts = countOverGrid(steps, [](float r) {
        const char* text = tipText(r);
        for (std::size_t i = 0; i < tables::tipCount; ++i) {
            // Compares pointers, not characters: tipText has to hand out the table's own string
            // for the index to be found.
            if (tables::tips[i].text == text) {
                return static_cast<int>(i);
            }
        }
        // A text that is not from the table adds a key of its own, which upsets the size check
        // below.
        return -1;
    });
    ASSERT_EQ(counts.size(), tables::tipCount);
    for (const auto& [index, count] : counts) {
        // The first tip gets 20 percent, the last 35 and those between 5 each. Since all counts
        // must add up to 100000, 45000 draws remain for the middle ones, which makes nine of them
        // and eleven tips in all.
        const int expected = index == 0 ? 20000 : index == 10 ? 35000 : 5000;
        EXPECT_EQ(count, expected) << "tip " << index;
    }
}

TEST(Stages, BackgroundsAndTheChangeRing) {
    // The rows for 6 and 99 show that a stage past the last real one falls back to the picture of
    // stage 4. A negative stage is treated differently and gives null.
    const std::pair<int, const char*> backgrounds[] = {
        {0, "bg04.png"}, {1, "bg09.png"}, {2, "bg03.png"}, {3, "bg07.png"},
        {4, "bg06.png"}, {5, "bg01.png"}, {6, "bg06.png"}, {99, "bg06.png"},
    };
    for (const auto& [stage, picture] : backgrounds) {
        EXPECT_STREQ(stageBackground(stage), picture) << stage;
    }
    EXPECT_EQ(stageBackground(-1), nullptr);

    // Follows the changes from stage 0 for six steps: 1, 2, 3, 4, 5 and back to 0. Ending where it
    // began shows that the stages form one closed ring.
    int stage = 0;
    for (int step = 0; step < 6; ++step) {
        const StageChange* change = stageChangeFrom(stage);
        ASSERT_NE(change, nullptr) << stage;
        EXPECT_EQ(change->after, (stage + 1) % 6);
        // The picture is stored in two places, with the change and with the stage it leads to, and
        // they must agree or the background would depend on how the stage was reached.
        EXPECT_STREQ(change->background, stageBackground(change->after));
        stage = change->after;
    }
    EXPECT_EQ(stage, 0);
    // 6 has a fallback background but no change, so the two lookups do not accept the same range.
    EXPECT_EQ(stageChangeFrom(6), nullptr);
    EXPECT_EQ(stageChangeFrom(-1), nullptr);
}

TEST(Tips, EndingTipStartsWithASpaceAndHasTwoLines) {
    const std::string text = tables::stageChangeTipText;
    EXPECT_EQ(text.front(), ' ');
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

// ---------------------------------------------------------------- banners

TEST(Banners, FourKinds) {
    struct Case {
        tables::BannerKind kind;
        const char* bar;
        float yOffset;
        float hold;
        // In every row the text sits one step above its own bar, so the bar cannot cover it.
        int barZ, textZ;
        // One number for red, green and blue alike: 255 is white and 25 nearly black.
        int grey;
        // Blanks in front of the words. They are counted apart because they are part of the stored
        // text and hard to judge by eye in a literal.
        std::size_t spaces;
        const char* words;
    };
    const Case cases[] = {
        {tables::bannerLevelUp, "messagebar_orange.png", 0, 3.5f, 36, 37, 255, 8, "なつき度UP！ねこ缶+10"},
        {tables::bannerGoldMedal, "messagebar_yellow.png", 200, 5.0f, 38, 39, 25, 6, "金猫メダルゲット！ねこ缶+10"},
        {tables::bannerNiboshiCap, "messagebar_yellow.png", 200, 3.5f, 40, 41, 25, 12, "ニボシ保留上限UP!"},
        {tables::bannerExpBonus, "messagebar_yellow.png", 320, 2.5f, 40, 41, 25, 11, "ラッキーEXPボーナス!"},
    };
    for (const Case& c : cases) {
        const BannerInfo& b = banner(c.kind);
        EXPECT_STREQ(b.bar, c.bar);
        EXPECT_FLOAT_EQ(b.yOffset, c.yOffset);
        EXPECT_FLOAT_EQ(b.hold, c.hold);
        EXPECT_EQ(b.barZ, c.barZ);
        EXPECT_EQ(b.textZ, c.textZ);
        EXPECT_EQ(b.colour.r, c.grey);
        EXPECT_EQ(b.colour.g, c.grey);
        EXPECT_EQ(b.colour.b, c.grey);
        EXPECT_EQ(std::string(b.text), std::string(c.spaces, ' ') + c.words) << c.words;
    }
}

// ---------------------------------------------------------------- diary

TEST(Diary, EntriesMatchTheCatalogue) {
    EXPECT_EQ(tables::diaryEntryCount, tables::trickCount);
    for (std::size_t i = 0; i < tables::diaryEntryCount; ++i) {
        const TrickInfo& entry = tables::trickCatalogue[i];
        // The diary number is the position in the catalogue plus one, so moving a row renumbers
        // the diary.
        EXPECT_EQ(diaryNumber(entry), static_cast<int>(i) + 1);
        EXPECT_EQ(findDiaryEntry(diaryNumber(entry)), &entry);
    }
    // The diary's order is not the tricks' numbers.
    EXPECT_EQ(findDiaryEntry(3)->number, 6);
    // The last page holds trick 12, which shows how far the two numberings drift apart.
    EXPECT_EQ(findDiaryEntry(28)->number, 12);
    // Pages run from 1 to 28, and the numbers just outside answer null.
    EXPECT_EQ(findDiaryEntry(0), nullptr);
    EXPECT_EQ(findDiaryEntry(29), nullptr);
}

TEST(Diary, NamesAndRarities) {
    // The three sets hold diary numbers, not trick numbers. An entry in neither rarity set is
    // expected to be common, so a new rare entry has to be added here.
    const std::set<int> differingNames = {11, 16, 19, 27};
    const std::set<int> rare = {3, 9, 14, 20};
    const std::set<int> ultraRare = {24, 26, 27, 28};
    for (const TrickInfo& entry : tables::trickCatalogue) {
        // One side is a string_view so that the texts are compared; two plain char pointers would
        // compare addresses. The check works both ways: the listed entries must differ and the
        // rest must be equal.
        EXPECT_EQ(std::string_view(entry.diary.pageName) != entry.diary.detailName,
                  differingNames.count(diaryNumber(entry)) == 1)
            << "entry " << diaryNumber(entry);
        const char* rarity = rare.count(diaryNumber(entry))        ? "レア"
                             : ultraRare.count(diaryNumber(entry)) ? "ウルトラレア"
                                                                   : "コモン";
        EXPECT_STREQ(entry.diary.rarity, rarity) << "entry " << diaryNumber(entry);
    }
    EXPECT_STREQ(findDiaryEntry(11)->diary.pageName, "エアロビクス");
    EXPECT_STREQ(findDiaryEntry(11)->diary.detailName, "エアロビ");
    // The two names of this entry differ in a single kana, に here and ニ in the detail name, which
    // is easy to miss when editing.
    EXPECT_STREQ(findDiaryEntry(16)->diary.pageName, "ファイにャーダンス");
    EXPECT_STREQ(findDiaryEntry(16)->diary.detailName, "ファイニャーダンス");
    EXPECT_STREQ(findDiaryEntry(19)->diary.detailName, "シンクロ");
    EXPECT_STREQ(findDiaryEntry(27)->diary.detailName, "まねくふり");
}

TEST(Diary, DescriptionsHaveTheirLineCounts) {
    // Indexed by diary number minus one, so reordering the catalogue means reordering this list
    // too.
    constexpr int lines[] = {3, 2, 4, 4, 4, 4, 3, 4, 4, 4, 3, 4, 3, 4, 4, 3, 2, 4, 4, 4, 3, 3, 3, 4, 4, 2, 4, 3};
    static_assert(sizeof(lines) / sizeof(lines[0]) == 28);
    for (const TrickInfo& entry : tables::trickCatalogue) {
        std::vector<std::string> parts;
        std::string_view text = entry.diary.description;
        // Cuts the text at each double break and skips both characters. "a\n\nb" is found at 1,
        // gives "a" and leaves "b". The piece after the last break never enters the loop, so it is
        // added afterwards.
        for (std::size_t at; (at = text.find("\n\n")) != std::string_view::npos; text.remove_prefix(at + 2)) {
            parts.emplace_back(text.substr(0, at));
        }
        parts.emplace_back(text);
        EXPECT_EQ(static_cast<int>(parts.size()), lines[diaryNumber(entry) - 1]) << "entry " << diaryNumber(entry);
        for (const std::string& part : parts) {
            // Catches wrong runs of breaks. Four in a row leave an empty part here, and three
            // leave a single break at the start of the next part, which the check below reports.
            EXPECT_FALSE(part.empty()) << "entry " << diaryNumber(entry);
            EXPECT_EQ(part.find('\n'), std::string::npos)
                << "entry " << diaryNumber(entry) << ": lines are joined by two breaks";
        }
    }
}

TEST(Diary, MedalsByCount) {
    struct Case {
        int count;
        bool copper, silver, gold;
    };
    // Each threshold is tested on both sides: copper from 5, silver from 10 and gold from 20.
    // Medals add up, so 10 gives copper and silver together.
    const Case cases[] = {
        {0, false, false, false}, {1, false, false, false}, {4, false, false, false},
        {5, true, false, false},  {9, true, false, false},  {10, true, true, false},
        {19, true, true, false},  {20, true, true, true},   {500, true, true, true},
    };
    for (const Case& c : cases) {
        const MedalLevels m = medalsFor(c.count);
        EXPECT_EQ(m.copper, c.copper) << c.count;
        EXPECT_EQ(m.silver, c.silver) << c.count;
        EXPECT_EQ(m.gold, c.gold) << c.count;
    }
}

TEST(Diary, HiddenEntryName) {
    // One and two digits are followed by the same gap, so the number is not padded to a fixed
    // width.
    EXPECT_EQ(hiddenEntryName(1), "1      ? ? ? ?");
    EXPECT_EQ(hiddenEntryName(28), "28      ? ? ? ?");
}

// ---------------------------------------------------------------- sharing

TEST(Share, FirstPartByProgress) {
    const std::string tail = "\nAndroid\nhttps://a.example/x\niOS\nhttps://i.example/y\n#もふたま。";
    struct Case {
        int level, page, zukanAll, medalAll;
        const char* firstPart;
        bool leadingBreak;
    };
    // The rows fix which rule wins. Levels below 3 give the starting text and level 3 its own,
    // even with both collections complete. From level 4 on the page decides: page 2 has its own
    // text whatever is complete, page 1 looks at medalAll and page 0 at zukanAll. That is why {4,
    // 1, 1, 0} gets the general text although the diary is complete.
    const Case cases[] = {
        {0, 2, 1, 1, "猫と遊べる生活。もふたま始めました。", true},
        {2, 0, 0, 0, "猫と遊べる生活。もふたま始めました。", true},
        {3, 0, 1, 1, "猫のしぐさが増えました。もふたま。", true},
        {4, 2, 0, 0, "猫がフラフープしているのをみたかも!もふたま。", true},
        {6, 2, 1, 1, "猫がフラフープしているのをみたかも!もふたま。", true},
        {4, 1, 1, 1, "Congratulations!猫メダルコンプリートです！", true},
        {4, 0, 1, 1, "Congratulations!観察日記コンプリート！", false},
        {5, 0, 1, 0, "Congratulations!観察日記コンプリート！", false},
        {4, 1, 1, 0, "猫と暮らすアプリ。もふたま始めました。", true},
        {4, 0, 0, 0, "猫と暮らすアプリ。もふたま始めました。", true},
        {5, 6, 0, 0, "もふたまのエンディングを見ました!", true},
        {9, 1, 0, 1, "Congratulations!猫メダルコンプリートです！", true},
    };
    for (const Case& c : cases) {
        // The diary completion text runs straight into the platform name, so substr(1) drops the
        // break that opens the tail.
        const std::string expected = c.firstPart + (c.leadingBreak ? tail : tail.substr(1));
        // The Android link is passed before the iOS one, in the order they appear in the text.
        EXPECT_EQ(shareText(c.level, c.page, c.zukanAll, c.medalAll, "https://a.example/x", "https://i.example/y"),
                  expected)
            << "level " << c.level << " page " << c.page << " zukanAll " << c.zukanAll << " medalAll " << c.medalAll;
    }
}

TEST(Share, InvitationText) {
    // Single letters show that the links are put in as given, each on the line under its
    // platform's name.
    EXPECT_EQ(inviteShareText("A", "I"),
              "マイペースな猫と暮らす放置系アプリ。もふたま。しよう！\nAndroid\nA\niOS\nI\n#もふたま。");
}

// ---------------------------------------------------------------- manifest

class Manifest : public ::testing::Test {
protected:
    // Runs once before the first test of this fixture, so the file is read and parsed a single
    // time. If it cannot be opened, the assertion returns before parse, which would throw on the
    // bad stream.
    static void SetUpTestSuite() {
        std::ifstream in(std::string(MOFUTAMA_SOURCE_DIR) + "/assets/manifest.json");
        ASSERT_TRUE(in.good()) << "assets/manifest.json not found";
        manifest = nlohmann::json::parse(in);
    }

    // at throws for an unknown name, so a misspelt picture ends the test with an error and never
    // adds an entry.
    static const nlohmann::json& image(const std::string& name) { return manifest.at("images").at(name); }

    // Shared by the tests of this fixture, which only read it. Changing it in one test would carry
    // over into the next.
    static nlohmann::json manifest;
};

nlohmann::json Manifest::manifest;

TEST_F(Manifest, HoldsEveryPictureTheTablesName) {
    // A set, because pictures are reused: stages 4 and 6 share one background, and the stage
    // changes repeat those of the stages.
    std::set<std::string> named;
    // Starts below and ends above the real stages so the edges are covered: -1 gives null and is
    // skipped, 6 gives the fallback picture.
    for (int stage = -1; stage <= 6; ++stage) {
        if (const char* picture = stageBackground(stage)) {
            named.insert(picture);
        }
    }
    for (const StageChange& change : tables::stageChanges) {
        named.insert(change.background);
    }
    for (const KakureruInfo& info : tables::kakureruTypes) {
        named.insert(info.image);
    }
    for (const TrickInfo& entry : tables::trickCatalogue) {
        named.insert(entry.diary.picture);
    }
    named.insert(tables::hiddenPicture);
    for (const BannerInfo& b : tables::banners) {
        named.insert(b.bar);
    }
    // Six backgrounds, twelve hiding places, 28 diary pictures, the hidden one and two bars shared
    // by four banners make 49. The exact total also fails if two groups name the same picture.
    EXPECT_EQ(named.size(), 6u + 12u + 28u + 1u + 2u);
    for (const std::string& name : named) {
        EXPECT_TRUE(manifest.at("images").contains(name)) << name;
    }
    for (const char* armature : {"catButterWhite", "catJyarashi"}) {
        EXPECT_TRUE(manifest.at("armatures").contains(armature)) << armature;
    }
}

TEST_F(Manifest, EveryEntryHasASizeAndAColour) {
    for (const char* section : {"images", "armatures"}) {
        for (const auto& [name, entry] : manifest.at(section).items()) {
            EXPECT_GT(entry.at("w").get<int>(), 0) << name;
            EXPECT_GT(entry.at("h").get<int>(), 0) << name;
            const std::string colour = entry.at("color").get<std::string>();
            // A # followed by six hex digits.
            EXPECT_EQ(colour.size(), 7u) << name;
            // The search starts at 1 because the first character is checked separately below. Only
            // lower-case letters are in the set, so #FF0000 would fail.
            EXPECT_EQ(colour.find_first_not_of("#0123456789abcdef", 1), std::string::npos) << name;
            EXPECT_EQ(colour.front(), '#') << name;
        }
    }
}

TEST_F(Manifest, FullScreenPicturesFillTheirScreen) {
    struct Case {
        const char* name;
        // How much the stored picture is enlarged to reach the size in the row. A bar with scale 4
        // is stored as 160 by 40 and fills 640 by 160.
        int scale;
        int w, h;
    };
    const Case cases[] = {
        {"start00.png", 1, 640, 1136},
        {"htp0.png", 1, 640, 1136},
        {"htp3.png", 1, 640, 1136},
        {"htp0_4s.png", 1, 640, 960},
        {"htp3_4s.png", 1, 640, 960},
        {"storyWhite.png", 2, 640, 1136},
        {"store_bg.png", 1, 640, 1136},
        {"store_bg4s_half.png", 2, 640, 960},
        {"messagebar_orange.png", 4, 640, 160},
        {"messagebar_yellow.png", 4, 640, 160},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(image(c.name).at("w").get<int>() * c.scale, c.w) << c.name;
        EXPECT_EQ(image(c.name).at("h").get<int>() * c.scale, c.h) << c.name;
    }
    for (int stage = 0; stage < tables::stageCount; ++stage) {
        // Backgrounds are stored at half size, so each must be 320 by 568. at throws if
        // stageBackground names a picture that the manifest lacks.
        EXPECT_EQ(image(stageBackground(stage)).at("w").get<int>() * 2, 640) << stage;
        EXPECT_EQ(image(stageBackground(stage)).at("h").get<int>() * 2, 1136) << stage;
    }
}

TEST_F(Manifest, HidingPlacesCoverTheCat) {
    const auto& cat = manifest.at("armatures").at("catButterWhite");
    for (const KakureruInfo& info : tables::kakureruTypes) {
        // Compares the size after scaling, in width and in height separately, since a picture that
        // is wide enough but too low would still let the cat show.
        EXPECT_GE(image(info.image).at("w").get<float>() * info.scale, cat.at("w").get<float>()) << info.image;
        EXPECT_GE(image(info.image).at("h").get<float>() * info.scale, cat.at("h").get<float>()) << info.image;
    }
}

}  // namespace
