// Time to draw one room-like frame off-screen at 640x1136: a doubled
// background, status labels in Japanese, a bar, buttons, five hiding places,
// food on the floor and the placeholder cat; the game's own room in play;
// and start-up to the first drawn frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/launched_game.h"
#include "bench_room.h"
#include "engine/armature.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/sdl/font_library.h"
#include "engine/sdl/picture_cache.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/text_cache.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "room/tags.h"
#include "sprites/items.h"

using engine::director;

namespace {

// Needs a launched game, since every node is made through director(). The z orders stack the
// parts: background 0, food 3, boxes 4, cat 5, buttons 6, bar 7, labels 8.
engine::Ptr<engine::Scene> roomLikeScene() {
    auto scene = engine::Scene::create(director());
    auto bg = engine::Sprite::create(director(), "bg01.png");
    bg->setScale(2);
    // Anchored at the corner, the doubled picture grows up and to the right from its position
    // instead of spreading around it.
    bg->setAnchorPoint({0, 0});
    scene->addChild(bg, 0);
    const char* buttons[] = {"zukanButton.png", "niboshiButton.png", "creditButton.png", "buynekokanButton.png"};
    for (int i = 0; i < 4; ++i)
        if (auto b = engine::Button::create(director(), buttons[i])) {
            // Centres at x 80, 240, 400 and 560, an even split of the 640 width.
            b->setPosition(80.0f + 160.0f * static_cast<float>(i), 60);
            scene->addChild(b, 6);
        }
    for (int i = 0; i < 5; ++i)
        if (auto box = engine::Sprite::create(director(), "danbo.png")) {
            box->setPosition(100.0f + 110.0f * static_cast<float>(i), 400);
            // Rotations 0, 7, 14, 21 and 28, so four of the five boxes are drawn turned and not as
            // upright rectangles.
            box->setRotation(static_cast<float>(i * 7));
            scene->addChild(box, 4);
        }
    for (int i = 0; i < 12; ++i)
        if (auto n = engine::Sprite::create(director(), "niboshi01.png")) {
            // x runs from 60 to 555 while y cycles through 250, 290 and 330, so neighbours never
            // share a row.
            n->setPosition(60.0f + 45.0f * static_cast<float>(i), 250.0f + static_cast<float>(i % 3) * 40);
            scene->addChild(n, 3);
        }
    auto cat = engine::Armature::create(director(), "catButterWhite");
    cat->play("taiki");
    cat->setPosition(320, 600);
    scene->addChild(cat, 5, 2);
    if (auto barSprite = engine::Sprite::create(director(), "bg03.png")) {
        auto bar = engine::ProgressTimer::create(barSprite);
        bar->setType(engine::ProgressTimer::Type::Bar);
        bar->setMidpoint({0, 0.5f});
        // Change along x only, with the midpoint at x 0: the bar is cut to 40 percent of its width
        // from the left edge, at full height.
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(40);
        bar->setScale(1, 0.05f);
        bar->setPosition(320, 1060);
        scene->addChild(bar, 7);
    }
    const char* texts[] = {"にぼし 100", "ねこかん 10", "Lv. 3", "へんしんパワー", "ねこがあそびにきたよ！"};
    for (int i = 0; i < 5; ++i) {
        auto l = engine::Label::createWithSystemFont(texts[i], "Arial Rounded MT Bold", 28);
        l->setTextColor({60, 40, 40});
        l->setPosition(320, 1000.0f - 40.0f * static_cast<float>(i));
        scene->addChild(l, 8);
    }
    return scene;
}

void BM_RoomFrameOffscreen(benchmark::State& state) {
    const TempFolder dir("mofutama_bench_room_like_");
    // Declared after the folder, so the game is destroyed first and its folder outlives it.
    LaunchedGame game(rigOptions(dir.path()));
    auto scene = roomLikeScene();
    director().runWithScene(scene);
    // One step of the main loop with the scene handed over, before anything is drawn or timed.
    director().mainLoop(0.02);
    auto renderer = engine::sdl::SdlRenderer::offscreen();
    renderer->draw(scene.get());  // warm the caches, as every frame after the first
    for (auto _ : state) {
        renderer->draw(scene.get());
        // Makes the compiler treat memory as read and written here, so the drawing's stores can't
        // be optimized away.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RoomFrameOffscreen)->Unit(benchmark::kMillisecond);

// The game's room after the countdown, the cat walking among ten niboshi.
void BM_GameRoomFrameOffscreen(benchmark::State& state) {
    bench::BenchRoom b("draw_room");
    for (int i = 0; i < 10; ++i) {
        auto item = Items::create(b.runtime->services(), Items::PlainNiboshi);
        // x from 60 to 555 on one line at y 250.
        item->setPosition(60.0f + 55.0f * static_cast<float>(i), 250);
        b.room->addChild(item, 3, tag::food);
    }
    b.room->touchPos = {320, 700};
    // At 0.02 s a frame this is 0.6 s of play, long enough to pass the 0.4 s chase that sends the
    // cat towards touchPos.
    for (int i = 0; i < 30; ++i) b.runtime->frame();
    auto renderer = engine::sdl::SdlRenderer::offscreen();
    engine::Scene* scene = director().getRunningScene();
    renderer->draw(scene);
    // No game frame runs in the loop, so each pass draws the same moment and only drawing is
    // timed.
    for (auto _ : state) {
        renderer->draw(scene);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GameRoomFrameOffscreen)->Unit(benchmark::kMillisecond);

// From nothing to the title's first frame drawn off-screen: the engine, the
// manifest, the saved settings, the fonts and every picture on the title.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    // Drops log messages, so writing them is not part of the measured start-up. The sink is
    // global, hence the reset after the loop.
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    for (auto _ : state) {
        // A new folder for each pass, so no pass finds settings saved by the one before. It is
        // made before the clock starts and is not counted.
        const TempFolder dir("mofutama_bench_start_up_");
        const RuntimeOptions o = rigOptions(dir.path());
        const auto start = std::chrono::steady_clock::now();
        {
            LaunchedGame game(o);
            auto renderer = engine::sdl::SdlRenderer::offscreen();
            director().setRenderer(renderer.get());
            game.runtime().frame();
            if (!renderer->hasDrawn()) state.SkipWithError("the first frame was not drawn");
            // Taken before the block closes: tearing down the renderer and the game stays out of
            // the measured time.
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            // The director holds a plain pointer, and the renderer is destroyed before the game,
            // so the pointer has to be cleared first.
            director().setRenderer(nullptr);
        }
    }
    engine::setLogSink(nullptr);
}
// Manual time makes the benchmark report what SetIterationTime was given, not the whole loop body.
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

// A phone's backdrop (1170x2079, every pixel opaque) made into a texture
// from pixels a browser drew: the copy, the opaque-area scan, the upload.
void BM_BackdropFromPagePixels(benchmark::State& state) {
    constexpr int kW = 1170, kH = 2079;
    // Nothing is drawn to this surface; a software renderer needs a target, and 8x8 is enough for
    // creating textures.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    SDL_Surface* drawn = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(drawn, nullptr, SDL_MapRGBA(drawn->format, 240, 220, 200, 255));
    {
        // The inner block ends the text cache and the fonts before the renderer they were given is
        // destroyed.
        engine::sdl::FontLibrary fonts(director().fileUtils());
        engine::sdl::TextCache text(renderer, fonts);
        engine::Texture t;
        t.name = "bg.png";
        t.path = "bg.png";
        // The size in the game's units, much smaller than the 1170x2079 pixels the source
        // delivers.
        t.size = {320, 568};
        t.placeholder = false;
        for (auto _ : state) {
            // A new cache each pass; a kept one could answer from the texture it already has.
            engine::sdl::PictureCache cache(renderer, text);
            // Hands out a copy, so `drawn` stays whole for the next pass and is freed once at the
            // end. Each copy is 1170 * 2079 * 4 bytes, about 9.7 MB, and is part of the time.
            cache.setPixelSource([&](const engine::Texture&) { return SDL_DuplicateSurface(drawn); });
            benchmark::DoNotOptimize(cache.get(t).texture);
        }
    }
    SDL_FreeSurface(drawn);
    // The software renderer draws into `target`, so it goes before the surface does.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_BackdropFromPagePixels)->Unit(benchmark::kMillisecond);

}  // namespace
