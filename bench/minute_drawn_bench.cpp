// A minute of play with every frame drawn off-screen from the built
// pictures: the memory the textures and the game hold then, and how many
// pictures were still drawn as placeholders.
#include <benchmark/benchmark.h>

#include "bench_room.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/services.h"
#include "process_memory.h"

static void BM_MinuteOfPlayDrawn(benchmark::State& state) {
    constexpr int kFramesPerMinute = 3000;
    const engine::Vec2 spots[] = {{200, 400}, {440, 600}, {320, 300}, {250, 700}};
    double resident = 0, placeholders = 0;
    for (auto _ : state) {
        bench::BenchRoom b("minute_drawn");
        auto renderer = engine::sdl::SdlRenderer::offscreen();
        b.runtime->setRenderer(renderer.get());
        for (int frame = 0; frame < kFramesPerMinute; ++frame) {
            if (frame % 150 == 0) {
                const engine::Vec2 p = spots[(frame / 150) % 4];
                b.runtime->tap(p);
            }
            b.runtime->frame();
        }
        resident = bench::residentMegabytes();
        placeholders = static_cast<double>(engine::Services::ambient().textureCache().placeholderNames().size());
        b.runtime->setRenderer(nullptr);
    }
    state.counters["RSS after MB"] = resident;
    state.counters["peak RSS MB"] = bench::peakResidentMegabytes();
    state.counters["placeholders"] = placeholders;
}
BENCHMARK(BM_MinuteOfPlayDrawn)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
