// The desktop front end: the game in an SDL2 window, and the off-screen
// renderer that headless runs take screenshots with.
#if defined(MOFUTAMA_HAVE_SDL) && !defined(__EMSCRIPTEN__)
#include <cstdio>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "app/window_front.h"
#include "engine/director.h"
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

// Every window event reaches the game through here.
void handleWindowEvent(GameRuntime& runtime, sdl::EventTranslator& translator, const SDL_Event& event) {
    for (const sdl::FrontEvent& e : translator.translate(event)) {
        switch (e.kind) {
        case sdl::FrontEvent::Kind::Touch:
            director().touch(e.phase, e.location);
            break;
        case sdl::FrontEvent::Kind::Back:
            director().keyReleased(engine::KeyCode::Back);
            break;
        case sdl::FrontEvent::Kind::Background:
            if (!runtime.inBackground()) runtime.background();
            break;
        case sdl::FrontEvent::Kind::Foreground:
            if (runtime.inBackground()) runtime.foreground();
            break;
        case sdl::FrontEvent::Kind::Quit:
            director().end();
            break;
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

engine::Size usableScreen() {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return {640, 1136};
    // Leave room for the window's title bar.
    return {static_cast<float>(r.w), static_cast<float>(r.h) - 40};
}

}  // namespace

int runWindowFront(const RuntimeOptions& options, int, char**) {
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");   // leaving the window mid-drag must cancel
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
        director().setAudio(std::make_unique<sdl::SdlAudioEngine>());

        SDL_Window* window = nullptr;
        const engine::Size frame = windowed.frameSize;
        director().glViewFactory = [&window, frame](const std::string& title) {
            auto view = std::make_shared<engine::GLView>();
            view->title = title;
            view->frameSize = frame;
            const engine::Size size = sdl::fitWithin(frame, usableScreen());
            window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      static_cast<int>(size.width), static_cast<int>(size.height),
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
            sdl::EventTranslator translator;
            const Uint64 hz = SDL_GetPerformanceFrequency();
            Uint64 next = SDL_GetPerformanceCounter();
            while (!director().hasEnded()) {
                int ww = 0, wh = 0;
                SDL_GetWindowSize(window, &ww, &wh);
                translator.setViewport(sdl::Viewport::fit({static_cast<float>(ww), static_cast<float>(wh)},
                                                          director().getVisibleSize()));
                SDL_Event e;
                if (runtime.inBackground()) {
                    // Nothing moves while away: sleep until the window comes back.
                    if (SDL_WaitEventTimeout(&e, 200)) handleWindowEvent(runtime, translator, e);
                    next = SDL_GetPerformanceCounter();
                    continue;
                }
                while (SDL_PollEvent(&e)) handleWindowEvent(runtime, translator, e);
                if (director().hasEnded()) break;
                const double interval = director().getAnimationInterval();
                runtime.frame(interval);
                next += static_cast<Uint64>(interval * static_cast<double>(hz));
                const Uint64 now = SDL_GetPerformanceCounter();
                if (now < next) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / hz));
                else if (now - next > hz / 4) next = now;   // far behind: don't race to catch up
            }
        }
        runtime.shutdown();
        director().setRenderer(nullptr);
        renderer.reset();
        director().setAudio(std::make_unique<engine::AudioEngine>());
        if (window) SDL_DestroyWindow(window);
    }
    SDL_Quit();
    return exitCode;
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
