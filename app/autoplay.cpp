/*
 * Drives a launched game with a seeded random player and tests the game's saved entries, wallet
 * and room against a rule set as it goes. The loop in run asks act for one choice at a time; act
 * picks a handler by the screen showing, and the handlers end in taps, drags, stretches of frames,
 * absences or restarts. These report what was done to check, which takes a snapshot and hands both
 * to the rules. A false result travels back up through the handlers and stops the loop, with the
 * reason kept in failure_. The game must be launched and the rules started from a first snapshot
 * before any step is checked.
 */
#include "app/autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <vector>

#include "app/launched_game.h"
#include "app/leave_signals.h"
#include "app/purchase_view.h"
#include "app/soak_invariants.h"
#include "app/state_dump.h"
#include "app/window_front.h"
#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/settings_store.h"
#include "engine/ui.h"
#include "game/saved_keys.h"
#include "game/scene_state.h"
#include "room/game_layer.h"
#include "room/tags.h"
#include "sprites/items.h"

namespace fs = std::filesystem;
using engine::director;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// Simulated seconds per frame: one played second is 50 frames, however long they take to run.
constexpr double frameSeconds = 0.02;

// A dynamic_cast of null gives null, so having no running screen and having one that is not a
// SceneState both come out as the empty name.
std::string screenName() {
    auto* s = dynamic_cast<SceneState*>(runningScreen());
    return s ? s->sceneName() : "";
}

// Uses the world box rather than the node's own position, because the point is passed straight to
// director().touch.
Vec2 centreOf(const engine::Node* n) {
    const engine::Rect r = n->worldBoundingBox();
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// The first visible node under `root` (depth first, in drawing order) that
// `match` accepts.
engine::Node* findNode(engine::Node* root, const std::function<bool(engine::Node*)>& match) {
    // A hidden node ends the search of its whole subtree, so a visible child under a hidden parent
    // is not found, just as a player could not see it.
    if (!root || !root->isVisible()) return nullptr;
    if (match(root)) return root;
    for (const auto& c : root->getChildren())
        if (engine::Node* found = findNode(c.get(), match)) return found;
    return nullptr;
}

// Searches from the running screen by picture name; null when no visible button has that picture,
// which tapNode accepts.
engine::Node* findButton(const std::string& image) {
    return findNode(runningScreen(), [&](engine::Node* n) {
        auto* b = dynamic_cast<engine::Button*>(n);
        return b && b->imageName() == image;
    });
}

// Matches the whole label text exactly, so the words passed in must equal those on the menu item.
engine::Node* findMenuItem(engine::Node* root, const std::string& text) {
    return findNode(root, [&](engine::Node* n) {
        auto* item = dynamic_cast<engine::MenuItemLabel*>(n);
        return item && item->label() && item->label()->getString() == text;
    });
}

// A choice of the sandbox: a button with its words on it, or a menu item
// where the button's picture is missing.
engine::Node* findChoice(engine::Node* root, const std::string& text) {
    // The menu item is tried first. Only when there is none does the search look for a button that
    // has a label with these words among its direct children.
    if (engine::Node* item = findMenuItem(root, text)) return item;
    return findNode(root, [&](engine::Node* n) {
        if (!dynamic_cast<engine::Button*>(n)) return false;
        for (const auto& c : n->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(c.get()); label && label->getString() == text) return true;
        return false;
    });
}

// Looks among the room's direct children only. Null stands for no room, no such child, or a hidden
// one, so callers can use it as a test for what is on offer.
engine::Node* roomChild(int tagValue) {
    GameLayer* room = runningRoom();
    engine::Node* n = room ? room->getChildByTag(tagValue) : nullptr;
    return n && n->isVisible() ? n : nullptr;
}

// One run of the simulated player. Its bool methods return true to carry on, also when there was
// nothing to do, and false once a rule is broken, so a caller must pass false on at once.
class Player {
public:
    Player(const AutoplayOptions& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err), rng_(options.seed) {}

    int run(AutoplaySummary& summary);

private:
    // --- the player's dice ---
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    // The draw lies from 0 up to but not including 1, so chance(0) is false and chance(1) is true.
    bool chance(double p) { return uniform(0, 1) < p; }
    // Spread over orders of magnitude: many short absences, a few long ones.
    double logUniform(double a, double b) { return std::exp(uniform(std::log(a), std::log(b))); }

    // --- the game, from the outside ---
    void launch(std::int64_t now);
    SoakSnapshot snapshot();
    bool check(const SoakStep& step);
    bool touch(TouchPhase phase, Vec2 p, int invitesAccepted = 0, int cansBought = 0);
    bool tap(Vec2 p, int invitesAccepted = 0, int cansBought = 0);
    // A missing node counts as success without a touch or a check. No time passes then, and the
    // next act makes a fresh draw.
    bool tapNode(engine::Node* n, int invitesAccepted = 0, int cansBought = 0) {
        return !n || tap(centreOf(n), invitesAccepted, cansBought);
    }
    bool drag(Vec2 from, Vec2 to, int moves);
    bool play(double seconds);
    bool goAway(std::int64_t seconds);
    bool restart();
    void shotIfNew(const std::string& kind);

    // --- one choice per screen ---
    bool act();
    bool actTitle();
    bool actHowtoplay();
    bool actStore();
    bool actRoom(GameLayer& room);
    bool actPlay(GameLayer& room);
    bool actTransformation();
    bool actDiary();
    bool actDialog();

    // Stores the reason and returns false, so a caller can fail and report in one return
    // statement.
    bool fail(const std::string& what) {
        failure_ = what;
        return false;
    }

    AutoplayOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    // The one source of the player's choices. Adding, removing or reordering a draw changes
    // everything that the same seed does afterwards.
    std::mt19937_64 rng_;
    // Replaced at each restart. runtime() goes through this pointer, so it can be called only
    // between a launch and the reset in restart.
    std::unique_ptr<LaunchedGame> game_;
    GameRuntime& runtime() { return game_->runtime(); }
    SoakInvariants rules_;
    std::string failure_;

    // The room seen by the last snapshot, kept only to compare addresses; it is not owned and must
    // not be dereferenced, since the room may be gone.
    GameLayer* lastRoom_ = nullptr;
    bool lastInRoom_ = false;
    // Number of the current stay in a room. It lets the rules tell counts of a fresh room from
    // counts that carry on from the step before.
    int roomLife_ = 0;
    int roomNodesMost_ = 0;

    // Simulated seconds, in frames and in absences. Only the first counts towards the hours asked
    // for.
    double played_ = 0, away_ = 0;
    int restarts_ = 0, absences_ = 0, launches_ = 0;
    long steps_ = 0;
    std::set<std::string> shotKinds_;
    int shots_ = 0;
    bool shotsUnavailableSaid_ = false;
    // Set when a transformation showed a box and cleared when the retry button is tapped, so that
    // the boxes_cleared shot is taken only after boxes were seen.
    bool hadBoxes_ = false;
    std::map<std::string, double> timeBy_;
    // The saved entries at the last step that passed, used to list what changed when a later step
    // fails.
    std::map<std::string, std::int64_t> lastStore_;
    // Names the place for the time table and for failure messages. Rooms are split by play state,
    // so the diary and ordinary play get separate entries.
    static std::string whereNow() {
        if (GameLayer* room = runningRoom()) return "room state " + std::to_string(dumpValue(room->playState()));
        return screenName().empty() ? "none" : screenName();
    }
};

// Builds a new game at the given clock time. The launch number is added to the scaled seed, so
// seed 1 gives 1000003 at the first launch and 1000004 at the second; the mask keeps 31 bits,
// which fit a non-negative long on every platform.
void Player::launch(std::int64_t now) {
    RuntimeOptions o = options_.runtime;
    o.now = now;
    // Each launch draws its own stream, still fixed by the seed.
    o.seed = static_cast<long>((options_.seed * 1000003u + static_cast<std::uint64_t>(launches_++)) & 0x7fffffff);
    // A renderer is attached only when screenshots are wanted, as shotIfNew returns early without
    // a folder.
    game_ = std::make_unique<LaunchedGame>(o, [this](GameRuntime&) {
        if (!options_.shotsDir.empty()) attachOffscreenRenderer();
    });
    // A room of the new game may be allocated at the address of the old one. Forgetting the old
    // pointer makes the next snapshot count it as a new stay.
    lastRoom_ = nullptr;
    lastInRoom_ = false;
}

// Reads the state the rules compare. It also updates the room tracking, yet calling it twice in a
// row is harmless: the second call sees the same room and does not count another stay.
SoakSnapshot Player::snapshot() {
    SoakSnapshot s;
    auto& d = director();
    s.store = d.settings().entries();
    s.wallet = runtime().host().wallet().count(keys::nekokanItem);
    s.now = d.clock().now();
    GameLayer* room = runningRoom();
    // A stay begins when the room differs from the last one seen, or when the previous snapshot
    // was taken outside any room.
    if (room && (room != lastRoom_ || !lastInRoom_)) ++roomLife_;
    lastRoom_ = room;
    lastInRoom_ = room != nullptr;
    s.roomLife = roomLife_;
    // Outside a room the room fields keep their defaults, and inRoom tells the rules not to read
    // them as counts.
    if (!room) return s;
    s.inRoom = true;
    s.roomNodes = static_cast<int>(room->getChildren().size());
    roomNodesMost_ = std::max(roomNodesMost_, s.roomNodes);
    s.stageNum = room->stageNum;
    s.roomPutOut = room->niboshiPutOut;
    s.roomEaten = room->niboshiEaten;
    for (const auto& c : room->getChildren()) {
        if (c->getTag() != tag::food) continue;
        auto* item = dynamic_cast<Items*>(c.get());
        // Only food in state 0 counts as lying; items in other states are still children of the
        // room but are passed over.
        if (!item || item->getState() != 0) continue;
        if (item->getItemType() == Items::Nekokan)
            ++s.nekokanLying;
        else
            ++s.niboshiLying;
    }
    return s;
}

// Each checked step passes through here, with the step saying what the player did, so the rules
// can tell an allowed change from a loss.
bool Player::check(const SoakStep& step) {
    ++steps_;
    SoakSnapshot now = snapshot();
    // The kinds below are indexed by the value of SoakStep::Kind and must stay in its order. A key
    // that was absent before and now holds 5 is listed as key=(none)->5.
    if (auto broken = rules_.step(step, now)) {
        // What moved in the store, so the failure can be followed up.
        static const char* kinds[] = {"touch", "frames", "foreground", "restart"};
        std::string moved;
        for (const auto& [key, value] : now.store) {
            auto was = lastStore_.find(key);
            if (was == lastStore_.end() || was->second != value)
                moved += " " + key + "=" +
                         (was == lastStore_.end() ? std::string("(none)") : std::to_string(was->second)) + "->" +
                         std::to_string(value);
        }
        return fail(*broken + " [" + kinds[static_cast<int>(step.kind)] + " on " + whereNow() + ";" + moved + "]");
    }
    // Reached only when the rules held. After a failure the older entries stay, since the message
    // compares against them.
    lastStore_ = std::move(now.store);
    return true;
}

// Sends a single phase and checks it, which lets drag run frames between the phases. The two
// counts declare what this touch is entitled to change.
bool Player::touch(TouchPhase phase, Vec2 p, int invitesAccepted, int cansBought) {
    director().touch(phase, p);
    SoakStep step{SoakStep::Kind::Touch, 0, cansBought, invitesAccepted};
    return check(step);
}

// Sends both phases before the one check, so cans or invitations gained by the tap are declared
// once and not once per phase.
bool Player::tap(Vec2 p, int invitesAccepted, int cansBought) {
    director().touch(TouchPhase::Began, p);
    director().touch(TouchPhase::Ended, p);
    SoakStep step{SoakStep::Kind::Touch, 0, cansBought, invitesAccepted};
    return check(step);
}

// Moves in equal parts with two frames before each: with 4 moves the finger stops at a quarter,
// half, three quarters and the end, over 8 frames.
bool Player::drag(Vec2 from, Vec2 to, int moves) {
    if (!touch(TouchPhase::Began, from)) return false;
    for (int i = 1; i <= moves; ++i) {
        if (!play(frameSeconds * 2)) return false;
        // The frames just played may have ended the game. The drag is then dropped as a success,
        // and run does the restart.
        if (director().hasEnded() || !game_) return true;
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        if (!touch(TouchPhase::Moved, from + (to - from) * t)) return false;
    }
    return touch(TouchPhase::Ended, to);
}

// Runs whole frames, at least one: 0.2 seconds is 10 frames, and 0.001 rounds to 0 and is raised
// to 1. It stops early when the game ends or a leave signal arrives, and books only the frames
// that ran.
bool Player::play(double seconds) {
    const long n = std::max(1L, std::lround(seconds / frameSeconds));
    long ran = 0;
    for (; ran < n && !director().hasEnded() && !leaveSignal(); ++ran) runtime().frame(frameSeconds);
    played_ += static_cast<double>(ran) * frameSeconds;
    // The whole stretch is booked to the screen showing after it, even if the screen changed on
    // the way.
    timeBy_[whereNow()] += static_cast<double>(ran) * frameSeconds;
    return check({SoakStep::Kind::Frames, static_cast<double>(ran) * frameSeconds, 0, 0});
}

// The clock has to move between background and foreground, so that the game finds the gap when it
// returns. The time goes to away_ and not to played_.
bool Player::goAway(std::int64_t seconds) {
    runtime().background();
    if (auto* c = runtime().manualClock()) c->advance(static_cast<double>(seconds));
    runtime().foreground();
    away_ += static_cast<double>(seconds);
    ++absences_;
    return check({SoakStep::Kind::Foreground, 0, 0, 0});
}

// Compares three states in turn: memory against the file just written, the file against the
// relaunched game, and then the ordinary step rules.
bool Player::restart() {
    // Quitting: the host's end of the app, then a new process on the same data.
    runtime().shutdown();
    const auto memory = director().settings().entries();
    // Opens the settings file afresh from disk, so this shows what a new process would read and
    // not what the running game holds.
    const auto flushed = engine::SettingsStore(options_.runtime.dataDir, "settings.json").entries();
    // On failure the old game stays alive, because run still takes a snapshot and may write a dump
    // from it.
    if (auto broken = rules_.beforeRestart(memory, flushed)) return fail(*broken);
    // The wallet and the clock must be read before the reset, which destroys the game they are
    // read through.
    const int walletBefore = runtime().host().wallet().count(keys::nekokanItem);
    const std::int64_t quitAt = director().clock().now();
    // The old game is destroyed first. Assigning a new one in launch would otherwise build it
    // while the old one still existed.
    game_.reset();
    // The gap is 5 seconds to 6 hours on a logarithmic scale, so about half of the gaps are
    // shorter than 329 seconds.
    const auto gap = static_cast<std::int64_t>(logUniform(5, 6 * 3600));
    away_ += static_cast<double>(gap);
    launch(quitAt + gap);
    ++restarts_;
    const SoakSnapshot after = snapshot();
    if (auto broken = rules_.afterRestart(flushed, walletBefore, after)) return fail(*broken);
    return check({SoakStep::Kind::Restart, 0, 0, 0});
}

// Takes one picture per kind in a whole run. The kind is marked before the attempt, so a failed
// write is not tried again at each later visit.
void Player::shotIfNew(const std::string& kind) {
    if (options_.shotsDir.empty() || shotKinds_.count(kind)) return;
    shotKinds_.insert(kind);
    engine::Renderer* r = director().renderer();
    if (!r) {
        if (!shotsUnavailableSaid_) out_ << "autoplay: screenshots are unavailable (this build has no renderer)\n";
        shotsUnavailableSaid_ = true;
        return;
    }
    // Drawn right before writing, so the picture shows this moment. The number in the name gives
    // the order: the third shot, of the store, is 03_store.png.
    if (auto* scene = director().getRunningScene()) r->render(scene);
    char name[64];
    std::snprintf(name, sizeof name, "%02d_%s.png", ++shots_, kind.c_str());
    std::string error;
    const std::string path = (fs::path(options_.shotsDir) / name).string();
    if (r->writePng(path, error))
        out_ << "autoplay: shot " << path << "\n";
    else
        err_ << "autoplay: cannot write " << path << ": " << error << "\n";
}

// Makes one choice for whatever is showing. During a transition it only lets time pass, so that no
// tap lands on a screen that is being replaced.
bool Player::act() {
    if (director().inTransition()) return play(0.2);
    const std::string screen = screenName();
    if (screen == "TitleScene") return actTitle();
    if (screen == "Howtoplay") return actHowtoplay();
    if (screen == "StoreWindow") return actStore();
    if (GameLayer* room = runningRoom()) return actRoom(*room);
    // A screen with no handler still uses up 10 frames, so the played time grows and the loop in
    // run can end.
    return play(0.2);
}

// The draws are made one after another, so each applies to what the earlier ones left: 50%
// waiting, 2% Back, 5.76% the help button and 42.24% start.
bool Player::actTitle() {
    shotIfNew("title");
    if (chance(0.5)) return play(uniform(0.2, 2.0));  // the story plays meanwhile
    if (chance(0.04)) {
        director().keyReleased(engine::KeyCode::Back);  // ends the app
        // The key event is not a touch but is checked as one that grants nothing. If it ended the
        // game, run sees that after act returns.
        return check({SoakStep::Kind::Touch, 0, 0, 0});
    }
    if (chance(0.12)) return tapNode(findButton("htpButton.png"));
    return tapNode(findButton("startButton.png"));
}

bool Player::actHowtoplay() {
    shotIfNew("howtoplay");
    // One draw split into bands: 35% right arrow, 20% left arrow, 20% waiting, 13% Back and 12%
    // the return button. An arrow that is not showing makes the choice do nothing.
    const double r = uniform(0, 1);
    if (r < 0.35) return tapNode(findButton("arrowR_line.png"));
    if (r < 0.55) return tapNode(findButton("arrowL_line.png"));
    if (r < 0.75) return play(uniform(0.3, 2));
    if (r < 0.88) {
        director().keyReleased(engine::KeyCode::Back);
        return check({SoakStep::Kind::Touch, 0, 0, 0});
    }
    return tapNode(findButton("returnBackButton.png"));
}

bool Player::actStore() {
    shotIfNew("store");
    engine::Node* layer = runningScreen();
    // While the purchase view is open its own choices are the only ones made, as the buttons
    // beneath it belong to the store.
    if (engine::Node* view = layer ? layer->getChildByTag(PurchaseView::kTag) : nullptr) {
        shotIfNew("purchase");
        // Must equal the words on the view's choice to the letter. If it is not found, the player
        // falls through to closing the view.
        const std::string buy = "猫缶を" + std::to_string(PurchaseView::kCansPerTap) + "個もらう (無料)";
        if (chance(0.35))
            if (engine::Node* item = findChoice(view, buy)) return tapNode(item, 0, PurchaseView::kCansPerTap);
        return tapNode(findChoice(view, "閉じる"));
    }
    // Bands: 25% waiting, 10% the sign, 10% opening or closing the credits, 5% the recommendation
    // and 50% leaving. When creditDammy.png shows, leaving taps that first, and a later act goes
    // on to the return button.
    const double r = uniform(0, 1);
    if (r < 0.25) return play(uniform(0.5, 20));
    if (r < 0.35) return tapNode(findButton("buyKanbanButton.png"));
    if (r < 0.45) {
        if (engine::Node* close = findButton("creditDammy.png")) return tapNode(close);
        return tapNode(findButton("creditButton.png"));
    }
    if (r < 0.5) return tapNode(findButton("recommendNekoButton.png"));
    if (engine::Node* close = findButton("creditDammy.png")) return tapNode(close);
    return tapNode(findButton("returnBackButton.png"));
}

bool Player::actRoom(GameLayer& room) {
    shotIfNew("room");
    switch (room.playState()) {
    case PlayState::playing: return actPlay(room);
    case PlayState::henshin: return actTransformation();
    case PlayState::zukan: shotIfNew("diary"); return actDiary();
    case PlayState::ending: shotIfNew("ending"); return play(uniform(0.5, 2));
    case PlayState::inviteDialog: shotIfNew("invitation"); return actDialog();
    default: return play(uniform(0.2, 1));
    }
}

// One choice in ordinary play. A retry button left on show is tapped four times in five; otherwise
// the player goes on as if it were not there.
bool Player::actPlay(GameLayer& room) {
    if (engine::Node* retry = roomChild(tag::retryButton)) {
        if (hadBoxes_ && !roomChild(tag::boxFirst)) shotIfNew("boxes_cleared");
        if (chance(0.8)) {
            hadBoxes_ = false;
            return tapNode(retry);
        }
    }
    // One draw serves all the bands below. A band whose condition fails passes the draw on: 0.64
    // with niboshi already chosen becomes the teaser button, or the diary button when food is out.
    const double r = uniform(0, 1);
    const int stock = director().settings().getInteger(keys::niboshi);
    const bool foodOut = room.getChildByTag(tag::food) != nullptr;
    if (room.isJyarashi) {
        // Teaser play: wave it about, then put it away.
        if (r < 0.6) {
            const Vec2 a{static_cast<float>(uniform(60, 580)), static_cast<float>(uniform(200, 900))};
            const Vec2 b{static_cast<float>(uniform(60, 580)), static_cast<float>(uniform(200, 900))};
            // 3 to 11 moves, each checked on its own. A false result means a broken rule and must
            // not be followed by more play.
            if (!drag(a, b, static_cast<int>(uniform(3, 12)))) return false;
            return play(uniform(0.2, 2));
        }
        if (r < 0.8) return play(uniform(0.5, 3));
        return tapNode(room.jyarashiButton.get());
    }
    if (r < 0.45) {
        // With no niboshi to put out, a tap would be wasted, so the player leaves for 2 minutes to
        // 4 hours three times in ten and otherwise waits.
        if (stock == 0 && room.itemType == Items::Niboshi)
            return chance(0.3) ? goAway(static_cast<std::int64_t>(logUniform(120, 4 * 3600))) : play(uniform(1, 10));
        // Food near the cat, within the floor above the buttons.
        Vec2 c = room.catNode ? room.catNode->getPosition() : Vec2{320, 500};
        // With a visible height of 1136 the food lands between 190 and 956. std::clamp needs its
        // lower bound not above the upper, so the visible height must be at least 370.
        const float top = director().getVisibleSize().height - 180;
        c.x = std::clamp(c.x + static_cast<float>(uniform(-180, 180)), 40.0f, 600.0f);
        c.y = std::clamp(c.y + static_cast<float>(uniform(-180, 180)), 190.0f, top);
        if (!tap(c)) return false;
        return play(uniform(0.2, 2.5));
    }
    if (r < 0.58) return play(uniform(0.5, 6));
    // Switches to the other kind of food. The next band only switches back to niboshi, so cans are
    // selected for a smaller share of the time.
    if (r < 0.62) return tapNode(room.itemType == Items::Niboshi ? room.nekokanButton.get() : room.niboshiButton.get());
    if (r < 0.66 && room.itemType != Items::Niboshi) return tapNode(room.niboshiButton.get());
    if (r < 0.69 && !foodOut) return tapNode(room.jyarashiButton.get());
    if (r < 0.72) return tapNode(room.zukanButton.get());
    if (r < 0.745 && !foodOut) return tapNode(roomChild(tag::buyNekokanButton));
    if (r < 0.76) return tapNode(roomChild(tag::stageChangeButton));
    if (r < 0.80) return goAway(static_cast<std::int64_t>(logUniform(10, 3 * 3600)));
    // Back and the restart below are narrow bands, 0.3% and 0.2%, because each can cost the player
    // the room and the way back into it.
    if (r < 0.803) {
        director().keyReleased(engine::KeyCode::Back);
        return check({SoakStep::Kind::Touch, 0, 0, 0});
    }
    if (r < 0.805) return restart();  // the app closed from outside
    return play(uniform(0.3, 3));
}

// Handles one box per call: the first visible one is waited on, dragged or given up, and the loop
// goes on only past tags that have no box showing.
bool Player::actTransformation() {
    shotIfNew("transformation");
    for (int t = tag::boxFirst; t <= tag::boxLast; ++t) {
        engine::Node* box = roomChild(t);
        if (!box) continue;
        hadBoxes_ = true;
        shotIfNew("boxes");
        // Sometimes the player gives up on the rest and plays on.
        if (roomChild(tag::retryButton) && chance(0.05)) return tapNode(roomChild(tag::retryButton));
        if (chance(0.3)) return play(uniform(0.1, 1));
        const Vec2 from = centreOf(box);
        // Up to 700 sideways and 300 up or down from the box's centre, so some drags move it far
        // and others hardly at all.
        const Vec2 to = from + Vec2{static_cast<float>(uniform(-700, 700)), static_cast<float>(uniform(-300, 300))};
        return drag(from, to, static_cast<int>(uniform(2, 6)));
    }
    // Reached only when no box is showing.
    if (engine::Node* retry = roomChild(tag::retryButton)) {
        if (hadBoxes_) shotIfNew("boxes_cleared");
        if (chance(0.7)) {
            hadBoxes_ = false;
            return tapNode(retry);
        }
    }
    return play(uniform(0.2, 1));
}

bool Player::actDiary() {
    if (GameLayer* room = runningRoom(); room && room->diary.isZukanBig) shotIfNew("diary_entry");
    const double r = uniform(0, 1);
    if (r < 0.3) return tapNode(roomChild(tag::zukanNext));
    if (r < 0.45) return tapNode(roomChild(tag::zukanBack));
    // The cast drops the fraction, giving an offset of 0 to 3. An entry that is not on the page is
    // null, and the tap does nothing.
    if (r < 0.65) return tapNode(roomChild(tag::zukanEntryFirst + static_cast<int>(uniform(0, 4))));
    if (r < 0.7) return tapNode(roomChild(tag::tweetButton));
    if (r < 0.8) return play(uniform(0.2, 2));
    return tapNode(roomChild(tag::zukanReturn));
}

bool Player::actDialog() {
    engine::Node* dialog = roomChild(tag::inviteDialog);
    if (!dialog) return play(0.2);
    // The 1 declares an accepted invitation to the rules. If the item is missing, tapNode makes no
    // check, so nothing is declared.
    if (chance(0.5)) return tapNode(findMenuItem(dialog, "つぶやく"), 1);
    return tapNode(findMenuItem(dialog, "やめておく"));
}

int Player::run(AutoplaySummary& summary) {
    const auto began = std::chrono::steady_clock::now();
    std::error_code ec;
    // The error code keeps this from throwing. A folder that cannot be used shows up later as a
    // message for each picture.
    if (!options_.shotsDir.empty()) fs::create_directories(options_.shotsDir, ec);
    launch(options_.runtime.now.value_or(0));
    // The starting point for every later comparison, also when the data folder already holds a
    // save.
    SoakSnapshot first = snapshot();
    lastStore_ = first.store;
    rules_.start(first);

    const double target = options_.hours * 3600;
    bool ok = true;
    // Absences do not shorten the run, since only played_ is tested against the target.
    while (ok && played_ < target && !leaveSignal()) {
        ok = act();
        // The game ending is part of play and no failure: the player quits properly and launches
        // again.
        if (ok && director().hasEnded()) ok = restart();
    }
    // The game as the player left it, before the last restart.
    bool dumped = true;
    // Must come before the final restart, which adds a gap and a new launch to the state.
    if (!options_.dumpFile.empty()) {
        std::ofstream file(options_.dumpFile);
        file << dumpState(runtime()).dump(2) << "\n";
        dumped = static_cast<bool>(file);
    }
    // A last restart shows that the end state survives too; a signal asks
    // only for the leave step.
    if (leaveSignal())
        runtime().shutdown();
    else if (ok)
        ok = restart();

    // Taken on failure too, so the summary is filled in on every outcome.
    const SoakSnapshot last = snapshot();
    const double realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    summary.playedHours = played_ / 3600;
    summary.awayHours = away_ / 3600;
    summary.transformations = rules_.transformations();
    summary.tricksSeen = static_cast<int>(rules_.tricksSeen().size());
    summary.level = static_cast<int>(last.value(keys::level));
    summary.stagenum = static_cast<int>(last.value(keys::stagenum));
    summary.stock = static_cast<long>(last.value(keys::niboshi));
    summary.wallet = last.wallet;
    summary.restarts = restarts_;
    summary.absences = absences_;
    summary.shots = shots_;
    summary.steps = steps_;
    summary.checks = rules_.checks();
    summary.niboshiPutOut = rules_.putOut();
    summary.niboshiEaten = rules_.eaten();
    summary.niboshiHandedBack = rules_.handedBack();
    summary.niboshiCredited = rules_.credited();
    summary.cansPutOut = rules_.cansPutOut();
    summary.roomNodesMost = roomNodesMost_;
    summary.failure = failure_;

    char line[160];
    out_ << "autoplay summary (seed " << options_.seed << ")\n";
    std::snprintf(line, sizeof line, "  simulated hours: %.2f played, %.1f away\n", summary.playedHours,
                  summary.awayHours);
    out_ << line;
    out_ << "  transformations: " << summary.transformations << "\n";
    out_ << "  distinct tricks seen: " << summary.tricksSeen << " of 28\n";
    // The saved level counts from 0 and is shown from 1: a saved 0 prints as level 1.
    out_ << "  level: " << summary.level + 1 << " (saved " << summary.level << "), stage " << summary.stagenum << "\n";
    out_ << "  stock: " << summary.stock << " niboshi\n";
    out_ << "  wallet: " << summary.wallet << " cans\n";
    out_ << "  restarts: " << summary.restarts << ", times away: " << summary.absences << "\n";
    out_ << "  niboshi: credited " << summary.niboshiCredited << ", put out " << summary.niboshiPutOut << ", eaten "
         << summary.niboshiEaten << ", handed back " << summary.niboshiHandedBack << "; cans put out "
         << summary.cansPutOut << "\n";
    out_ << "  time played by screen:";
    for (const auto& [where, seconds] : timeBy_) {
        // The divisor is at least 1 second, so a run stopped before any frame does not divide by
        // zero.
        std::snprintf(line, sizeof line, " %s %.0f%%;", where.c_str(), 100 * seconds / std::max(1.0, played_));
        out_ << line;
    }
    out_ << "\n";
    out_ << "  most children in the room: " << summary.roomNodesMost << "\n";
    out_ << "  invariant checks run: " << summary.checks << " (" << summary.steps << " steps)\n";
    std::snprintf(line, sizeof line, "  real time: %.1f s (%.0fx real time)\n", realSeconds,
                  realSeconds > 0 ? played_ / realSeconds : 0.0);
    out_ << line;
    // A broken rule is reported ahead of a failed dump: when both happen, the result is 1 and not
    // 2.
    if (!failure_.empty()) {
        err_ << "autoplay: invariant broken after " << summary.playedHours << " h played (step " << steps_
             << "): " << failure_ << "\n";
        return 1;
    }
    out_ << "  every invariant held\n";
    if (!dumped) {
        err_ << "autoplay: cannot write " << options_.dumpFile << "\n";
        return 2;
    }
    return 0;
}

}  // namespace

int runAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err, AutoplaySummary* summary) {
    AutoplaySummary local;
    // The player keeps references to both streams, so they must outlive it; the local summary
    // gives run somewhere to write when the caller wants none.
    Player player(options, out, err);
    return player.run(summary ? *summary : local);
}
