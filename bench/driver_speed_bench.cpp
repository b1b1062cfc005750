// The headless driver's speed: an hour of simulated feeding.
#include <benchmark/benchmark.h>

#include "bench_room.h"
#include "engine/director.h"

static void BM_HourOfFeeding(benchmark::State& state) {
    double simulated = 0;
    for (auto _ : state) {
        bench::BenchRoom b("driver_speed");
        const engine::Vec2 spots[] = {{200, 400}, {440, 600}, {320, 300}, {250, 700}};
        for (int frame = 0; frame < 180000; ++frame) {
            if (frame % 150 == 0) {
                const engine::Vec2 p = spots[(frame / 150) % 4];
                engine::director().touch(engine::TouchPhase::Began, p);
                engine::director().touch(engine::TouchPhase::Ended, p);
            }
            b.runtime->frame();
        }
        simulated += 3600;
    }
    state.counters["x realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HourOfFeeding)->Unit(benchmark::kSecond)->Iterations(1);
