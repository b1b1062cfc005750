// A minute of play with every frame drawn off-screen from the built
// pictures: the memory the textures and the game hold then, and how many
// pictures were still drawn as placeholders.
#include <benchmark/benchmark.h>

#include "bench_room.h"
#include "engine/director.h"
#include "engine/sdl/sdl_renderer.h"
#include "process_memory.h"

static void BM_MinuteOfPlayDrawn(benchmark::State& state) {
    constexpr int kFramesPerMinute = 3000;
    double resident = 0, placeholders = 0;
    for (auto _ : state) {
        bench::BenchRoom b("minute_drawn");
        auto renderer = engine::sdl::SdlRenderer::offscreen();
        engine::director().setRenderer(renderer.get());
        bench::feedFor(b, kFramesPerMinute, [](int) {});
        resident = bench::residentMegabytes();
        placeholders = static_cast<double>(engine::director().textureCache().placeholderNames().size());
        engine::director().setRenderer(nullptr);
    }
    state.counters["RSS after MB"] = resident;
    state.counters["peak RSS MB"] = bench::peakResidentMegabytes();
    state.counters["placeholders"] = placeholders;
}
BENCHMARK(BM_MinuteOfPlayDrawn)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
