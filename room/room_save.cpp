/*
 * Moves the room's numbers between its live fields and one settings store. Entries that must agree
 * are put in the store first and flushed together, so a kill should not leave one without the
 * other. A change to the cans spans two places: its step is flushed here, the caller then changes
 * the wallet, and setNekokanStepDone erases the record; nekokanStep finds it at the next start if
 * that last part never happened. The object keeps no values of its own, only the store.
 */
#include "room/room_save.h"

#include <algorithm>

#include "engine/settings_store.h"
#include "game/saved_keys.h"

void RoomSave::load(SavedFields& into) const {
    // std::clamp needs low <= high in each row. With bounds 0 and 30, a stored 99 would load as
    // 30.
    for (const SavedField& field : tables::savedFields)
        field.of(into) = std::clamp(store_.getInteger(field.key), field.clamp.low, field.clamp.high);
}

std::int64_t RoomSave::saveTime() const { return store_.getInteger64(keys::saveTime); }

std::optional<NekokanStep> RoomSave::nekokanStep() const {
    const auto& entries = store_.entries();
    // Looks for the keys rather than the values, because a wallet count of 0 is a valid half of a
    // step.
    if (!entries.count(keys::nekokanFrom) || !entries.count(keys::nekokanTo)) return std::nullopt;
    return NekokanStep{store_.getInteger(keys::nekokanFrom), store_.getInteger(keys::nekokanTo)};
}

int RoomSave::niboshiOthersMayHaveChanged() const { return store_.getInteger(keys::niboshi); }

void RoomSave::setFirstBooted(int niboshi) {
    store_.setInteger(keys::firstBoot, 1);
    store_.setInteger(keys::niboshi, niboshi);
    store_.flush();
}

void RoomSave::writeFirstBootAgain() { store_.setInteger(keys::firstBoot, 0); }

// Stock and time share a flush: the stock alone on disk would let the same time away be credited
// again, the time alone would lose the credit.
void RoomSave::setTimeAwayCredit(int niboshi, std::int64_t now) {
    store_.setInteger(keys::niboshi, niboshi);
    store_.setInteger64(keys::saveTime, now);
    store_.flush();
}

namespace {

// Leaves the flush to the caller, so that the step reaches disk together with the floor entry it
// belongs to.
void writeNekokanStep(engine::SettingsStore& store, const NekokanStep& step) {
    store.setInteger(keys::nekokanFrom, step.from);
    store.setInteger(keys::nekokanTo, step.to);
}

}  // namespace

// `niboshi` must already include the returned food, as nothing is added here: with 5 in stock and
// 2 on the floor the caller passes 7, and the floor becomes 0 in the same flush, so the 2 cannot
// come back twice.
void RoomSave::setFoodHandedBack(int niboshi, bool niboshiWasOnFloor, const std::optional<NekokanStep>& nekokanBack) {
    if (niboshiWasOnFloor) store_.setInteger(keys::amariNiboshi, 0);
    if (nekokanBack) {
        store_.setInteger(keys::amariNekokan, 0);
        writeNekokanStep(store_, *nekokanBack);
    }
    store_.setInteger(keys::niboshi, niboshi);
    store_.flush();
}

void RoomSave::setNiboshi(int niboshi) { saveNow(keys::niboshi, niboshi); }

void RoomSave::setNiboshiPutOut(int niboshi, int amariNiboshi) {
    store_.setInteger(keys::niboshi, niboshi);
    store_.setInteger(keys::amariNiboshi, amariNiboshi);
    store_.flush();
}

void RoomSave::setNekokanPutOut(const NekokanStep& out) {
    // A flag rather than a count: itemCreator puts out no can while food lies in the room.
    store_.setInteger(keys::amariNekokan, 1);
    writeNekokanStep(store_, out);
    store_.flush();
}

// Call only once the wallet has changed; erased earlier, a cut-short step could no longer be
// completed.
void RoomSave::setNekokanStepDone() {
    store_.erase(keys::nekokanFrom);
    store_.erase(keys::nekokanTo);
    store_.flush();
}

void RoomSave::setHenshinPow(int henshinPow) { saveNow(keys::henshinpow, henshinPow); }

void RoomSave::setNiboshiMeal(int henshinPow, int amariNiboshi) {
    store_.setInteger(keys::henshinpow, henshinPow);
    store_.setInteger(keys::amariNiboshi, amariNiboshi);
    store_.flush();
}

void RoomSave::setNekokanMeal(int henshinPow) {
    store_.setInteger(keys::henshinpow, henshinPow);
    store_.setInteger(keys::amariNekokan, 0);
    store_.flush();
}

void RoomSave::writeTrickCount(const TrickInfo& trick, int count) { store_.setInteger(trick.countKey, count); }

void RoomSave::setExp(int exp) { saveNow(keys::exp, exp); }

void RoomSave::setGrowth(int stageNum, int level, int exp, int alignment) {
    writeGrowth(stageNum, level, exp, alignment);
    store_.flush();
}

void RoomSave::writeGrowth(int stageNum, int level, int exp, int alignment) {
    store_.setInteger(keys::stagenum, stageNum);
    store_.setInteger(keys::level, level);
    store_.setInteger(keys::exp, exp);
    store_.setInteger(keys::alignment, alignment);
}

// The flush also takes along what already waits in the store, such as the level stageAdding left
// with writeGrowth.
void RoomSave::setNekokanGift(const NekokanStep& gift) {
    writeNekokanStep(store_, gift);
    store_.flush();
}

void RoomSave::setZukanAll() { saveNow(keys::zukanall, 1); }

void RoomSave::setMedalAll() { saveNow(keys::medalall, 1); }

// The one place that passes on the store's result; the setters above ignore it.
bool RoomSave::flush() { return store_.flush(); }

void RoomSave::saveNow(const char* key, int value) {
    store_.setInteger(key, value);
    store_.flush();
}
