// A settings flush after a change, and one with nothing changed.
#include <benchmark/benchmark.h>

#include "bench_room.h"
#include "engine/services.h"
#include "engine/settings_store.h"

static void BM_FlushAfterChange(benchmark::State& state) {
    const TempFolder dir("mofutama_bench_flush_changed_");
    engine::SettingsStore store(dir.path(), "settings.json");
    // Forty more keys, so the store holds 41 entries when a single one changes.
    for (int i = 0; i < 40; ++i) store.setInteger("key" + std::to_string(i), i);
    int v = 0;
    for (auto _ : state) {
        // A new value each pass, so there is always a change to flush.
        store.setInteger("NIBOSHI", ++v);
        benchmark::DoNotOptimize(store.flush());
    }
    state.counters["files written"] = store.flushWrites();
}
BENCHMARK(BM_FlushAfterChange)->Unit(benchmark::kMicrosecond);

static void BM_FlushUnchanged(benchmark::State& state) {
    const TempFolder dir("mofutama_bench_flush_unchanged_");
    engine::SettingsStore store(dir.path(), "settings.json");
    store.setInteger("NIBOSHI", 100);
    store.flush();
    // The set-up flush is counted here and subtracted below, leaving only the files written by the
    // loop.
    const int written = store.flushWrites();
    for (auto _ : state) {
        store.setInteger("NIBOSHI", 100);  // the tick writes the same stock
        benchmark::DoNotOptimize(store.flush());
    }
    state.counters["files written"] = store.flushWrites() - written;
}
BENCHMARK(BM_FlushUnchanged);

// An idle room for one simulated minute: how many files it writes.
static void BM_IdleRoomWrites(benchmark::State& state) {
    bench::BenchRoom b("idle_room");
    // Writes made while the room was set up are left out of the rate.
    const int before = b.runtime->services().settings().flushWrites();
    int minutes = 0;
    for (auto _ : state) {
        // 3000 frames of 0.02 s make one simulated minute, which is why the rate divides by 60 *
        // minutes. It is writes per simulated second, not per second of running time.
        for (int i = 0; i < 3000; ++i) b.runtime->frame();
        ++minutes;
    }
    state.counters["writes/s"] =
        static_cast<double>(b.runtime->services().settings().flushWrites() - before) / (60.0 * minutes);
}
BENCHMARK(BM_IdleRoomWrites)->Unit(benchmark::kMillisecond);
