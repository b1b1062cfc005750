/*
 * Feeds hand-made SDL events to EventTranslator and checks the touches, state changes and key
 * presses that come out, then sends the same kind of events through handleWindowEvent to a
 * launched game. The translator keeps state between calls (the touch in progress, whether the
 * window counts as away), so the order of events within a test matters and a test that needs a
 * fresh start builds its own translator. SDL positions have y down and design positions y up, so
 * expected values are flipped against 1136. In the runtime tests the effects are read from the
 * game runtime and from the global director and its settings.
 */
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL

#include <SDL.h>

#include "app/launched_game.h"
#include "engine/director.h"
#include "engine/sdl/front_events.h"
#include "engine/settings_store.h"
#include "game/saved_keys.h"

using engine::TouchPhase;
using engine::sdl::EventTranslator;
using engine::sdl::FrontEvent;
using K = FrontEvent::Kind;

// The window front end's handler: the one way window events reach the game.
void handleWindowEvent(GameRuntime& runtime, EventTranslator& translator, const SDL_Event& event);

namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event keyUp(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

// Leaves finger touch at its default and passes no window size, so translators made here are for
// mouse, key and window events.
EventTranslator translatorFor(engine::Size window, engine::Size design) {
    EventTranslator t;
    t.setViewport(engine::sdl::Viewport::fit(window, design));
    return t;
}

}  // namespace

TEST(FrontEventsTest, MouseIsTheOneTouchInDesignUnits) {
    // A half-size window with bars left and right: the design area is 320 wide at x 40.
    auto t = translatorFor({400, 568}, {640, 1136});
    // The scale is min(400/640, 568/1136) = 0.5. So x 200 becomes (200 - 40) / 0.5 = 320, and y
    // 457 becomes 1136 - 457 / 0.5 = 222.
    auto began = t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 40 + 160, 568 - 111));
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0].phase, TouchPhase::Began);
    EXPECT_NEAR(began[0].location.x, 320, 0.6);
    EXPECT_NEAR(began[0].location.y, 222, 0.6);
    // y 568 is one past the last row of the window, 567, and lands on design y 0. A drag that
    // reaches the very edge still has to count as a move.
    auto moved = t.translate(mouseMotion(40 + 10, 568));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].phase, TouchPhase::Moved);
    EXPECT_NEAR(moved[0].location.y, 0, 0.6);
    auto ended = t.translate(mouseButton(SDL_MOUSEBUTTONUP, 40 + 10, 500));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].phase, TouchPhase::Ended);
    EXPECT_FALSE(t.dragging());
    EXPECT_TRUE(t.translate(mouseMotion(100, 100)).empty()) << "moves without a press are no touch";
}

TEST(FrontEventsTest, PressesThatAreNoTouchOfTheGame) {
    auto t = translatorFor({400, 568}, {640, 1136});
    // The left bar covers x 0 to 40, so x 20 is outside the design area and must not start a
    // touch.
    EXPECT_TRUE(t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 20, 300)).empty()) << "on the letterbox";
    EXPECT_TRUE(t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 200, 300, SDL_BUTTON_RIGHT)).empty());
    EXPECT_TRUE(t.translate(mouseButton(SDL_MOUSEBUTTONUP, 200, 300)).empty()) << "a release without a press";
}

TEST(FrontEventsTest, LeavingTheWindowOrTheForegroundMidDragCancels) {
    for (Uint8 how :
         {Uint8(SDL_WINDOWEVENT_LEAVE), Uint8(SDL_WINDOWEVENT_FOCUS_LOST), Uint8(SDL_WINDOWEVENT_MINIMIZED)}) {
        // A new translator for each way of leaving, since the away state left by one would change
        // what the next reports.
        auto t = translatorFor({640, 1136}, {640, 1136});
        t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
        t.translate(mouseMotion(120, 90));
        // The cancel carries the last position of the drag, (120, 90) flipped to (120, 1046),
        // because these window events have no pointer position of their own. The window is 1:1
        // with the design, which lets the comparison be exact.
        auto out = t.translate(windowEvent(how));
        // Losing focus or being minimised also means going to the background, so the result may
        // hold more than the touch. The cancel has to come first, so that the drag is over before
        // the game is told it is away.
        ASSERT_FALSE(out.empty()) << int(how);
        EXPECT_EQ(out[0], (FrontEvent{K::Touch, TouchPhase::Cancelled, {120, 1136 - 90}})) << int(how);
        EXPECT_FALSE(t.dragging());
        // The button is still physically down after the cancel. Its later release must not end a
        // touch that the game has already seen cancelled.
        EXPECT_TRUE(t.translate(mouseButton(SDL_MOUSEBUTTONUP, 120, 90)).empty()) << "the touch is over";
    }
}

TEST(FrontEventsTest, WindowStateBecomesBackgroundAndForegroundOnce) {
    struct Step {
        Uint8 event;
        std::vector<K> want;
    };
    // The rows are one continuous session, not separate cases: what a row expects depends on
    // whether the rows before it left the window away or present. Adding or moving a row changes
    // the meaning of those after it.
    const Step steps[] = {
        {SDL_WINDOWEVENT_SHOWN, {}},  // start-up is not a return
        {SDL_WINDOWEVENT_FOCUS_GAINED, {}},
        {SDL_WINDOWEVENT_FOCUS_LOST, {K::Background}},
        {SDL_WINDOWEVENT_MINIMIZED, {}},  // already away
        {SDL_WINDOWEVENT_RESTORED, {K::Foreground}},
        {SDL_WINDOWEVENT_FOCUS_GAINED, {}},
        {SDL_WINDOWEVENT_MINIMIZED, {K::Background}},
        {SDL_WINDOWEVENT_SHOWN, {K::Foreground}},
        {SDL_WINDOWEVENT_EXPOSED, {K::Redraw}},  // uncovered: its picture is gone
        {SDL_WINDOWEVENT_SIZE_CHANGED, {K::Redraw}},
        {SDL_WINDOWEVENT_CLOSE, {K::Quit}},
    };
    // One translator for all rows, as the away state has to carry over from step to step.
    auto t = translatorFor({640, 1136}, {640, 1136});
    int i = 0;
    for (const Step& s : steps) {
        std::vector<K> got;
        for (const auto& e : t.translate(windowEvent(s.event))) got.push_back(e.kind);
        EXPECT_EQ(got, s.want) << "step " << i++;
    }
}

TEST(FrontEventsTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    auto t = translatorFor({640, 1136}, {640, 1136});
    // The back key is reported on release; no key-down event is sent here.
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        auto out = t.translate(keyUp(k));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, K::Back);
    }
    EXPECT_TRUE(t.translate(keyUp(SDLK_SPACE)).empty());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(t.translate(quit).size(), 1u);
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y down, not as pixels like
// the mouse.
static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A phone-shaped window twice the design size: fractions map to design units
// as (x * 640, 1136 - y * 1136).
static EventTranslator fingerTranslator() {
    EventTranslator t;
    // The window size is passed along with the viewport because finger fractions have to be scaled
    // by it. Here 0.5 across is pixel 640, which at scale 2 is design x 320.
    t.setViewport(engine::sdl::Viewport::fit({1280, 2272}, {640, 1136}), {1280, 2272});
    t.setFingerTouch(true);
    return t;
}

TEST(FrontEventsTest, TheFirstFingerIsTheOneTouch) {
    auto t = fingerTranslator();
    // y 0.75 is 1136 - 0.75 * 1136 = 284 in design units.
    auto began = t.translate(finger(SDL_FINGERDOWN, 7, 0.5f, 0.75f));
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0].phase, TouchPhase::Began);
    EXPECT_NEAR(began[0].location.x, 320, 0.6);
    EXPECT_NEAR(began[0].location.y, 284, 0.6);
    // While finger 7 holds the touch, nothing finger 8 does may reach the game, neither its press
    // nor its moves nor its lift.
    EXPECT_TRUE(t.translate(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)).empty()) << "a second finger";
    EXPECT_TRUE(t.translate(finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f)).empty());
    EXPECT_TRUE(t.translate(finger(SDL_FINGERUP, 8, 0.2f, 0.2f)).empty()) << "its lift ends nothing";
    auto moved = t.translate(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].phase, TouchPhase::Moved);
    EXPECT_NEAR(moved[0].location.x, 160, 0.6);
    auto ended = t.translate(finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].phase, TouchPhase::Ended);
    EXPECT_FALSE(t.dragging());
    EXPECT_EQ(t.translate(finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f)).size(), 1u) << "the next finger is a new touch";
}

TEST(FrontEventsTest, AFingerLeavingTheWindowCancelsItsTouch) {
    auto t = fingerTranslator();
    ASSERT_EQ(t.translate(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)).size(), 1u);
    // 1.02 is past the bottom edge. The cancel reports the earlier position, y 0.5 or design 568,
    // rather than the one outside.
    auto out = t.translate(finger(SDL_FINGERMOTION, 1, 0.5f, 1.02f));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].phase, TouchPhase::Cancelled);
    EXPECT_NEAR(out[0].location.y, 568, 0.6) << "cancelled where it was last seen inside";
    EXPECT_TRUE(t.translate(finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f)).empty()) << "coming back starts nothing";
    // Finger 1 has lost its touch but is still on the glass, so it keeps blocking other fingers
    // until it lifts.
    EXPECT_TRUE(t.translate(finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f)).empty()) << "still the one finger down";
    // This lift gives no event, but it frees the place for finger 2 below.
    EXPECT_TRUE(t.translate(finger(SDL_FINGERUP, 1, 0.5f, 0.5f)).empty());
    EXPECT_EQ(t.translate(finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f)).size(), 1u);
}

TEST(FrontEventsTest, FingersAreNoTouchUnlessAskedFor) {
    EventTranslator t;
    t.setViewport(engine::sdl::Viewport::fit({1280, 2272}, {640, 1136}), {1280, 2272});
    EXPECT_TRUE(t.translate(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)).empty())
        << "desktop SDL already sends the mouse events of a touch screen";
}

// Runs a whole game from a temporary folder and passes it window events as the front end does.
// dir_ is declared before game_, so the folder object is destroyed after the game; runtime_ is a
// borrowed pointer into game_ and is cleared before the game is destroyed.
class WindowRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = std::make_unique<LaunchedGame>(rigOptions(dir_.path()));
        runtime_ = &game_->runtime();
        translator_.setViewport(engine::sdl::Viewport::fit({640, 1136}, {640, 1136}));
    }
    void TearDown() override {
        runtime_ = nullptr;
        game_.reset();
    }
    void send(const SDL_Event& e) { handleWindowEvent(*runtime_, translator_, e); }
    int stored(const char* key) { return engine::director().settings().getInteger(key); }

    TempFolder dir_{"mofutama-front-"};
    std::unique_ptr<LaunchedGame> game_;
    GameRuntime* runtime_ = nullptr;
    EventTranslator translator_;
};

TEST_F(WindowRuntimeTest, MinimiseAndRestoreCreditTheTimeAway) {
    auto& s = engine::director().settings();
    s.setInteger(keys::niboshi, 10);
    s.flush();
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(runtime_->inBackground());
    EXPECT_TRUE(engine::director().isPaused());
    // The manual clock's starting time is stored at the moment of leaving, and the credit on
    // return is worked out from it.
    EXPECT_EQ(stored(keys::saveTime), 1700000000);
    runtime_->manualClock()->advance(30);
    // If this second event stored the time again, only the last 30 s would count on return instead
    // of the full 60.
    send(windowEvent(SDL_WINDOWEVENT_MINIMIZED));  // still the first time of leaving
    EXPECT_EQ(stored(keys::saveTime), 1700000000);
    runtime_->manualClock()->advance(30);
    send(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(runtime_->inBackground());
    EXPECT_FALSE(engine::director().isPaused());
    // 10 at the start plus 3 for the 60 s between the stored time and the return.
    EXPECT_EQ(stored(keys::niboshi), 13) << "60 s away: 3 niboshi";
    EXPECT_EQ(stored(keys::saveTime), 1700000060);
    // A restored window often gets focus as a separate event. The game is already in the
    // foreground by then, so this one must change nothing.
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(stored(keys::niboshi), 13) << "one return credits once";
}

TEST_F(WindowRuntimeTest, EscapeOnTheTitleEndsTheGame) {
    // No scene change comes before this, so the back key meets the screen the game starts on.
    send(keyUp(SDLK_ESCAPE));
    EXPECT_TRUE(engine::director().hasEnded());
}

TEST_F(WindowRuntimeTest, ClosingTheWindowEndsTheGame) {
    send(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(engine::director().hasEnded());
}

#else
// Without the SDL backend the suite still shows up in the report, as skipped rather than silently
// absent.
TEST(FrontEventsTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
