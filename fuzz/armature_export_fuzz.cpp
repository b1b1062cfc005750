// Any export file: it is read without a crash, every armature in it plays
// every animation (a few of them) and draws, and nothing drawn is NaN.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/armature.h"
#include "engine/armature_data.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/render/draw_list.h"
#include "engine/services.h"
#include "engine/texture_cache.h"

namespace {
// Moved by hand: the armatures alone, no main loop.
struct FuzzClock final : engine::FrameClock {
    double time = 0;
    double totalTime() const override { return time; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::setLogSink([](engine::LogLevel, const std::string&) {}), true);
    (void)quiet;
    // The fuzz target is a program of its own: the director is its engine.
    engine::Services& d = engine::director();
    d.armatures().clear();
    d.textureCache().clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::anim::ParseReport report;
    auto parsed = engine::anim::parseExport(text, "f/f.ExportJson", "f/", report);
    d.armatures().addArmatureText("f/f.ExportJson", text);
    FuzzClock clock;
    for (const auto& arm : parsed) {
        auto node = engine::Armature::create(d, arm->name);
        node->setClock(clock);
        int played = 0;
        for (const auto& name : arm->animationNames) {
            if (++played > 4) break;
            node->play(name);
            node->setSpeedScale(played * 0.7f);
            for (int frame = 0; frame < 3; ++frame) {
                clock.time += 0.37;
                engine::render::DrawList list;
                engine::render::appendTree(node.get(), {}, 1, engine::Color3B::white(), list);
                for (const auto& v : list.vertices())
                    if (std::isnan(v.pos.x) || std::isnan(v.pos.y)) std::abort();
            }
        }
    }
    return 0;
}
