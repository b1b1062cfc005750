// The browser front end: the game in the page's canvas, stepped in whole
// frames of the game's interval from real time, its saves in the browser's
// storage (web/pre.js mounts and syncs them), the page's visibility as the
// app's background and foreground.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/state_dump.h"
#include "app/web_save.h"
#include "app/window_front.h"
#include "engine/atomic_file.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/sdl/front_events.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/viewport.h"
#include "start/app_delegate.h"

using engine::director;
namespace sdl = engine::sdl;

namespace {

struct WebFront {
    // Made in steps, one browser task each (see startStep): a slow phone's
    // page stays responsive while the game starts.
    RuntimeOptions options;
    int startStep = 0;
    bool launched = false;
    std::unique_ptr<GameRuntime> runtime;
    std::unique_ptr<sdl::SdlRenderer> renderer;
    sdl::SdlAudioEngine* audio = nullptr;
    // Files known to hold their contents (web/loader.js fetches the rest),
    // with the finest pixels per unit their pictures were asked at.
    std::unordered_map<std::string, double> readyFiles;
    SDL_Window* window = nullptr;
    sdl::EventTranslator translator;
    double lastMs = 0;
    double pending = 0;         // real seconds not yet stepped
    double pictureDensity = 0;  // pixels per unit of a picture, last said to the page
    long long browserFrames = 0;
    bool slicing = false;  // the loop runs at once, not at the refresh (browserFrame)
    long long slicedCalls = 0;  // calls made so, not at a browser frame
    // The running scene when a frame last showed (not held back).
    const engine::Scene* shownScene = nullptr;
    bool elsewhere = false;  // the save went to another page: stopped for good
    std::string stateText;
};

WebFront* front = nullptr;

constexpr double kPictureBudgetSeconds = 0.008;

// Outside the front: the first copies (the journal put back) can answer
// before the game's start has made it.
struct SyncOutcome {
    long long failures = 0;
    std::string lastError;
} copies;

engine::Size windowSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(front->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Copies the in-memory save folder to the browser's storage (coalesced in
// web/pre.js: one copy in flight, one more queued at most).
void syncSaves() {
    EM_ASM({
        if (Module.mofutamaSync) Module.mofutamaSync();
    });
}

void handle(const SDL_Event& event);
bool startStep();

void leave() {
    if (!front->launched || front->runtime->inBackground()) return;
    // Taps the page took since the last frame are the player's last acts:
    // played now, before the time of leaving is saved and copied.
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    front->runtime->background();
    syncSaves();
}

void comeBack() {
    if (!front->launched || !front->runtime->inBackground() || front->elsewhere) return;
    front->runtime->foreground();
    // The time away is credited by the game, not replayed as frames.
    front->lastMs = emscripten_get_now();
    front->pending = 0;
}

// Whether a packed file has come; one that has not is asked for first. A
// picture the page draws is asked again when it is shown finer than ever
// before (`density`: pixels per unit of its nominal size): the page draws it
// again at that, and the game draws from what it has meanwhile.
bool fileReady(const std::string& path, double density) {
    auto known = front->readyFiles.find(path);
    if (known != front->readyFiles.end() && known->second >= density) return true;
    const int ready = EM_ASM_INT({ return Module.mofutamaNeed ? Module.mofutamaNeed(UTF8ToString($0), $1) : 1; },
                                 path.c_str(), density);
    if (!ready) return false;
    if (known == front->readyFiles.end())
        front->readyFiles.emplace(path, density);
    else
        known->second = density;
    return true;
}

// Pictures the page has drawn again, finer, since the last frame: their
// textures are made again from the new pixels.
void takeRedrawnPictures() {
    const std::intptr_t at = EM_ASM_INT({
        var paths = Module.mofutamaRedrawn ? Module.mofutamaRedrawn() : "";
        return paths ? allocateUTF8(paths) : 0;
    });
    char* text = reinterpret_cast<char*>(at);
    if (!text) return;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        if (end > 0) front->renderer->redrawPicture(std::string(rest.substr(0, end)));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    std::free(text);
}

// A picture the page drew at the screen's resolution (web/loader.js), as a
// surface; nullptr for one it did not draw (the file then).
SDL_Surface* pagePixels(const engine::Texture& t) {
    const int w = EM_ASM_INT(
        {
            var p = Module.mofutamaPixels && Module.mofutamaPixels(UTF8ToString($0));
            return p ? p.width : 0;
        },
        t.path.c_str());
    if (w <= 0) return nullptr;
    const int h = EM_ASM_INT({ return Module.mofutamaPixels(UTF8ToString($0)).height; }, t.path.c_str());
    // Filled here whole: no cleared surface first (a cleared backdrop costs
    // a slow phone a tenth of a second).
    void* pixels = SDL_malloc(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SDL_Surface* s =
        pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32) : nullptr;
    if (s) {
        s->flags &= ~SDL_PREALLOC;  // the surface frees its pixels (SDL_free)
    } else {
        SDL_free(pixels);
        pixels = nullptr;
    }
    EM_ASM(
        {
            // One declaration a line: a comma here would split the macro.
            var path = UTF8ToString($0);
            var p = Module.mofutamaPixels(path);
            if ($1) HEAPU8.set(p.data, $1);
            Module.mofutamaPixelsTaken(path);
        },
        t.path.c_str(), pixels);
    return s;
}

void finish() {
    emscripten_cancel_main_loop();
    front->runtime->shutdown();
    syncSaves();
    EM_ASM({
        if (Module.mofutamaEnded) Module.mofutamaEnded();
    });
}

void handle(const SDL_Event& event) {
    for (const sdl::FrontEvent& e : front->translator.translate(event)) {
        switch (e.kind) {
        case sdl::FrontEvent::Kind::Touch: director().touch(e.phase, e.location); break;
        // A browser's back is the page's back gesture (mofutama_back): Escape
        // on a computer's keyboard is not a way out of the game there.
        case sdl::FrontEvent::Kind::Back: break;
        case sdl::FrontEvent::Kind::ToggleMute: director().audio().setMuted(!director().audio().isMuted()); break;
        case sdl::FrontEvent::Kind::Redraw:
            if (front->renderer) front->renderer->invalidate();
            break;
        // The page's visibility, not the window's focus, says when the
        // player is away (see mofutama_page_hidden); the browser has its own
        // full screen, and a page is not quit but left.
        case sdl::FrontEvent::Kind::Background:
        case sdl::FrontEvent::Kind::Foreground:
        case sdl::FrontEvent::Kind::Quit:
        case sdl::FrontEvent::Kind::ToggleFullscreen: break;
        }
    }
}

// A start that cannot go on: said in the log and on the page, and no
// more frames.
void failStart(const std::string& why) {
    engine::logError(why);
    showStartError(why);
    emscripten_cancel_main_loop();
}

// The canvas's renderer, made once the start's steps are done (startStep);
// false (and said) when the canvas cannot draw.
bool attachRenderer() {
    front->renderer = sdl::SdlRenderer::forWindow(front->window);
    if (!front->renderer) {
        failStart(std::string("web: no renderer for the canvas: ") + SDL_GetError());
        return false;
    }
    // SDL's renderer, made without vsync, turned the loop into a stream of
    // timeouts (a swap interval of 0): back to one call per browser frame.
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    front->renderer->setPictureGate(
        [](const engine::Texture& t, float density) { return fileReady(t.path, static_cast<double>(density)); });
    front->renderer->setPixelSource(pagePixels);
    // The texts' face comes with a pack after the first frame.
    if (auto font = director().fileUtils().fullPathFor(MOFUTAMA_BUNDLED_FONT))
        front->renderer->setTextGate([path = *font] { return fileReady(path, 0); });
    // A scene's first frame makes its pictures' textures a few at a time,
    // a browser frame each (the page's title or the last frame shows
    // meanwhile): no task of a slow phone's long enough to stall a tap.
    front->renderer->setPictureBudget(kPictureBudgetSeconds);
    director().setRenderer(front->renderer.get());
    engine::logInfo("web: drawing with SDL's " + front->renderer->driverName() + " renderer");
    return true;
}

// More pictures to make before a frame shows: the next slice as soon as the
// page has had its turn, not at the next screen refresh.
void setSlicing(bool on) {
    if (on == front->slicing) return;
    front->slicing = on;
    if (on)
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    else
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

void browserFrame() {
    WebFront& f = *front;
    if (!f.launched) {
        if (startStep()) f.lastMs = emscripten_get_now();
        return;
    }
    if (!f.renderer) {
        if (attachRenderer()) f.lastMs = emscripten_get_now();
        return;
    }
    if (f.slicing) ++f.slicedCalls;
    const double nowMs = emscripten_get_now();
    const double elapsed = (nowMs - f.lastMs) / 1000;
    f.lastMs = nowMs;
    const engine::Size window = windowSize();
    const sdl::Viewport viewport = sdl::Viewport::fit(window, director().getVisibleSize());
    f.translator.setViewport(viewport, window);
    // Each picture is asked for at the size it is shown (the renderer's
    // gate); this is the page's measure for what it draws before that is
    // known (the title, what it draws ahead): twice the design area's scale
    // in the screen's pixels (the window's size is in the page's CSS
    // pixels), as a backdrop shown at twice its size needs.
    const double density = 2 * viewport.scale * emscripten_get_device_pixel_ratio();
    if (density != f.pictureDensity) {
        f.pictureDensity = density;
        EM_ASM(
            {
                Module.mofutamaPictureDensity = $0;
                Module.mofutamaDesignWidth = $1;
            },
            density, director().getVisibleSize().width);
    }
    SDL_Event e;
    // A scene held back for its pictures is not what the player sees: what
    // they touch there is not played. A picture new to the scene on screen
    // (drawn by the page when first shown) holds a frame or two: taps on
    // that scene still count.
    const bool held = f.renderer->heldBack();
    const bool unseenScene = held && f.shownScene != director().getRunningScene();
    while (SDL_PollEvent(&e))
        if (!unseenScene) handle(e);
    if (f.runtime->inBackground()) {
        setSlicing(false);  // a hidden page's loop does not spin
        return;
    }
    if (f.audio) f.audio->retryWaiting();

    // Whole steps of the game's interval, drawn once per browser frame and
    // only when the picture changed. While a frame waits for its pictures
    // the game waits too: the next scene shows whole. A stall (a debugger,
    // a busy device) is not made up for in a burst.
    const double step = director().getAnimationInterval();
    if (held) {
        f.pending = 0;
    } else {
        f.pending = std::min(f.pending + std::max(elapsed, 0.0), 0.25);
        f.renderer->setDrawEachFrame(false);
        while (f.pending + 1e-9 >= step && !director().hasEnded()) {
            f.runtime->frame(step);
            f.pending -= step;
        }
        f.renderer->setDrawEachFrame(true);
    }
    if (director().hasEnded()) {
        finish();
        return;
    }
    takeRedrawnPictures();
    if (engine::Scene* scene = director().getRunningScene()) {
        f.renderer->render(scene);
        f.renderer->present();
    }
    setSlicing(f.renderer->heldForBudget());
    if (f.renderer->heldBack()) return;
    // A scene shows once a frame of it is drawn whole, past the fade into it.
    engine::Scene* running = director().getRunningScene();
    if (f.shownScene != running && !director().inTransition()) {
        // The page draws ahead, while idle, what the scenes after it need;
        // past the first scene, sound opens if the player has touched.
        EM_ASM(
            {
                if (Module.mofutamaSceneShown) Module.mofutamaSceneShown();
                if ($0 && Module.mofutamaOpenAudioSoon) Module.mofutamaOpenAudioSoon(1000);
            },
            f.shownScene != nullptr);
        f.shownScene = running;
    }
    if (++f.browserFrames == 1) {
        EM_ASM({
            if (Module.mofutamaFirstFrame) Module.mofutamaFirstFrame();
        });
    }
}

}  // namespace

extern "C" {

// The page's lifecycle, called by web/pre.js.
EMSCRIPTEN_KEEPALIVE void mofutama_page_hidden() {
    if (front) leave();
}
EMSCRIPTEN_KEEPALIVE void mofutama_page_shown() {
    if (front) comeBack();
}
// The browser's back gesture, where the page can catch it.
EMSCRIPTEN_KEEPALIVE void mofutama_back() {
    if (front && front->launched && !front->runtime->inBackground()) director().keyReleased(engine::KeyCode::Back);
}
// A tap the page took on its own painting of the title before the game ran
// (CSS pixels of the page): played as a tap on the game's title.
EMSCRIPTEN_KEEPALIVE void mofutama_page_tap(float x, float y) {
    if (!front || !front->launched || front->runtime->inBackground()) return;
    const sdl::Viewport v = sdl::Viewport::fit(windowSize(), director().getVisibleSize());
    const engine::Vec2 p = v.toDesign(x, y);
    director().touch(engine::TouchPhase::Began, p);
    director().touch(engine::TouchPhase::Ended, p);
}
// Another page plays on this save now (web/pre.js): the time of leaving is
// saved for the last copy, and this page's game never steps again.
EMSCRIPTEN_KEEPALIVE void mofutama_save_elsewhere() {
    if (!front || front->elsewhere) return;
    leave();  // (before the game has started, nothing to save)
    front->elsewhere = true;
    emscripten_pause_main_loop();
}
// Outcome of a copy to the browser's storage; a refusal (quota, private
// mode) is kept here, the one place that knows saves are not lasting.
EMSCRIPTEN_KEEPALIVE void mofutama_sync_done(int ok, const char* error) {
    GameRuntime* runtime = front ? front->runtime.get() : nullptr;
    if (ok) {
        copies.lastError.clear();
        if (runtime) runtime->setStorageStatus({});
        return;
    }
    if (copies.failures++ == 0)
        engine::logError(std::string("saves: the browser refused to keep them: ") + (error ? error : "unknown"));
    copies.lastError = error ? error : "unknown";
    if (runtime) runtime->setStorageStatus({true, "the browser does not keep the saves: " + copies.lastError});
}
// The player's first touch or key (web/pre.js): the one moment a browser
// lets sound start, and the first it can be heard.
// 1 once asked of a started game (opened or not: a page without sound
// is not asked again), 0 before.
EMSCRIPTEN_KEEPALIVE int mofutama_open_audio() {
    if (!front || !front->audio) return 0;
    front->audio->openDevice();
    return 1;
}
// The same state JSON the headless driver dumps, with the page's own
// figures under "web"; for the browser test.
EMSCRIPTEN_KEEPALIVE const char* mofutama_state_json() {
    if (!front || !front->launched) return "null";
    nlohmann::json state = dumpState(*front->runtime);
    state["web"] = {{"browserFrames", front->browserFrames},
                    {"slicedCalls", front->slicedCalls},
                    {"drawnFrames", front->renderer ? front->renderer->drawnFrames() : 0},
                    {"heldBack", front->renderer && front->renderer->heldBack()},
                    {"sceneShown", front->shownScene && front->shownScene == director().getRunningScene()},
                    {"syncFailures", copies.failures},
                    {"syncError", copies.lastError},
                    {"background", front->runtime->inBackground()},
                    {"elsewhere", front->elsewhere}};
    front->stateText = state.dump();
    return front->stateText.c_str();
}

}  // extern "C"

namespace {

// One step of the game's start per browser frame: the save and the
// pictures' list read, the window made, its WebGL context made, the title
// made, then (in browserFrame) the renderer. True once the game has
// launched; false before, and (said) when it cannot start.
bool startStep() {
    WebFront& f = *front;
    switch (f.startStep++) {
    case 0: {
        applyPendingImport(f.options.dataDir);
        f.runtime = std::make_unique<GameRuntime>(f.options);
        // Opened at the player's first touch (mofutama_open_audio).
        auto audio = std::make_unique<sdl::SdlAudioEngine>(director().fileUtils(), false);
        f.audio = audio.get();
        audio->setFileGate([](const std::string& path) { return fileReady(path, 0); });
        director().setAudio(std::move(audio));
        engine::setReplacedFileObserver([](const std::string&) { syncSaves(); });
        f.runtime->host().onTweet = [](const std::string& text) {
            engine::logInfo("tweet: " + text);
            EM_ASM({ Module.mofutamaShare(UTF8ToString($0)); }, text.c_str());
        };
        const engine::Size frame = f.options.frameSize;
        director().glViewFactory = [frame](const std::string& title) {
            auto view = std::make_shared<engine::GLView>();
            view->title = title;
            view->frameSize = frame;
            if (front->window) SDL_SetWindowTitle(front->window, title.c_str());
            return view;
        };
        return false;
    }
    case 1: {
        // Resizable: SDL keeps the canvas at the page's size, in device
        // pixels. Made for GL at once: a renderer would make it again.
        const int cssWidth = EM_ASM_INT({ return window.innerWidth; });
        const int cssHeight = EM_ASM_INT({ return window.innerHeight; });
        f.window = SDL_CreateWindow(nullptr, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, std::max(cssWidth, 1),
                                    std::max(cssHeight, 1),
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
        if (!f.window) failStart(std::string("web: no window for the canvas: ") + SDL_GetError());
        return false;
    }
    case 2:
        // The canvas's WebGL context, asked for with the attributes the
        // window's config chose (as the renderer will ask), so that making
        // the renderer finds it made: two shorter tasks, not one.
        EM_ASM({
            var attributes = EGL.contextAttributes;
            attributes.majorVersion = 1;
            attributes.minorVersion = 0;
            try {
                Module.canvas.getContext('webgl', attributes);
            } catch (e) {
                // (left to the renderer, which says why)
            }
        });
        return false;
    case 3: {
        // Storage that could not even be read back: said from the first
        // frame, so known before the launch puts the notice up.
        const std::intptr_t refusedAt =
            EM_ASM_INT({ return Module.mofutamaStorageError ? allocateUTF8(Module.mofutamaStorageError) : 0; });
        if (char* refused = reinterpret_cast<char*>(refusedAt)) {
            copies.lastError = refused;
            std::free(refused);
        }
        if (!copies.lastError.empty())
            f.runtime->setStorageStatus({true, std::string("the browser does not keep the saves: ") + copies.lastError});
        f.runtime->launch();
        f.launched = true;
        return true;
    }
    default: return false;
    }
}

}  // namespace

int runWindowFront(const RuntimeOptions& options, int, char**) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers are read as fingers
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::logError(std::string("web: SDL cannot start: ") + SDL_GetError());
        return 2;
    }
    const int cssWidth = EM_ASM_INT({ return window.innerWidth; });
    const int cssHeight = EM_ASM_INT({ return window.innerHeight; });

    RuntimeOptions web = options;
    web.simulatedTime = false;
    web.dataDir = "/save";      // mounted on the browser's storage by web/pre.js
    web.assetsDir = "/assets";  // the packed pictures, sounds and font
    web.frameSize = phoneFrameForShape(static_cast<float>(cssWidth), static_cast<float>(cssHeight));

    // The page's loader fetches the pictures of this screen class only.
    EM_ASM({ Module.mofutamaScreenClass = $0 ? 'short' : 'tall'; }, isShortScreenFrame(web.frameSize.height) ? 1 : 0);

    front = new WebFront;  // lives as long as the page
    front->options = web;
    front->translator.setFingerTouch(true);
    // One call per browser frame (requestAnimationFrame); never returns. The
    // game starts in the first few (startStep), so that a slow phone's start
    // is several shorter tasks, not one long one.
    emscripten_set_main_loop(browserFrame, 0, 1);
    return 0;
}

// Said where the game would be: the page's loading line.
void showStartError(const std::string& message) {
    EM_ASM(
        {
            var text = UTF8ToString($0);
            console.error(text);
            var line = document.getElementById('loading');
            if (line) line.textContent = text;
        },
        message.c_str());
}

// The browser build has no headless mode.
void attachOffscreenRenderer() {}
#endif
