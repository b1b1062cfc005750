#pragma once
// The room's saved entries: what set-up reads, and one setter for each thing
// the room saves. A set... setter writes and flushes, so what it saved
// survives a kill; entries that go together share one flush. A write...
// setter only writes, and the next flush takes it to disk (its caller says
// which). Each flush is a disk write at play speed: there are no others.
#include <array>
#include <cstdint>

#include "room/data/trick_catalogue.h"

namespace engine {
class SettingsStore;
}

class RoomSave {
public:
    explicit RoomSave(engine::SettingsStore& store) : store_(store) {}

    // Everything the room reads at set-up. Food on the floor and the counts
    // are never below none, and at most one can lies on the floor, whatever
    // a hand-edited file says.
    struct Loaded {
        int firstBoot = 0;
        int stageNum = 0;
        int level = 0;
        int exp = 0;
        int henshinPow = 0;
        int amariNiboshi = 0;
        int amariNekokan = 0;
        int medalAll = 0;
        int zukanAll = 0;
        int alignment = 0;
        int niboshi = 0;
        std::int64_t saveTime = 0;
        std::array<int, tables::trickCount> trickCounts{};
    };
    Loaded load() const;

    // The stock as saved now. The room is not its only writer: the
    // foreground's credit for time away (and the driver's `store`) change it
    // behind the room's back, and this is how the room sees that.
    int niboshiOthersMayHaveChanged() const;

    // First start.
    void setFirstBooted();
    void writeFirstStock(int niboshi);
    // The gift of cans did not arrive: the next start is a first start again.
    void writeFirstBootAgain();
    // Set-up after the first start: the stock with its credit for the time
    // away, and the time it was credited up to.
    void setTimeAwayCredit(int niboshi, std::int64_t now);
    // Set-up: the food left on the floor last time has come back to the
    // stock and the wallet. Only the floors that held food are emptied.
    void setFoodHandedBack(int niboshi, bool niboshiWasOnFloor, bool nekokanWasOnFloor);

    void setNiboshi(int niboshi);
    void setAmariNiboshi(int amariNiboshi);
    void setAmariNekokan(int amariNekokan);
    void setHenshinPow(int henshinPow);
    // A plain niboshi eaten: the power it gave and the floor it left.
    void setNiboshiMeal(int henshinPow, int amariNiboshi);

    void writeTrickCount(const TrickInfo& trick, int count);
    void setExp(int exp);
    // After every level check, with or without a level-up.
    void setGrowth(int stageNum, int level, int exp, int alignment);
    void setZukanAll();
    void setMedalAll();

    // False when the write failed; the store keeps the values and retries.
    bool flush();

private:
    // One entry, written and flushed.
    void saveNow(const char* key, int value);

    engine::SettingsStore& store_;
};
