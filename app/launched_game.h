#pragma once
// One launched game, as the tests, the benchmarks and the autoplay run it:
// the options of a run that is not a player's own start, a data folder of
// its own, the launch, the way into the room and the room found again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/game_runtime.h"

class GameLayer;
namespace engine {
class Node;
}

// The wall clock such a run starts at, so that its saves and dumps are the
// same from one day to the next.
inline constexpr std::int64_t kFixedNow = 1700000000;

// Which pictures a run reads: those the build rendered (with the source
// tree's after them), or the source tree's alone, where no picture has a
// file and no armature is exported.
enum class Pictures { Built, Sources };

// The runtime's options for such a run on `dataDir`: the pictures, the fixed
// clock; the tall screen and the game's own draws until the caller sets
// them. Every test, benchmark and rig starts from here.
RuntimeOptions rigOptions(std::string dataDir, Pictures pictures = Pictures::Built);

// A new empty folder "<temporary folder>/<prefix>XXXXXX" (mkdtemp: nothing
// else ever shares it), removed with the object unless kept. The path is
// empty when no folder could be made.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    void keep() { keep_ = true; }

private:
    std::string path_;
    bool keep_ = false;
};

// The running scene's screen: its child that tells the screen's name; null
// when no scene runs.
engine::Node* runningScreen();
// The room, when it is the running screen; else null.
GameLayer* runningRoom();

class LaunchedGame {
public:
    // Makes the runtime on `options` and launches it: the title is running.
    // `beforeLaunch` runs in between (a renderer to attach, say).
    explicit LaunchedGame(const RuntimeOptions& options, const std::function<void(GameRuntime&)>& beforeLaunch = {});

    GameRuntime& runtime() { return *runtime_; }

    // Replaces the running screen with a new room and runs the frame that
    // makes it the running one. Throws std::runtime_error when no room came.
    GameLayer& enterRoom();
    void frames(int n, double dt = 0.02);
    // As many whole frames as `seconds` holds, rounded.
    void run(double seconds) { frames(static_cast<int>(seconds / 0.02 + 0.5)); }

private:
    std::unique_ptr<GameRuntime> runtime_;
};
