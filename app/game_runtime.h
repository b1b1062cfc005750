#pragma once
// Puts the engine, the platform stand-ins and the application together for
// one run of the game, headless or in a window.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/app_delegate.h"
#include "engine/clock.h"
#include "engine/geometry.h"
#include "platform/desktop_host.h"

struct RuntimeOptions {
    std::string dataDir;
    std::string assetsDir;
    std::string configFile;
    engine::Size frameSize{640, 1136};
    std::optional<long> seed;
    std::optional<std::int64_t> now;   // simulated wall clock at launch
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

    engine::ManualClock* manualClock() const { return manualClock_.get(); }
    platform::DesktopHost& host() { return *host_; }
    AppDelegate& app() { return *app_; }
    const RuntimeOptions& options() const { return options_; }

private:
    RuntimeOptions options_;
    std::shared_ptr<engine::ManualClock> manualClock_;
    std::unique_ptr<platform::DesktopHost> host_;
    std::unique_ptr<AppDelegate> app_;
    bool inBackground_ = false;
    bool shutDown_ = false;
};

// Default data directory: $XDG_DATA_HOME/mofutama, else ~/.local/share/mofutama.
std::string defaultDataDir();
// The built (beside the binary), installed or in-tree assets/ folder.
std::string defaultAssetsDir(const char* argv0);
// Folders searched after `assetsDir`: the in-tree assets/ when running from
// a build tree and it is not `assetsDir` itself.
std::vector<std::string> fallbackAssetDirs(const std::string& assetsDir);
