#pragma once
// The room's saved entries: what set-up reads, and one setter for each thing
// the room saves. A set... setter writes and flushes, so what it saved
// survives a kill; entries that go together share one flush. A write...
// setter only writes, and the next flush takes it to disk (its caller says
// which). Each flush is a disk write at play speed: there are no others.
#include <cstdint>
#include <optional>

#include "room/data/trick_catalogue.h"
#include "room/saved_fields.h"

namespace engine {
class SettingsStore;
}

// Cans live in the wallet, the floor's can in the settings: a step that
// changes both records itself first (with the floor, in one flush), then
// changes the wallet, then is erased. A start that finds one settles it
// from what the wallet holds.
struct NekokanStep {
    int from = 0;  // the wallet's count before the step
    int to = 0;    // and after it
};

class RoomSave {
public:
    explicit RoomSave(engine::SettingsStore& store) : store_(store) {}

    // Set-up: every row of the saved-field table into its field, within its
    // bounds whatever a hand-edited file says.
    void load(SavedFields& into) const;
    // The time the stock was last credited up to.
    std::int64_t saveTime() const;
    // A can step a kill cut short, when both halves are on record.
    std::optional<NekokanStep> nekokanStep() const;

    // The stock as saved now. The room is not its only writer: the
    // foreground's credit for time away (and the driver's `store`) change it
    // behind the room's back, and this is how the room sees that.
    int niboshiOthersMayHaveChanged() const;

    // First start, after the gift of cans: the first start is done, with
    // its stock.
    void setFirstBooted(int niboshi);
    // The gift of cans did not arrive: the next start is a first start again.
    void writeFirstBootAgain();
    // Set-up after the first start: the stock with its credit for the time
    // away, and the time it was credited up to.
    void setTimeAwayCredit(int niboshi, std::int64_t now);
    // Set-up: the food left on the floor last time comes back to the stock
    // and, through `nekokanBack` (then the wallet), the can. Only the floors
    // that held food are emptied.
    void setFoodHandedBack(int niboshi, bool niboshiWasOnFloor, const std::optional<NekokanStep>& nekokanBack);

    void setNiboshi(int niboshi);
    // A niboshi put out: the stock and the floor together.
    void setNiboshiPutOut(int niboshi, int amariNiboshi);
    // A can put out: it lies on the floor, and `out` takes it from the wallet next.
    void setNekokanPutOut(const NekokanStep& out);
    // The wallet has changed as the step said (or a start settled it).
    void setNekokanStepDone();
    void setHenshinPow(int henshinPow);
    // A niboshi eaten: the power it gave and the floor it left.
    void setNiboshiMeal(int henshinPow, int amariNiboshi);
    // A can eaten: the power it gave, and no can on the floor.
    void setNekokanMeal(int henshinPow);

    void writeTrickCount(const TrickInfo& trick, int count);
    void setExp(int exp);
    // After every level check, with or without a level-up.
    void setGrowth(int stageNum, int level, int exp, int alignment);
    // The same, left for the next flush: a level-up's, with its cans' step.
    void writeGrowth(int stageNum, int level, int exp, int alignment);
    // Cans given (a level-up, the gold medal): the step, with whatever earned
    // them, in one flush before the wallet changes.
    void setNekokanGift(const NekokanStep& gift);
    void setZukanAll();
    void setMedalAll();

    // False when the write failed; the store keeps the values and retries.
    bool flush();

private:
    // One entry, written and flushed.
    void saveNow(const char* key, int value);

    engine::SettingsStore& store_;
};
