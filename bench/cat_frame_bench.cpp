// The real cat: its built export file, one armature advanced and emitted per
// frame, and the room frame (with its draw list) with that cat walking
// among N food items.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench_room.h"
#include "engine/armature.h"
#include "engine/armature_data.h"
#include "engine/render/draw_list.h"
#include "engine/services.h"
#include "room/tags.h"
#include "sprites/items.h"

namespace {

const char* const kExport = "catButterWhite/catButterWhite.ExportJson";

std::string exportText() {
    std::ifstream in(std::string(MOFUTAMA_ARMATURE_DIR) + "/" + kExport);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Registers the built file before the room asks for it, so the room's own
// registration (by the same name) keeps it.
void useRealCat(engine::Services& services) {
    static const std::string text = exportText();
    services.armatures().addArmatureText(kExport, text);
}

struct CatRoom : bench::BenchRoom {
    explicit CatRoom(const std::string& name) : BenchRoom(name, useRealCat) {}
};

}  // namespace

// Reading the built export file into the cat's bones and animations: what
// the room's first showing waits for.
static void BM_ReadCatExport(benchmark::State& state) {
    const std::string text = exportText();
    std::size_t animations = 0;
    for (auto _ : state) {
        engine::anim::ParseReport report;
        auto parsed = engine::anim::parseExport(text, kExport, "catButterWhite/", report);
        animations = parsed.empty() ? 0 : parsed.front()->animations.size();
        benchmark::DoNotOptimize(parsed);
    }
    if (animations == 0) state.SkipWithError("the built export file was not read");
    state.counters["animations"] = static_cast<double>(animations);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadCatExport)->Unit(benchmark::kMillisecond);

// One armature at scale 1, advanced by one frame and emitted into a list.
static void BM_CatArmatureFrame(benchmark::State& state, const char* animation) {
    bench::BenchRoom b("cat_armature", useRealCat);
    auto cat = engine::Armature::create(b.runtime->services(), "catButterWhite");
    cat->play(animation);
    if (!cat->hasFrames()) {
        state.SkipWithError("the built export file was not read");
        return;
    }
    engine::render::DrawList list;
    float frame = 0;
    std::size_t items = 0;
    for (auto _ : state) {
        cat->seek(frame += 1);
        list.clear();
        engine::render::appendTree(cat.get(), engine::Affine{}, 1.0f, engine::Color3B::white(), list);
        items = list.items().size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["bones"] = static_cast<double>(cat->bones().size());
    state.counters["drawn parts"] = static_cast<double>(items);
}
BENCHMARK_CAPTURE(BM_CatArmatureFrame, walk, "catWhiteFree");
BENCHMARK_CAPTURE(BM_CatArmatureFrame, resting, "catWhiteTaiki2");
BENCHMARK_CAPTURE(BM_CatArmatureFrame, trick_ribbon, "catWhiteRibbon");
BENCHMARK_CAPTURE(BM_CatArmatureFrame, trick_sushi, "catWhiteSushi");

// BM_RoomFrame with the real cat, plus the draw list of the whole room, which
// is where the cat's pose is worked out.
static void BM_RoomFrameRealCat(benchmark::State& state) {
    CatRoom b("room_frame_real_cat");
    GameLayer& room = *b.room;
    if (!room.catNode || !room.catNode->hasFrames()) {
        state.SkipWithError("the room's cat has no frames");
        return;
    }
    bench::layFoodAndWalk(b, static_cast<int>(state.range(0)));
    engine::render::DrawList list;
    std::size_t frames = 0;
    for (auto _ : state) {
        room.idleTimer = 0;
        if (++frames % 100 == 0)
            room.touchPos = room.touchPos.y > 600 ? engine::Vec2{320, 450} : engine::Vec2{320, 700};
        b.runtime->frame();
        list.clear();
        engine::render::buildFrame(b.runtime->runningScene(), list);
        benchmark::DoNotOptimize(list);
    }
    state.counters["draw items"] = static_cast<double>(list.items().size());
}
BENCHMARK(BM_RoomFrameRealCat)->Arg(0)->Arg(10)->Arg(100);

static void BM_CatExportSize(benchmark::State& state) {
    const auto size = std::filesystem::file_size(std::string(MOFUTAMA_ARMATURE_DIR) + "/" + kExport);
    for (auto _ : state) benchmark::DoNotOptimize(size);
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_CatExportSize)->Iterations(1);
