#pragma once
// A launched game with a room in play, for benchmarks.
#include <functional>
#include <memory>
#include <string>

#include "app/launched_game.h"
#include "engine/events.h"
#include "engine/log.h"
#include "room/game_layer.h"
#include "room/tags.h"
#include "sprites/items.h"

namespace bench {

struct BenchRoom {
    TempFolder folder;  // the run's data, gone with it
    std::unique_ptr<LaunchedGame> game;
    GameRuntime* runtime = nullptr;
    GameLayer* room = nullptr;

    // `beforeRoom` runs once the game is up, before the room is built.
    explicit BenchRoom(const std::string& name, const std::function<void(engine::Services&)>& beforeRoom = {})
        : folder("mofutama_bench_" + name + "_") {
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        RuntimeOptions o = rigOptions(folder.path());
        o.seed = 1;
        game = std::make_unique<LaunchedGame>(o);
        runtime = &game->runtime();
        if (beforeRoom) beforeRoom(runtime->services());
        room = &game->enterRoom();
        game->frames(150);  // past the countdown and the tip
    }
    ~BenchRoom() {
        game.reset();
        engine::setLogSink(nullptr);
    }
};

// n niboshi along the bottom, away from the cat's path so nothing is eaten,
// and the cat set walking between two points for 50 frames.
inline void layFoodAndWalk(BenchRoom& b, int n) {
    for (int i = 0; i < n; ++i) {
        auto item = Items::create(b.runtime->services(), Items::PlainNiboshi);
        item->setPosition(20.0f + static_cast<float>(i % 60) * 10, 170.0f + static_cast<float>((i / 60) % 10));
        b.room->addChild(item, 3, tag::food);
    }
    b.room->touchPos = {320, 700};
    b.game->frames(50);
}

// A niboshi every three seconds at four spots in turn, for `frames` frames;
// `eachFrame(frame)` runs after every one.
template <class EachFrame>
void feedFor(BenchRoom& b, int frames, EachFrame eachFrame) {
    const engine::Vec2 spots[] = {{200, 400}, {440, 600}, {320, 300}, {250, 700}};
    for (int frame = 0; frame < frames; ++frame) {
        if (frame % 150 == 0) {
            const engine::Vec2 p = spots[(frame / 150) % 4];
            b.runtime->tap(p);
        }
        b.runtime->frame();
        eachFrame(frame);
    }
}

}  // namespace bench
