// The headless driver's speed: an hour of simulated feeding, in simulated
// seconds per wall second, and the memory the game holds after it.
#include <benchmark/benchmark.h>

#include "bench_room.h"
#include "engine/director.h"
#include "process_memory.h"

#ifdef MOFUTAMA_HAVE_SDL
#include "engine/sdl/sdl_renderer.h"
#endif

namespace {

constexpr int kFramesPerHour = 180000;

void reportHour(benchmark::State& state, double simulated, double residentAfter) {
    state.counters["x realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["RSS after MB"] = residentAfter;
    state.counters["peak RSS MB"] = bench::peakResidentMegabytes();
}

}  // namespace

static void BM_HourOfFeeding(benchmark::State& state) {
    double simulated = 0, resident = 0;
    for (auto _ : state) {
        bench::BenchRoom b("driver_speed");
        bench::feedFor(b, kFramesPerHour, [](int) {});
        simulated += 3600;
        resident = bench::residentMegabytes();
    }
    reportHour(state, simulated, resident);
}
BENCHMARK(BM_HourOfFeeding)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

#ifdef MOFUTAMA_HAVE_SDL
// The same hour with the placeholder pictures and the labels drawn off-screen
// once a simulated second: the textures and texts the drawing keeps count too.
static void BM_HourOfFeedingDrawn(benchmark::State& state) {
    double simulated = 0, resident = 0;
    for (auto _ : state) {
        bench::BenchRoom b("driver_speed_drawn");
        auto renderer = engine::sdl::SdlRenderer::offscreen();
        renderer->setDrawEachFrame(false);
        engine::director().setRenderer(renderer.get());
        bench::feedFor(b, kFramesPerHour, [&](int frame) {
            if (frame % 50 == 0) renderer->draw(engine::director().getRunningScene());
        });
        simulated += 3600;
        resident = bench::residentMegabytes();
        engine::director().setRenderer(nullptr);
    }
    reportHour(state, simulated, resident);
}
BENCHMARK(BM_HourOfFeedingDrawn)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
#endif
