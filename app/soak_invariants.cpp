/*
 * Checks a run of the game step by step against the bookkeeping its food, cans and counters must
 * obey. start() sets the first snapshot, and each step() compares the new one with the last,
 * returning the first broken rule as a sentence or nullopt. For every step that passes, the stock
 * changes by what credited_ gains, minus what putOut_ gains, plus what handedBack_ gains. Around a
 * restart, beforeRestart compares memory with what was written to disk, and afterRestart compares
 * that with what was read back.
 */
#include "app/soak_invariants.h"

#include <algorithm>

#include "game/saved_keys.h"
#include "room/data/trick_catalogue.h"

namespace {

// The stock a lump credit may cut a larger stock down to.
constexpr int lumpCaps[] = {100, 150, 200, 300, 400};
// Has to stay equal to the smallest entry of lumpCaps.
constexpr int smallestLumpCap = 100;
constexpr int cansPerLevel = 10;
constexpr int cansPerMedal = 10;
constexpr int cansPerInvite = 5;
constexpr int cansAtFirstStart = 30;
constexpr int stockAtFirstStart = 100;
// Seconds per niboshi credited, in play here and away below: 45 s allow 5 in play but 2 away,
// before any allowance for rounding.
constexpr double secondsPerTickCredit = 9.0;
constexpr double secondsPerAwayCredit = 20.0;

bool isLumpCap(std::int64_t stock) {
    return std::find(std::begin(lumpCaps), std::end(lumpCaps), stock) != std::end(lumpCaps);
}

std::string num(std::int64_t v) { return std::to_string(v); }

// Being in a room both times is not enough: if the player left and came back between the
// snapshots, roomLife differs and the floor counts cannot be compared.
bool sameRoom(const SoakSnapshot& p, const SoakSnapshot& c) { return c.inRoom && p.inRoom && p.roomLife == c.roomLife; }

// A room is set up before it is shown (the tap that leaves the title or the
// store builds it), so its set-up is seen in the store: it writes the time,
// or marks the first start, and takes back what the last visit left out.
bool roomBuilt(const SoakStep& step, const SoakSnapshot& p, const SoakSnapshot& c) {
    // Only a touch or passing frames can build a room; the other kinds of step have rules of their
    // own in niboshi().
    if (step.kind != SoakStep::Kind::Touch && step.kind != SoakStep::Kind::Frames) return false;
    if (sameRoom(p, c)) return false;
    if (p.value(keys::firstBoot) == 0 && c.value(keys::firstBoot) == 1) return true;
    if (c.value(keys::saveTime) != p.value(keys::saveTime)) return true;
    // Leftovers that dropped to zero were handed back by the set-up, a sign that works even when
    // the saved time did not change.
    return (p.value(keys::amariNiboshi) > 0 && c.value(keys::amariNiboshi) == 0) ||
           (p.value(keys::amariNekokan) == 1 && c.value(keys::amariNekokan) == 0);
}

}  // namespace

void SoakInvariants::start(const SoakSnapshot& first) {
    last_ = first;
    // The opening stock counts as credited, so the tallies start level with it.
    credited_ = first.value(keys::niboshi);
}

// Rules that need only one snapshot. The stored values are checked everywhere, the room's own
// values only while a room is shown.
std::optional<std::string> SoakInvariants::always(const SoakSnapshot& s) const {
    const auto stock = s.value(keys::niboshi);
    if (stock < 0) return "the niboshi stock is negative: " + num(stock);
    const auto amariN = s.value(keys::amariNiboshi), amariK = s.value(keys::amariNekokan);
    if (amariN < 0) return "\"amariNiboshi\" is negative: " + num(amariN);
    if (amariK != 0 && amariK != 1) return "\"amariNekokan\" is " + num(amariK) + ", not 0 or 1";
    if (s.wallet < 0) return "the wallet is negative: " + num(s.wallet);
    const auto stage = s.value(keys::stagenum);
    if (stage < 0 || stage > 5) return "\"stagenum\" is " + num(stage) + ", outside 0 to 5";
    // Outside a room there is no floor to compare with, and the leftovers in the store wait for
    // the next room.
    if (!s.inRoom) return std::nullopt;
    if (s.stageNum < 0 || s.stageNum > 5) return "the room's stageNum is " + num(s.stageNum);
    if (s.roomNodes >= roomNodeLimit) return "the room has " + num(s.roomNodes) + " children (a leak)";
    // While a room is shown the store must mirror its floor at each step, or a sudden end of the
    // game would lose or create food.
    if (amariN != s.niboshiLying)
        return "\"amariNiboshi\" is " + num(amariN) + " but " + num(s.niboshiLying) + " niboshi lie on the floor";
    if (amariK != s.nekokanLying)
        return "\"amariNekokan\" is " + num(amariK) + " but " + num(s.nekokanLying) + " cans lie on the floor";
    return std::nullopt;
}

// Besides checking, this tallies the tricks: a counter going from 3 to 5 adds 2 to
// transformations_ and its key once to tricksSeen_. A failure part of the way leaves the earlier
// tricks of the step counted.
std::optional<std::string> SoakInvariants::neverDown(const SoakSnapshot& p, const SoakSnapshot& c) {
    for (const char* key : {keys::level, keys::zukanall, keys::medalall})
        if (c.value(key) < p.value(key))
            return std::string("\"") + key + "\" went down from " + num(p.value(key)) + " to " + num(c.value(key));
    for (const TrickInfo& trick : tables::trickCatalogue) {
        const char* key = trick.countKey;
        const auto before = p.value(key), after = c.value(key);
        if (after < before)
            return std::string("the counter \"") + key + "\" went down from " + num(before) + " to " + num(after);
        if (after > before) {
            transformations_ += static_cast<int>(after - before);
            tricksSeen_.insert(key);
        }
    }
    return std::nullopt;
}

std::optional<std::string> SoakInvariants::niboshi(const SoakStep& step, const SoakSnapshot& p, const SoakSnapshot& c) {
    const auto stockP = p.value(keys::niboshi), stockC = c.value(keys::niboshi);
    const bool built = roomBuilt(step, p, c);
    // Food left at the last visit comes back whole when a room is built.
    const std::int64_t handback = built ? p.value(keys::amariNiboshi) : 0;

    switch (step.kind) {
    case SoakStep::Kind::Touch:
        if (sameRoom(p, c)) {
            // Net change on the floor. With 2 lying and a stock of 40, a touch may leave 3 and 39,
            // or change nothing. A drop is refused, so a touch step must not include eating.
            const int out = c.niboshiLying - p.niboshiLying;
            if (out < 0 || out > 1) return "one touch changed the niboshi on the floor by " + num(out);
            if (stockC - stockP != -out)
                return "a touch that put out " + num(out) + " niboshi moved the stock from " + num(stockP) + " to " +
                       num(stockC);
            if (c.roomPutOut - p.roomPutOut != out)
                return "the room counted " + num(c.roomPutOut - p.roomPutOut) + " niboshi put out, the floor shows " +
                       num(out);
            putOut_ += out;
            return std::nullopt;
        }
        // A touch that changed the room is judged further down, by the same rules as passing
        // frames.
        break;
    case SoakStep::Kind::Foreground: {
        if (c.niboshiLying != p.niboshiLying) return "food on the floor changed while away";
        // Whole credits only, and none if the clock went backwards: 65 s away give 3.
        const std::int64_t bonus =
            static_cast<std::int64_t>(std::max<double>(0, static_cast<double>(c.now - p.now)) / secondsPerAwayCredit);
        // Either the exact credit or a cut to one of the caps. From 50 with a credit of 3 the
        // stock must be 53; from 450 it may be 453, or a cap such as 400.
        if (stockC != stockP + bonus && !(isLumpCap(stockC) && stockC <= stockP + bonus))
            return "coming back after " + num(c.now - p.now) + " s moved the stock from " + num(stockP) + " to " +
                   num(stockC) + " (credit " + num(bonus) + ")";
        // Negative when a cap cut the stock, which keeps the tally in line with it.
        credited_ += stockC - stockP;
        return std::nullopt;
    }
    case SoakStep::Kind::Restart: {
        if (stockC != stockP) return "the stock moved from " + num(stockP) + " to " + num(stockC) + " across a restart";
        // What lay on the floor if a room was shown, else what was already waiting in the store.
        // This must survive the restart for the next room to hand back.
        const auto pending = p.inRoom ? p.niboshiLying : p.value(keys::amariNiboshi);
        if (c.value(keys::amariNiboshi) != pending)
            return num(pending) + " niboshi were left out but " + num(c.value(keys::amariNiboshi)) +
                   " are kept across a restart";
        return std::nullopt;
    }
    case SoakStep::Kind::Frames: break;
    }

    int eatenNow = 0;
    if (sameRoom(p, c)) {
        // Without a tap the floor can only empty, so each niboshi that is gone was eaten, and the
        // room's own count has to agree.
        eatenNow = p.niboshiLying - c.niboshiLying;
        if (eatenNow < 0) return num(-eatenNow) + " niboshi appeared on the floor without a tap";
        if (c.roomEaten - p.roomEaten != eatenNow)
            return "the room counted " + num(c.roomEaten - p.roomEaten) + " niboshi eaten, the floor shows " +
                   num(eatenNow);
        if (c.roomPutOut != p.roomPutOut) return "the room counted niboshi put out without a tap";
    } else if (p.inRoom) {
        // Left the room: what still lay there waits to be handed back.
        const auto kept = built ? handback : c.value(keys::amariNiboshi);
        // With 5 lying and 3 kept for handing back, 2 were eaten on the way out. If a new room was
        // built in the same step, the store is already cleared, so the kept number comes from the
        // snapshot before.
        eatenNow = p.niboshiLying - static_cast<int>(kept);
        if (eatenNow < 0)
            return "leaving the room kept " + num(kept) + " niboshi of " + num(p.niboshiLying) + " on the floor";
    } else if (c.inRoom && c.niboshiLying != 0) {
        return "a new room shows " + num(c.niboshiLying) + " niboshi no one put out";
    }
    eaten_ += eatenNow;

    if (p.value(keys::firstBoot) == 0 && c.value(keys::firstBoot) == 1) {
        // The first start gives its own stock, whatever was there before.
        const std::int64_t ticks = static_cast<std::int64_t>(step.seconds / secondsPerTickCredit) + 1;
        if (stockC < stockAtFirstStart || stockC > stockAtFirstStart + ticks)
            return "the first start left " + num(stockC) + " niboshi, not " + num(stockAtFirstStart);
        credited_ += stockC - stockP;
        return std::nullopt;
    }
    // What is left of the change once the handed-back food is taken out: from 50 to 55 with 3
    // handed back, 2 must be explained by credits.
    const std::int64_t residual = stockC - stockP - handback;
    // An upper bound, not an exact number, since the step may begin anywhere within an interval:
    // 20 s allow 3. A built room adds the time since the last save, so 100 s more allow another 5
    // and one for rounding.
    std::int64_t bound = static_cast<std::int64_t>(step.seconds / secondsPerTickCredit) + (step.seconds > 0 ? 1 : 0);
    if (built)
        bound += std::max<std::int64_t>(0, c.now - p.value(keys::saveTime)) /
                     static_cast<std::int64_t>(secondsPerAwayCredit) +
                 1;
    if (!built && !c.inRoom && !p.inRoom) bound = 0;  // nothing credits outside a room
    if (residual > bound)
        return "the stock rose by " + num(residual) + " in " + std::to_string(step.seconds) + " s (at most " +
               num(bound) + ")";
    // A room's set-up may cut a stock above the cap down to it. Set-up in the
    // same second as the last saved time leaves no other trace in the store.
    const bool cutToCap = !sameRoom(p, c) && (built ? stockC - handback >= smallestLumpCap : isLumpCap(stockC));
    // With a stock of 450 and 4 handed back, ending at 404 gives a residual of -50, accepted
    // because 404 - 4 is at least the smallest cap. When no built room was recognised, the stock
    // must be exactly one of the caps. Within one room no loss is accepted.
    if (residual < 0 && !cutToCap)
        return num(-residual) + " niboshi vanished from the stock (" + num(stockP) + " to " + num(stockC) + ")";
    credited_ += residual;
    if (built) {
        if (c.value(keys::amariNiboshi) != 0)
            return "a new room still holds " + num(c.value(keys::amariNiboshi)) + " niboshi to hand back";
        // The handed-back food is tallied apart from credited_, as it was already in the stock
        // once before it was put out.
        handedBack_ += handback;
    }
    return std::nullopt;
}

std::optional<std::string> SoakInvariants::wallet(const SoakStep& step, const SoakSnapshot& p,
                                                  const SoakSnapshot& c) const {
    const bool firstStart = p.value(keys::firstBoot) == 0 && c.value(keys::firstBoot) == 1;
    // The first start sets the wallet rather than adding to it, so the earlier count is dropped.
    long expected = firstStart ? cansAtFirstStart : p.wallet;
    std::string why = firstStart ? "first start 30" : "was " + num(p.wallet);
    // Adds a term to both the sum and its explanation, so that a failure shows how the expected
    // number came about. Zero terms are left out of the text.
    auto add = [&](long n, const char* what) {
        if (n == 0) return;
        expected += n;
        why += std::string(", ") + (n > 0 ? "+" : "") + num(n) + " " + what;
    };
    // Going from level 3 to 5 within one step gives 20.
    add(cansPerLevel * (c.value(keys::level) - p.value(keys::level)), "level-up");
    // A medal counts only when a trick's counter crosses goldMedalCount during this step, so a
    // trick already past it pays nothing more, and one that jumps over it pays once.
    int medals = 0;
    for (const TrickInfo& trick : tables::trickCatalogue)
        if (p.value(trick.countKey) < tables::goldMedalCount && c.value(trick.countKey) >= tables::goldMedalCount)
            ++medals;
    add(cansPerMedal * medals, "medal");
    add(cansPerInvite * step.invitesAccepted, "invitation");
    add(step.cansBought, "bought");
    if (roomBuilt(step, p, c) && p.value(keys::amariNekokan) == 1) add(1, "can handed back");
    if (step.kind == SoakStep::Kind::Touch && sameRoom(p, c)) {
        const int out = c.nekokanLying - p.nekokanLying;
        if (out < 0 || out > 1) return "one touch changed the cans on the floor by " + num(out);
        // Negated, because a can that goes onto the floor leaves the wallet.
        add(-out, "can put out");
    }
    if (c.wallet != expected)
        return "the wallet is " + num(c.wallet) + ", the rules give " + num(expected) + " (" + why + ")";
    return std::nullopt;
}

std::optional<std::string> SoakInvariants::step(const SoakStep& step, const SoakSnapshot& now) {
    ++checks_;
    // A reference into last_, so last_ may only be replaced once all checks are done.
    const SoakSnapshot& p = last_;
    // The order matters, since each check runs only if those before it passed. The wallet comes
    // before the can tally so that a can put out is counted only when it was also paid for.
    std::optional<std::string> broken = always(now);
    if (!broken) broken = neverDown(p, now);
    if (!broken) broken = wallet(step, p, now);
    if (!broken && step.kind == SoakStep::Kind::Touch && sameRoom(p, now) && now.nekokanLying > p.nekokanLying)
        ++cansPutOut_;
    if (!broken) broken = niboshi(step, p, now);
    // Moved on even after a failure, so the next step is compared with the present state and does
    // not report the same break again.
    last_ = now;
    return broken;
}

std::optional<std::string> SoakInvariants::beforeRestart(const std::map<std::string, std::int64_t>& memory,
                                                         const std::map<std::string, std::int64_t>& flushed) const {
    // Goes through the keys in memory only; a key that is on disk but not in memory is not
    // reported.
    for (const auto& [key, value] : memory) {
        auto it = flushed.find(key);
        if (it == flushed.end()) return "\"" + key + "\" = " + num(value) + " was never written to disk";
        if (it->second != value)
            return "\"" + key + "\" is " + num(value) + " in memory but " + num(it->second) + " on disk at the restart";
    }
    return std::nullopt;
}

std::optional<std::string> SoakInvariants::afterRestart(const std::map<std::string, std::int64_t>& flushed,
                                                        int walletBefore, const SoakSnapshot& now) {
    ++checks_;
    // Each saved value must come back unchanged, while keys the new start added by itself are let
    // through. last_ is left alone here, so step() still compares with the snapshot from before.
    for (const auto& [key, value] : flushed) {
        const auto got = now.store.find(key);
        if (got == now.store.end()) return "\"" + key + "\" was lost across a restart";
        if (got->second != value)
            return "\"" + key + "\" read back as " + num(got->second) + ", saved as " + num(value);
    }
    if (now.wallet != walletBefore)
        return "the wallet read back as " + num(now.wallet) + ", saved as " + num(walletBefore);
    return std::nullopt;
}
