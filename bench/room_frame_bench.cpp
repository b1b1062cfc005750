// One room frame in play with the cat walking and N food items lying.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "bench_room.h"
#include "room/tags.h"
#include "sprites/items.h"

static void BM_RoomFrame(benchmark::State& state) {
    bench::BenchRoom b("room_frame");
    GameLayer& room = *b.room;
    bench::layFoodAndWalk(b, static_cast<int>(state.range(0)));
    std::size_t frames = 0, allocating = 0;
    const std::size_t before = bench::allocations();
    for (auto _ : state) {
        room.idleTimer = 0;  // as if the player were there: no idling
        if (++frames % 100 == 0)
            room.touchPos = room.touchPos.y > 600 ? engine::Vec2{320, 450} : engine::Vec2{320, 700};
        const std::size_t at = bench::allocations();
        b.runtime->frame();
        allocating += bench::allocations() != at;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(frames));
    // The 0.4 s chase (new puffs, new steps) is every 20th frame.
    state.counters["allocating frames"] =
        benchmark::Counter(static_cast<double>(allocating) / static_cast<double>(frames));
    state.counters["children"] = static_cast<double>(room.getChildren().size());
}
BENCHMARK(BM_RoomFrame)->Arg(0)->Arg(10)->Arg(100)->Arg(1000);
