#pragma once
// A launched game with a room in play, for benchmarks.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/game_runtime.h"
#include "engine/log.h"
#include "engine/services.h"
#include "room/game_layer.h"
#include "room/tags.h"
#include "sprites/items.h"

namespace bench {

inline std::string scratchDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("mofutama_bench_" + name);
    std::filesystem::remove_all(dir);
    return dir.string();
}

struct BenchRoom {
    std::unique_ptr<GameRuntime> runtime;
    GameLayer* room = nullptr;

    // `beforeRoom` runs once the game is up, before the room is built.
    explicit BenchRoom(const std::string& name, const std::function<void()>& beforeRoom = {}) {
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        RuntimeOptions o;
        o.dataDir = scratchDir(name);
        o.assetsDir = defaultAssetsDir(nullptr);  // the built pictures, when there are
        o.now = 1700000000;
        o.seed = 1;
        runtime = std::make_unique<GameRuntime>(o);
        runtime->launch();
        if (beforeRoom) beforeRoom();
        engine::Services::ambient().replaceScene(GameLayer::createScene());
        runtime->frame();
        for (const auto& c : runtime->runningScene()->getChildren())
            if (auto* g = dynamic_cast<GameLayer*>(c.get())) room = g;
        for (int i = 0; i < 150; ++i) runtime->frame();  // past the countdown and the tip
    }
    ~BenchRoom() {
        runtime.reset();
        engine::setLogSink(nullptr);
    }
};

// n niboshi along the bottom, away from the cat's path so nothing is eaten,
// and the cat set walking between two points for 50 frames.
inline void layFoodAndWalk(BenchRoom& b, int n) {
    for (int i = 0; i < n; ++i) {
        auto item = Items::create(Items::PlainNiboshi);
        item->setPosition(20.0f + static_cast<float>(i % 60) * 10, 170.0f + static_cast<float>((i / 60) % 10));
        b.room->addChild(item, 3, tag::food);
    }
    b.room->touchPos = {320, 700};
    for (int i = 0; i < 50; ++i) b.runtime->frame();
}

}  // namespace bench
