/*
 * Draws chosen frames of one armature animation into PNG files. runPreview loads the armature
 * through the global director, measures all chosen frames to find one common box, then draws the
 * contact sheet and the single shots at the scale that box gives. Each step feeds the next: the
 * duration gives the frame list, the list gives the box, the box gives the scale. Without SDL
 * runPreview only reports an error, while previewFrames still works.
 */
#include "app/preview.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/game_runtime.h"
#include "engine/armature.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/render/draw_list.h"
#ifdef MOFUTAMA_HAVE_SDL
#include "engine/sdl/sdl_renderer.h"
#endif

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "mofutama --preview: %s\n", message.c_str());
    return 1;
}

#ifdef MOFUTAMA_HAVE_SDL
// Animation names become file names: only plain characters survive.
std::string fileSafe(const std::string& s) {
    std::string out;
    // isalnum needs a value in unsigned char range, hence the cast. "run/fast 2" becomes
    // "run_fast_2".
    for (char c : s) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return out.empty() ? "_" : out.substr(0, 80);
}

// The name is used both as a folder and as a file name below the asset root, so separators and a
// leading dot are refused.
bool plainName(const std::string& s) {
    return !s.empty() && s[0] != '.' && s.find('/') == std::string::npos && s.find('\\') == std::string::npos;
}

#endif

}  // namespace

std::vector<float> previewFrames(float duration, bool loop, int frames) {
    std::vector<float> out;
    if (frames < 1) return out;
    // Returned early because the one-shot step below would divide by zero.
    if (frames == 1) return {0};
    // For a duration of 60 and 4 frames, a loop steps by 15 (0, 15, 30, 45) and a one-shot by 20
    // (0, 20, 40, 60).
    const float step = loop ? duration / static_cast<float>(frames) : duration / static_cast<float>(frames - 1);
    for (int i = 0; i < frames; ++i) out.push_back(std::round(step * static_cast<float>(i) * 100) / 100);
    return out;
}

#ifndef MOFUTAMA_HAVE_SDL
int runPreview(const PreviewOptions&) { return fail("needs the SDL2 backend, which this build lacks"); }
#else
int runPreview(const PreviewOptions& o) {
    namespace fs = std::filesystem;
    if (!plainName(o.armature)) return fail("the armature is a name, not a path: '" + o.armature + "'");
    // The lower bound also keeps the frame list from being empty, which would give the sheet no
    // width.
    if (o.frames < 1 || o.frames > 64) return fail("--frames takes 1 to 64");
    auto& d = engine::director();
    d.reset();
    d.fileUtils().setAssetRoot(o.assetsDir);
    for (const std::string& r : fallbackAssetDirs(o.assetsDir)) d.fileUtils().addFallbackRoot(r);
    // The manifest gives the armature's box; a folder without one borrows a fallback's.
    std::error_code ec;
    fs::path manifest = fs::path(o.assetsDir) / "manifest.json";
    // The test looks at the current candidate, so the first folder that has a manifest ends the
    // search. When none has one, the check after the loop skips the loading.
    for (const std::string& r : d.fileUtils().fallbackRoots())
        if (!fs::is_regular_file(manifest, ec)) manifest = fs::path(r) / "manifest.json";
    if (fs::is_regular_file(manifest, ec)) d.textureCache().loadManifest(manifest.string());
    const std::string file = o.armature + "/" + o.armature + ".ExportJson";
    if (!d.fileUtils().fullPathFor(file)) return fail("no " + file + " under " + o.assetsDir);
    d.armatures().addArmatureFileInfo(file);
    auto data = d.armatures().data(o.armature);
    if (!data) return fail(file + " holds no armature '" + o.armature + "'");
    const engine::anim::AnimationData* anim = data->animation(o.animation);
    if (!anim) {
        std::string known;
        for (const auto& n : data->animationNames) known += (known.empty() ? "" : ", ") + n;
        return fail("'" + o.armature + "' has no animation '" + o.animation + "' (it has: " + known + ")");
    }
    fs::create_directories(o.shotsDir, ec);
    if (!fs::is_directory(o.shotsDir, ec)) return fail("cannot make the folder " + o.shotsDir);

    const std::vector<float> frames = previewFrames(anim->duration, anim->loop, o.frames);
    // One scale for every frame: the union of what the frames draw fits a cell.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    {
        auto probe = engine::Armature::create(d, o.armature);
        probe->setAnchorPoint({0, 0});
        probe->play(o.animation);
        for (float f : frames) {
            probe->seek(f);
            engine::render::DrawList list;
            engine::render::appendTree(probe.get(), {}, 1, engine::Color3B::white(), list);
            for (const auto& v : list.vertices()) {
                x0 = std::min(x0, v.pos.x);
                x1 = std::max(x1, v.pos.x);
                y0 = std::min(y0, v.pos.y);
                y1 = std::max(y1, v.pos.y);
            }
        }
        const engine::Size box = probe->getContentSize();
        // Taking in the content box also covers frames that draw nothing: the huge starting values
        // then give way to 0, 0 and the box's own size.
        x0 = std::min(x0, 0.0f);
        y0 = std::min(y0, 0.0f);
        x1 = std::max(x1, box.width);
        y1 = std::max(y1, box.height);
    }
    const float cell = static_cast<float>(o.cell), caption = 28;
    // Leaves 8 pixels free on each side. A cell of 240 has 224 across and 196 above the caption,
    // so a box of 448 by 98 gets min(0.5, 2) = 0.5.
    const float scale = std::min((cell - 16) / (x1 - x0), (cell - caption - 16) / (y1 - y0));
    const engine::Vec2 centre{(x0 + x1) / 2, (y0 + y1) / 2};

    auto makeCell = [&](float frame, float left) {
        auto bg = engine::LayerColor::create({236, 236, 232, 255}, cell - 2, cell - 2);
        bg->setPosition(left + 1, 1);
        auto arm = engine::Armature::create(d, o.armature);
        arm->play(o.animation);
        arm->seek(frame);
        arm->setAnchorPoint({0, 0});
        arm->setScale(scale);
        // Puts the centre of the common box in the middle of the space above the caption. Since
        // centre and scale are the same for all frames, movement within the animation stays
        // visible from cell to cell.
        arm->setPosition(cell / 2 - centre.x * scale, caption + (cell - caption) / 2 - centre.y * scale);
        bg->addChild(arm);
        char text[32];
        std::snprintf(text, sizeof text, "frame %g", static_cast<double>(frame));
        auto label = engine::Label::createWithSystemFont(text, "", 18);
        label->setColor({40, 40, 40});
        label->setPosition(cell / 2, caption / 2);
        label->setAnchorPoint({0.5f, 0.5f});
        bg->addChild(label);
        return bg;
    };
    // One renderer for every shot: its picture cache loads (and warns) once.
    auto renderer = engine::sdl::SdlRenderer::offscreen();
    // The view is set anew for each shot because the sheet and the single cells differ in size.
    // Paths of written files go to stdout and errors to stderr.
    auto shoot = [&](engine::Size size, const engine::Ptr<engine::Scene>& scene, const std::string& path) {
        auto view = std::make_shared<engine::GLView>();
        view->frameSize = size;
        view->designSize = size;
        d.setOpenGLView(view);
        renderer->draw(scene.get());
        std::string error;
        if (!renderer->writePng(path, error)) {
            std::fprintf(stderr, "mofutama --preview: %s\n", error.c_str());
            return false;
        }
        std::printf("%s\n", path.c_str());
        return true;
    };

    const std::string stem = fileSafe(o.armature) + "-" + fileSafe(o.animation);
    auto sheet = engine::Scene::create(d);
    for (std::size_t i = 0; i < frames.size(); ++i) sheet->addChild(makeCell(frames[i], cell * static_cast<float>(i)));
    if (!shoot({cell * static_cast<float>(frames.size()), cell}, sheet,
               (fs::path(o.shotsDir) / (stem + "-sheet.png")).string()))
        return 1;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        auto one = engine::Scene::create(d);
        // Built again at left 0, since the sheet's cells sit further right with each index.
        one->addChild(makeCell(frames[i], 0));
        char name[32];
        // Numbers the shot, not the animation frame: in the loop example of 0, 15, 30, 45, frame
        // 45 is saved as "-03.png".
        std::snprintf(name, sizeof name, "-%02zu.png", i);
        if (!shoot({cell, cell}, one, (fs::path(o.shotsDir) / (stem + name)).string())) return 1;
    }
    return 0;
}
#endif
