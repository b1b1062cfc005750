// The desktop front end: the game in an SDL2 window, and the off-screen
// renderer that headless runs take screenshots with.
#if defined(MOFUTAMA_HAVE_SDL) && !defined(__EMSCRIPTEN__)
#include <cstdio>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "app/desktop_prefs.h"
#include "app/desktop_window.h"
#include "app/leave_signals.h"
#include "app/window_front.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/sdl/front_events.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/viewport.h"

using engine::director;
namespace sdl = engine::sdl;

constexpr const char* kWindowIcon = "windowIcon.png";

// The game's icon, rendered by the build beside the pictures; a window
// without it keeps the system's.
static void setWindowIcon(SDL_Window* window) {
    const auto path = director().fileUtils().fullPathFor(kWindowIcon);
    if (!path) return;
    if (SDL_Surface* icon = IMG_Load(path->c_str())) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    } else {
        engine::logWarning(std::string("window: cannot load the icon ") + *path + " (" + IMG_GetError() + ")");
    }
}

// The window lost its picture (exposed, resized, restored): the next frame
// draws whatever it shows. A paused game runs no frames, so it draws now.
static void redrawWindow(GameRuntime& runtime) {
    auto* renderer = dynamic_cast<sdl::SdlRenderer*>(director().renderer());
    if (!renderer) return;
    renderer->invalidate();
    if (runtime.inBackground() && director().getRunningScene()) {
        renderer->render(director().getRunningScene());
        renderer->present();
    }
}

// Every window event reaches the game through here.
void handleWindowEvent(GameRuntime& runtime, sdl::EventTranslator& translator, const SDL_Event& event) {
    for (const sdl::FrontEvent& e : translator.translate(event)) {
        switch (e.kind) {
        case sdl::FrontEvent::Kind::Touch: director().touch(e.phase, e.location); break;
        case sdl::FrontEvent::Kind::Back: director().keyReleased(engine::KeyCode::Back); break;
        case sdl::FrontEvent::Kind::Background:
            if (!runtime.inBackground()) runtime.background();
            break;
        case sdl::FrontEvent::Kind::Foreground:
            if (runtime.inBackground()) runtime.foreground();
            redrawWindow(runtime);
            break;
        case sdl::FrontEvent::Kind::Quit: director().end(); break;
        case sdl::FrontEvent::Kind::ToggleFullscreen:
            if (DesktopWindow* w = DesktopWindow::active()) {
                w->toggleFullscreen();
                w->remember();
            }
            break;
        case sdl::FrontEvent::Kind::ToggleMute:
            director().audio().setMuted(!director().audio().isMuted());
            if (DesktopWindow* w = DesktopWindow::active()) w->remember();
            break;
        case sdl::FrontEvent::Kind::Redraw: redrawWindow(runtime); break;
        }
    }
}

namespace {

int noDisplay(const char* why) {
    std::fprintf(stderr,
                 "mofutama: there is no display to open a window on (%s).\n"
                 "Run the game headless instead, from a script of driver commands:\n"
                 "  mofutama --headless --script FILE [--dump state.json]\n"
                 "A line 'shot title.png' in the script writes a screenshot.\n",
                 why);
    return 2;
}

}  // namespace

int runWindowFront(const RuntimeOptions& options, int, char**) {
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");  // leaving the window mid-drag must cancel
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay(SDL_GetError());
    // With no display SDL falls back to drivers that show nothing; only a
    // user who asked for one by name gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_Quit();
        return noDisplay("no X11 or Wayland display found");
    }

    RuntimeOptions windowed = options;
    windowed.simulatedTime = false;
    int exitCode = 0;
    {
        GameRuntime runtime(windowed);
        director().setAudio(std::make_unique<sdl::SdlAudioEngine>(director().fileUtils()));

        DesktopWindow desktop(director(), desktopPrefsPath(windowed.dataDir));
        director().audio().setMuted(desktop.prefs().muted);
        SDL_Window* window = nullptr;
        const engine::Size frame = windowed.frameSize;
        director().glViewFactory = [&window, &desktop, frame](const std::string& title) {
            // The view keeps the phone's name; the window shows the game's.
            auto view = std::make_shared<engine::GLView>();
            view->title = title;
            view->frameSize = frame;
            if (desktop.open(frame)) window = desktop.sdl();
            if (window) setWindowIcon(window);
            return view;
        };
        runtime.launch();
        std::unique_ptr<sdl::SdlRenderer> renderer;
        if (window) renderer = sdl::SdlRenderer::forWindow(window);
        if (!renderer) {
            exitCode = noDisplay(window ? "no renderer for the window" : SDL_GetError());
        } else {
            director().setRenderer(renderer.get());
            engine::logInfo("window: drawing with SDL's " + renderer->driverName() + " renderer");
            sdl::EventTranslator translator;
            const Uint64 hz = SDL_GetPerformanceFrequency();
            Uint64 next = SDL_GetPerformanceCounter();
            while (!director().hasEnded()) {
                int ww = 0, wh = 0;
                SDL_GetWindowSize(window, &ww, &wh);
                translator.setViewport(
                    sdl::Viewport::fit({static_cast<float>(ww), static_cast<float>(wh)}, director().getVisibleSize()));
                SDL_Event e;
                if (runtime.inBackground()) {
                    // Nothing moves while away: sleep until the window comes back.
                    if (SDL_WaitEventTimeout(&e, 200)) handleWindowEvent(runtime, translator, e);
                    if (leaveSignal()) director().end();
                    next = SDL_GetPerformanceCounter();
                    continue;
                }
                while (SDL_PollEvent(&e)) handleWindowEvent(runtime, translator, e);
                if (leaveSignal()) director().end();  // a closed terminal: quit as the window would
                if (director().hasEnded()) break;
                const double interval = director().getAnimationInterval();
                runtime.frame(interval);
                next += static_cast<Uint64>(interval * static_cast<double>(hz));
                const Uint64 now = SDL_GetPerformanceCounter();
                if (now < next)
                    SDL_Delay(static_cast<Uint32>((next - now) * 1000 / hz));
                else if (now - next > hz / 4)
                    next = now;  // far behind: don't race to catch up
            }
        }
        runtime.shutdown();
        if (window) desktop.remember();
        director().setRenderer(nullptr);
        renderer.reset();
        director().setAudio(std::make_unique<engine::AudioEngine>());
    }
    SDL_Quit();
    return exitCode;
}

void showStartError(const std::string& message) {
    // Works before SDL_Init and without a display it fails quietly.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "mofutama", message.c_str(), nullptr);
}

void attachOffscreenRenderer() {
    static std::unique_ptr<sdl::SdlRenderer> offscreen;
    if (!offscreen) {
        offscreen = sdl::SdlRenderer::offscreen();
        offscreen->setDrawEachFrame(false);
    }
    director().setRenderer(offscreen.get());
}
#endif
