// One armature of 30 bones and 40 displays: advancing it one frame and
// emitting its triangles, and the room frame with such a cat walking.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "bench_rig.h"
#include "bench_room.h"
#include "engine/armature.h"
#include "engine/render/draw_list.h"
#include "engine/services.h"
#include "room/tags.h"
#include "sprites/items.h"

namespace {
struct BenchClock final : engine::FrameClock {
    double time = 0;
    double totalTime() const override { return time; }
};
}  // namespace

static void BM_ArmatureAdvanceAndEmit(benchmark::State& state) {
    // A game up for its services; the armature plays on a clock of its own.
    bench::BenchRoom b("armature_rig");
    b.runtime->services().armatures().addArmatureText("rig/rig.ExportJson", bench::richRig("rig"));
    auto arm = engine::Armature::create(b.runtime->services(), "rig");
    // Its own clock, moved a frame at a time: the armature alone, no main loop.
    BenchClock clock;
    arm->setClock(clock);
    arm->play("walk");
    engine::render::DrawList list;
    std::size_t triangles = 0;
    for (auto _ : state) {
        clock.time += 0.02;
        list.clear();
        engine::render::appendTree(arm.get(), {}, 1, engine::Color3B::white(), list);
        triangles = list.items().size();
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["parts drawn"] = static_cast<double>(triangles);
}
BENCHMARK(BM_ArmatureAdvanceAndEmit);

// The room frame as BM_RoomFrame, plus building the frame's draw list, with
// the cat an animated armature of the size above.
static void BM_RoomFrameAnimatedCat(benchmark::State& state) {
    bench::BenchRoom b("room_frame_cat");
    // Over whatever file the room found: the next cat the room makes plays this.
    b.runtime->services().armatures().addArmatureText("catButterWhite/catButterWhite.ExportJson",
                                                      bench::richRig("catButterWhite", "catWhiteFree"));
    GameLayer& room = *b.room;
    room.catCreator();
    bench::layFoodAndWalk(b, static_cast<int>(state.range(0)));
    engine::render::DrawList list;
    std::size_t frames = 0, items = 0;
    bool animated = false;
    for (auto _ : state) {
        room.idleTimer = 0;
        if (++frames % 100 == 0)
            room.touchPos = room.touchPos.y > 600 ? engine::Vec2{320, 450} : engine::Vec2{320, 700};
        b.runtime->frame();
        engine::render::buildFrame(b.runtime->runningScene(), list);
        items = list.items().size();
        if (room.catNode && room.catNode->hasFrames() && room.catNode->isPlaying()) animated = true;
    }
    state.counters["items drawn"] = static_cast<double>(items);
    if (!animated) state.SkipWithError("the cat was not the animated armature");
}
BENCHMARK(BM_RoomFrameAnimatedCat)->Arg(0)->Arg(10)->Arg(100);
