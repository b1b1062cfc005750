#pragma once
// Puts the engine, the platform stand-ins and the application together for
// one run of the game, headless or in a window.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/save_notice.h"
#include "engine/clock.h"
#include "engine/geometry.h"
#include "platform/desktop_host.h"
#include "start/app_delegate.h"

namespace engine {
class Host;
class Renderer;
class Scene;
class Services;
enum class KeyCode;
enum class TouchPhase;
}  // namespace engine

struct RuntimeOptions {
    std::string dataDir;
    std::string assetsDir;
    std::string configFile;
    engine::Size frameSize{640, 1136};
    std::optional<long> seed;
    std::optional<std::int64_t> now;  // simulated wall clock at launch
    bool simulatedTime = true;
};

class GameRuntime {
public:
    explicit GameRuntime(const RuntimeOptions& options);
    ~GameRuntime();
    // Start-up: the engine is configured and the title is running.
    void launch();
    // One frame; the simulated clock moves with it.
    void frame(double dt = 0.02);
    void background();
    void foreground();
    bool inBackground() const { return inBackground_; }
    // The end of the application: the host saves the time as a phone does
    // when its activity finishes. Runs once.
    void shutdown();

    // Whether the last save of the settings or the wallet failed, and why;
    // then whether the copy of the data folder beyond it (a browser's
    // storage) failed.
    engine::SaveStatus saveStatus();
    // Set by a front end whose data folder lives in memory until copied.
    void setStorageStatus(engine::SaveStatus status) { storage_ = std::move(status); }
    bool saveNoticeShown() const { return notice_.shown(); }
    // Saves what is waiting: the settings and a wallet a failed save left in
    // memory. False when something could not be saved.
    bool saveNow();

    // The running game as its players see it (fronts, driver, tests):
    // the services its scenes run on, the scene showing, input in design
    // units, and whether the game has ended.
    engine::Services& services() const;
    engine::Scene* runningScene() const;
    // A scene change asked for or still running.
    bool inTransition() const;
    // The renderer a front attached, if any.
    engine::Renderer* renderer() const;
    // Draws every frame from now on; nullptr draws none.
    void setRenderer(engine::Renderer* renderer) const;
    void touch(engine::TouchPhase phase, engine::Vec2 at) const;
    // Down and up at one point.
    void tap(engine::Vec2 at) const;
    void keyReleased(engine::KeyCode key) const;
    bool hasEnded() const;
    // The host the game calls from now on (a test's stand-in); nullptr
    // gives it back its own.
    void setHost(engine::Host* host) const;
    // Simulated seconds the frames have run.
    double totalTime() const;

    engine::ManualClock* manualClock() const { return manualClock_.get(); }
    platform::DesktopHost& host() { return *host_; }
    AppDelegate& app() { return *app_; }
    const RuntimeOptions& options() const { return options_; }

private:
    RuntimeOptions options_;
    std::shared_ptr<engine::ManualClock> manualClock_;
    std::unique_ptr<platform::DesktopHost> host_;
    std::unique_ptr<AppDelegate> app_;
    SaveNotice notice_;
    engine::SaveStatus storage_;
    int framesSinceWalletRetry_ = 0;
    bool inBackground_ = false;
    bool shutDown_ = false;
};

// MOFUTAMA_KILL_AT_REPLACEMENT=N: the kill tests' way to stop the game
// with SIGKILL just before its Nth file replacement, deterministically.
void armKillAtReplacement();

// Default data directory: $XDG_DATA_HOME/mofutama, else ~/.local/share/mofutama;
// empty when neither variable holds an absolute path.
std::string defaultDataDir();
// Default deployment file: $XDG_CONFIG_HOME/mofutama/deploy.json, else
// ~/.config/mofutama/deploy.json; empty as above.
std::string defaultConfigFile();
// The folder of the running binary (argv0 only where /proc is missing);
// empty when it can't be told.
std::filesystem::path executableDir(const char* argv0);
// The assets a build made beside the binary, else the installed ones
// (../share/mofutama/assets beside it), else the build's own, else the
// source tree's.
std::string defaultAssetsDir(const char* argv0);
// Folders searched after `assetsDir`: the in-tree assets/ when running from
// a build tree and it is not `assetsDir` itself; none for installed assets.
std::vector<std::string> fallbackAssetDirs(const std::string& assetsDir);
