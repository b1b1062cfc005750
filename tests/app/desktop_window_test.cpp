// The desktop window's keys, through the handler the window loop uses, and
// what the window remembers between runs.
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <cstdlib>
#include <string>

#include <SDL.h>

#include "tests/support/files.h"

#include "app/desktop_prefs.h"
#include "app/desktop_window.h"
#include "app/launched_game.h"
#include "engine/audio.h"
#include "engine/sdl/front_events.h"
#include "engine/services.h"

// Has to match the definition's parameter types, or the test won't link.
void handleWindowEvent(GameRuntime& runtime, engine::sdl::EventTranslator& translator, const SDL_Event& event);

namespace {

// Starts from a zeroed event, so fields not set here are 0. A repeat other than 0 marks a key
// being held down.
SDL_Event keyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before SDL_Init, which picks the video driver; the dummy one needs no
        // display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        runtime_ = std::make_unique<GameRuntime>(rigOptions(dir_.str(), Pictures::Sources));
    }
    void TearDown() override {
        // The runtime goes first, while SDL is still up; the windows are locals of the tests and
        // are gone by then.
        runtime_.reset();
        SDL_Quit();
        unsetenv("SDL_VIDEODRIVER");
    }
    // The handler is given no window, yet the keys are expected to act on the one that is open.
    void send(const SDL_Event& e) { handleWindowEvent(*runtime_, translator_, e); }
    std::string prefsPath() const { return desktopPrefsPath(dir_.str()); }

    testfiles::ScratchDir dir_{"desktop_window"};
    std::unique_ptr<GameRuntime> runtime_;
    engine::sdl::EventTranslator translator_;
};

}  // namespace

TEST_F(DesktopWindowTest, TitledWithTheGameNotThePhonesView) {
    DesktopWindow window(runtime_->services(), prefsPath());
    ASSERT_TRUE(window.open({640, 1136})) << SDL_GetError();
    // Launch names the GL view "My Game"; the desktop window carries a title of its own.
    EXPECT_STREQ(SDL_GetWindowTitle(window.sdl()), "もふたま");
    EXPECT_EQ(DesktopWindow::active(), &window);
}

TEST_F(DesktopWindowTest, FullScreenAndMuteKeys) {
    DesktopWindow window(runtime_->services(), prefsPath());
    ASSERT_TRUE(window.open({640, 1136})) << SDL_GetError();
    auto& audio = runtime_->services().audio();
    struct Step {
        const char* what;
        SDL_Event event;
        bool fullscreen, muted;
    };
    // The steps build on each other, so their order matters: each row gives the state after all
    // the keys so far. Alt+Enter leaves the full screen that F11 entered, and a key that should do
    // nothing repeats the row before it.
    const Step steps[] = {
        {"F11", keyDown(SDLK_F11), true, false},
        {"a held key repeats nothing", keyDown(SDLK_F11, KMOD_NONE, 1), true, false},
        {"Alt+Enter", keyDown(SDLK_RETURN, KMOD_LALT), false, false},
        {"Enter alone", keyDown(SDLK_RETURN), false, false},
        {"Alt+keypad Enter", keyDown(SDLK_KP_ENTER, KMOD_RALT), true, false},
        {"M", keyDown(SDLK_m), true, true},
        {"Shift+M", keyDown(SDLK_m, KMOD_LSHIFT), true, false},
        {"Ctrl+M is the desktop's", keyDown(SDLK_m, KMOD_LCTRL), true, false},
        {"F11 back", keyDown(SDLK_F11), false, false},
    };
    for (const Step& s : steps) {
        send(s.event);
        EXPECT_EQ(window.isFullscreen(), s.fullscreen) << s.what;
        EXPECT_EQ(audio.isMuted(), s.muted) << s.what;
    }
}

TEST_F(DesktopWindowTest, SizeFullScreenAndMuteComeBackNextTime) {
    {
        // The inner block destroys this window before the second one opens, as between two runs.
        DesktopWindow window(runtime_->services(), prefsPath());
        ASSERT_TRUE(window.open({640, 1136}));
        // Resized while still windowed. The file must keep 500 by 700 although the window is full
        // screen when it is remembered.
        SDL_SetWindowSize(window.sdl(), 500, 700);
        send(keyDown(SDLK_F11));
        send(keyDown(SDLK_m));
        ASSERT_TRUE(window.remember());
    }
    // The audio service outlives the first window, so its mute is undone by hand before the next
    // one opens.
    runtime_->services().audio().setMuted(false);
    const DesktopPrefs saved = loadDesktopPrefs(prefsPath());
    EXPECT_EQ(saved, (DesktopPrefs{500, 700, true, true})) << "the windowed size, not the full screen's";

    DesktopWindow again(runtime_->services(), prefsPath());
    ASSERT_TRUE(again.open({640, 1136}));
    EXPECT_TRUE(again.isFullscreen());
    // Leaving full screen brings out the remembered size, which wins over the 640 by 1136 passed
    // to open.
    send(keyDown(SDLK_F11));
    int w = 0, h = 0;
    SDL_GetWindowSize(again.sdl(), &w, &h);
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 700);
}
#endif
