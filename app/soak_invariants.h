#pragma once
// The rules a long run of play must never break, checked from the outside:
// what the saved store, the wallet and the room's floor show after each step
// of play, against what the player did in that step.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

// What can be seen of the game at one moment.
struct SoakSnapshot {
    std::map<std::string, std::int64_t> store;
    int wallet = 0;
    std::int64_t now = 0;  // wall clock, seconds
    bool inRoom = false;
    int roomLife = 0;      // a new number for every room built
    int niboshiLying = 0;  // uneaten niboshi on the floor
    int nekokanLying = 0;
    int roomNodes = 0;
    int stageNum = 0;
    // The room's own running totals for its life.
    int roomPutOut = 0, roomEaten = 0;

    std::int64_t value(const std::string& key) const {
        auto it = store.find(key);
        return it == store.end() ? 0 : it->second;
    }
};

// What the player did between two snapshots.
struct SoakStep {
    enum class Kind { Touch, Frames, Foreground, Restart };
    Kind kind = Kind::Frames;
    double seconds = 0;  // Frames: time played
    int cansBought = 0;  // through the sandbox purchase
    int invitesAccepted = 0;
};

class SoakInvariants {
public:
    // Largest number of children the room may have at any time.
    static constexpr int roomNodeLimit = 200;

    void start(const SoakSnapshot& first);
    // The first rule the step broke, or nullopt.
    std::optional<std::string> step(const SoakStep& step, const SoakSnapshot& now);
    // When the app has ended, the store in `memory` must already be on disk
    // (`flushed`, read back from the file); after the restart the new run
    // must read every flushed entry and the same wallet.
    std::optional<std::string> beforeRestart(const std::map<std::string, std::int64_t>& memory,
                                             const std::map<std::string, std::int64_t>& flushed) const;
    std::optional<std::string> afterRestart(const std::map<std::string, std::int64_t>& flushed, int walletBefore,
                                            const SoakSnapshot& now);

    long checks() const { return checks_; }
    int transformations() const { return transformations_; }
    const std::set<std::string>& tricksSeen() const { return tricksSeen_; }
    // The niboshi ledger: credited = in stock + put out - handed back;
    // put out = eaten + lying (or waiting to be handed back) + handed back.
    long putOut() const { return putOut_; }
    long eaten() const { return eaten_; }
    long handedBack() const { return handedBack_; }
    long credited() const { return credited_; }
    long cansPutOut() const { return cansPutOut_; }

private:
    std::optional<std::string> always(const SoakSnapshot& s) const;
    std::optional<std::string> niboshi(const SoakStep& step, const SoakSnapshot& p, const SoakSnapshot& c);
    std::optional<std::string> wallet(const SoakStep& step, const SoakSnapshot& p, const SoakSnapshot& c) const;
    std::optional<std::string> neverDown(const SoakSnapshot& p, const SoakSnapshot& c);

    SoakSnapshot last_;
    long checks_ = 0;
    int transformations_ = 0;
    std::set<std::string> tricksSeen_;
    long putOut_ = 0, eaten_ = 0, handedBack_ = 0, credited_ = 0, cansPutOut_ = 0;
};
