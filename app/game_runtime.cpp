#include "app/game_runtime.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/purchase_view.h"
#include "app/tweet_hook.h"
#include "engine/atomic_file.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "engine/texture_cache.h"
#include "platform/call_log.h"
#include "platform/deployment.h"

namespace fs = std::filesystem;
using engine::director;

namespace {

// A relative XDG folder is to be ignored, and a relative HOME would put the
// save wherever the game happened to be started.
const char* absoluteFromEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? v : nullptr;
}

}  // namespace

// MOFUTAMA_KILL_AT_REPLACEMENT=N: the kill tests' way to stop the game
// with SIGKILL just before its Nth file replacement, deterministically.
void armKillAtReplacement() {
    const char* v = std::getenv("MOFUTAMA_KILL_AT_REPLACEMENT");
    if (!v || !*v) return;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    if (*end || n < 1) {
        engine::logWarning("MOFUTAMA_KILL_AT_REPLACEMENT=" + std::string(v) + " is no count of replacements; ignored");
        return;
    }
    engine::setBeforeReplaceHook([n, seen = 0L](const std::string&) mutable {
        if (++seen == n) std::raise(SIGKILL);
    });
}

std::string defaultDataDir() {
    if (const char* x = absoluteFromEnv("XDG_DATA_HOME")) return (fs::path(x) / "mofutama").string();
    if (const char* h = absoluteFromEnv("HOME")) return (fs::path(h) / ".local/share/mofutama").string();
    return {};
}

std::string defaultConfigFile() {
    if (const char* x = absoluteFromEnv("XDG_CONFIG_HOME")) return (fs::path(x) / "mofutama/deploy.json").string();
    if (const char* h = absoluteFromEnv("HOME")) return (fs::path(h) / ".config/mofutama/deploy.json").string();
    return {};
}

// Where the running binary lives: /proc/self/exe is right even when the
// binary was found through PATH or a symbolic link; argv[0] is the fallback.
std::filesystem::path executableDir(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        if (!argv0 || !std::strchr(argv0, '/')) return {};
        exe = fs::weakly_canonical(fs::path(argv0), ec);
    }
    return exe.parent_path();
}

std::string defaultAssetsDir(const char* argv0) {
    std::error_code ec;
    if (const fs::path exe = executableDir(argv0); !exe.empty()) {
        // A build folder's own, then installed (prefix/bin next to prefix/share).
        for (const fs::path& p : {exe / "assets", exe / ".." / "share" / "mofutama" / "assets", exe / ".." / "assets"})
            if (fs::is_regular_file(p / "manifest.json", ec)) return fs::weakly_canonical(p, ec).string();
    }
#ifdef MOFUTAMA_BUILD_ASSETS_DIR
    if (fs::is_regular_file(fs::path(MOFUTAMA_BUILD_ASSETS_DIR) / "manifest.json", ec))
        return MOFUTAMA_BUILD_ASSETS_DIR;
#endif
#ifdef MOFUTAMA_SOURCE_DIR
    if (fs::is_regular_file(fs::path(MOFUTAMA_SOURCE_DIR) / "assets" / "manifest.json", ec))
        return (fs::path(MOFUTAMA_SOURCE_DIR) / "assets").string();
#endif
    return "assets";
}

std::vector<std::string> fallbackAssetDirs(const std::string& assetsDir) {
    std::vector<std::string> out;
#ifdef MOFUTAMA_SOURCE_DIR
    // Running from a build tree: what the build did not make is looked for
    // among the sources. An installed copy stands on its own, even on the
    // machine that built it.
    std::error_code ec;
    if (const fs::path exe = executableDir(nullptr);
        !exe.empty() && fs::equivalent(exe / ".." / "share" / "mofutama" / "assets", fs::path(assetsDir), ec))
        return out;
    const fs::path inTree = fs::path(MOFUTAMA_SOURCE_DIR) / "assets";
    if (fs::is_directory(inTree, ec) && !fs::equivalent(inTree, fs::path(assetsDir), ec))
        out.push_back(inTree.string());
#else
    (void)assetsDir;
#endif
    return out;
}

GameRuntime::GameRuntime(const RuntimeOptions& options) : options_(options) {
    auto& d = director();
    d.reset();
    d.setOpenGLView(nullptr);
    platform::callLog().clear();
    engine::random().clearQueue();
    if (options_.seed) engine::random().seed(*options_.seed);

    if (options_.simulatedTime) {
        manualClock_ =
            std::make_shared<engine::ManualClock>(options_.now ? *options_.now : engine::SystemClock().now());
        d.setClock(manualClock_);
    }

    armKillAtReplacement();
    std::error_code ec;
    fs::create_directories(options_.dataDir, ec);
    d.setSettings(std::make_unique<engine::SettingsStore>(options_.dataDir, "settings.json"));
    host_ = std::make_unique<platform::DesktopHost>((fs::path(options_.dataDir) / "wallet.json").string());
    d.setHost(host_.get());
    host_->onPurchaseView = [this] { PurchaseView::open(runningScene(), *host_); };
    host_->onTweet = deliverTweet;

    d.fileUtils().setAssetRoot(options_.assetsDir);
    engine::logInfo("assets: " + options_.assetsDir);
    for (const std::string& r : fallbackAssetDirs(options_.assetsDir)) d.fileUtils().addFallbackRoot(r);
    // The built asset folder carries a copy of the manifest; a folder of
    // pictures alone borrows the first fallback's. Something else in its place
    // (a folder, say) is not borrowed over: the manifest's reader says what it is.
    fs::path manifest = fs::path(options_.assetsDir) / "manifest.json";
    const bool ownManifest = fs::exists(fs::symlink_status(manifest, ec));
    for (const std::string& r : d.fileUtils().fallbackRoots())
        if (!ownManifest && fs::is_regular_file(fs::path(r) / "manifest.json", ec))
            manifest = fs::path(r) / "manifest.json";
    if (!d.textureCache().loadManifest(manifest.string()))
        engine::logError("no picture manifest at " + manifest.string() + "; pictures without files will be missing");

    const std::string config = options_.configFile.empty() ? defaultConfigFile() : options_.configFile;
    platform::deployment() = platform::loadDeployment(config);

    if (!d.glViewFactory) {
        const engine::Size frame = options_.frameSize;
        d.glViewFactory = [frame](const std::string& title) {
            auto v = std::make_shared<engine::GLView>();
            v->title = title;
            v->frameSize = frame;
            return v;
        };
    }
    app_ = std::make_unique<AppDelegate>();
}

GameRuntime::~GameRuntime() {
    director().reset();
    director().glViewFactory = nullptr;
    director().setOpenGLView(nullptr);
}

void GameRuntime::launch() {
    app_->initGLContextAttrs();
    app_->applicationDidFinishLaunching();
    notice_.attach();
    notice_.update(saveStatus());
}

void GameRuntime::frame(double dt) {
    director().mainLoop(dt);
    if (manualClock_) manualClock_->advance(dt);
    // The settings retry at the room's next flush; a wallet that could not
    // be saved is retried here too, five times a second, not only when the
    // game next asks for cans.
    if (host_->wallet().lastSaveFailed() && ++framesSinceWalletRetry_ >= 10) {
        framesSinceWalletRetry_ = 0;
        host_->wallet().retryFailedSave();
    }
    notice_.update(saveStatus());
}

engine::Services& GameRuntime::services() const { return director(); }
engine::Scene* GameRuntime::runningScene() const { return director().getRunningScene(); }
bool GameRuntime::inTransition() const { return director().inTransition(); }
engine::Renderer* GameRuntime::renderer() const { return director().renderer(); }
void GameRuntime::setRenderer(engine::Renderer* renderer) const { director().setRenderer(renderer); }
void GameRuntime::touch(engine::TouchPhase phase, engine::Vec2 at) const { director().touch(phase, at); }
void GameRuntime::tap(engine::Vec2 at) const {
    director().touch(engine::TouchPhase::Began, at);
    director().touch(engine::TouchPhase::Ended, at);
}
void GameRuntime::keyReleased(engine::KeyCode key) const { director().keyReleased(key); }
bool GameRuntime::hasEnded() const { return director().hasEnded(); }
void GameRuntime::setHost(engine::Host* host) const { director().setHost(host ? host : host_.get()); }
double GameRuntime::totalTime() const { return director().totalTime(); }

engine::SaveStatus GameRuntime::saveStatus() {
    auto& d = director();
    if (d.hasSettings() && d.settings().saveStatus().failed) return d.settings().saveStatus();
    if (host_->wallet().saveStatus().failed) return host_->wallet().saveStatus();
    return storage_;
}

bool GameRuntime::saveNow() {
    auto& d = director();
    if (d.hasSettings()) d.settings().flush();
    host_->wallet().retryFailedSave();
    notice_.update(saveStatus());
    return !saveStatus().failed;
}

void GameRuntime::background() {
    inBackground_ = true;
    app_->applicationDidEnterBackground();
    saveNow();
}

void GameRuntime::foreground() {
    inBackground_ = false;
    app_->applicationWillEnterForeground();
}

void GameRuntime::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    app_->applicationDidEnterBackground();
    saveNow();
}
