/*
 * Sets up a game run driven by a program: options on a given data folder, a folder that removes
 * itself, and a runtime launched on construction. The screen is looked up through the global
 * director each time, so the answer follows a scene change.
 */
#include "app/launched_game.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "engine/director.h"
#include "engine/node.h"
#include "game/scene_state.h"
#include "room/game_layer.h"

namespace fs = std::filesystem;

RuntimeOptions rigOptions(std::string dataDir, Pictures pictures) {
    RuntimeOptions o;
    o.dataDir = std::move(dataDir);
    o.assetsDir =
        pictures == Pictures::Built ? defaultAssetsDir(nullptr) : std::string(MOFUTAMA_SOURCE_DIR) + "/assets";
    o.now = kFixedNow;
    return o;
}

TempFolder::TempFolder(const std::string& prefix) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return;
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    fs::create_directories(fs::path(pattern).parent_path(), ec);  // a prefix may name a folder
    // mkdtemp replaces the X's in place, so pattern holds the real path only on success; otherwise
    // path_ stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
    if (keep_ || path_.empty()) return;
    std::error_code ec;
    // Only the last folder goes: with the prefix "a/run-", the folder "a" stays behind.
    fs::remove_all(path_, ec);
}

engine::Node* runningScreen() { return screenLayer(engine::director().getRunningScene()); }

GameLayer* runningRoom() { return dynamic_cast<GameLayer*>(runningScreen()); }

LaunchedGame::LaunchedGame(const RuntimeOptions& options, const std::function<void(GameRuntime&)>& beforeLaunch)
    : runtime_(std::make_unique<GameRuntime>(options)) {
    if (beforeLaunch) beforeLaunch(*runtime_);
    runtime_->launch();
}

GameLayer& LaunchedGame::enterRoom() {
    engine::director().replaceScene(GameLayer::createScene(engine::director()));
    frames(1);
    GameLayer* room = runningRoom();
    if (!room) throw std::runtime_error("no room");
    return *room;
}

void LaunchedGame::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) runtime_->frame(dt);
}
