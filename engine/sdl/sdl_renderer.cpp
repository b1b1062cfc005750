/*
 * Turns a scene into a frame, in a window or on a software surface, and avoids work that would not
 * change the picture. With skipping on, render() builds the draw list, asks the gates, makes
 * textures within the budget, and paints only if the list's key or the output size differs from
 * the last one. Any of the earlier steps can hold the frame back. With skipping off it paints
 * directly, without gates or budget. present() shows only a frame that was just drawn, and
 * captures redraw the remembered scene when no drawing is pending.
 */
#include "engine/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <SDL_image.h>
#include <SDL_opengl.h>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/texture_cache.h"

namespace engine::sdl {
namespace {

// Without a GLView the visible size stands in, which makes one pixel per design unit.
Size frameOfView() {
    if (const GLView* v = director().getOpenGLView()) return v->frameSize;
    return director().getVisibleSize();
}

// The name OpenGL gives the device that draws, for the renderer just made
// (its context is the current one); empty for other renderers.
std::string glDevice(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return {};
    const std::string_view name = info.name;
    if (name != "opengl" && name != "opengles2" && name != "opengles") return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* device = getString ? getString(GL_RENDERER) : nullptr;
    return device ? reinterpret_cast<const char*>(device) : "";
}

// Straight into the window's own pixels: through OpenGL, a software
// OpenGL would copy the frame once more.
SDL_Renderer* softwareRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

bool drawsOnTheCpu(std::string_view glDevice) {
    // Matched anywhere in the name, since drivers add version details around it.
    for (std::string_view cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
        if (glDevice.find(cpu) != std::string_view::npos) return true;
    return false;
}

float pictureDensity(float scale, float pixelsPerUnit) {
    // Also catches NaN, which would otherwise pass through the logarithm.
    if (!(scale > 1)) return pixelsPerUnit;
    // A hair over a step (rounding in the transforms) is that step: twice
    // is twice, not 2.83.
    const float steps = std::ceil(std::log2(scale) * 2 - 1e-3f);
    // Each step is half a doubling. A scale of 3 gives log2 1.58, doubled 3.17, rounded up to 4
    // steps, so 4 times pixelsPerUnit; 1.2 gives one step, 1.41 times.
    return std::exp2(steps / 2) * pixelsPerUnit;
}

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->imageReady_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    r->window_ = window;
    // A driver asked for by name is kept even if it draws on the CPU; only when it cannot be
    // created does the software renderer take over.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool askedByName = asked && *asked;
    if (askedByName && std::string_view(asked) == "software") {
        r->renderer_ = softwareRenderer(window);
    } else {
        r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (r->renderer_) r->device_ = glDevice(r->renderer_);
#ifndef __EMSCRIPTEN__
        // An OpenGL that rasterises on the CPU costs several times what
        // SDL's own software renderer does for the same frames.
        if (r->renderer_ && !askedByName && drawsOnTheCpu(r->device_)) {
            logInfo("window: " + r->device_ + " draws on the CPU; drawing with SDL's software renderer instead");
            SDL_DestroyRenderer(r->renderer_);
            r->renderer_ = nullptr;
            r->device_.clear();
        }
#endif
        if (!r->renderer_) r->renderer_ = softwareRenderer(window);
    }
    if (!r->renderer_) {
        logError(std::string("window: cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    r->painter_ = std::make_unique<ScenePainter>(r->renderer_, director().fileUtils());
    r->skipUnchanged_ = true;
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen() {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->imageReady_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    return r;
}

SdlRenderer::~SdlRenderer() {
    painter_.reset();  // its textures belong to renderer_
    // The renderer goes before the surface because off-screen it draws into that surface.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (imageReady_) IMG_Quit();
}

bool SdlRenderer::prepareOffscreen(Size frame) {
    const int w = static_cast<int>(frame.width), h = static_cast<int>(frame.height);
    // An unchanged size keeps the painter and its cached textures. Any other size rebuilds
    // everything, since textures cannot outlive their renderer.
    if (surface_ && surface_->w == w && surface_->h == h) return true;
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    // Nulled so that the check below also catches a surface that could not be made.
    renderer_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        logError(std::string("off-screen: cannot make a drawing surface: ") + SDL_GetError());
        return false;
    }
    painter_ = std::make_unique<ScenePainter>(renderer_, director().fileUtils());
    // A new painter starts without the source, so the stored copy is handed over again.
    if (pixelSource_) painter_->setPixelSource(pixelSource_);
    return true;
}

void SdlRenderer::setPixelSource(PictureCache::PixelSource source) {
    pixelSource_ = std::move(source);
    if (painter_) painter_->setPixelSource(pixelSource_);
}

void SdlRenderer::setPictureBudget(double seconds, std::function<double()> clock) {
    pictureBudget_ = seconds;
    clock_ = clock ? std::move(clock) : [] {
        return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    };
}

void SdlRenderer::redrawPicture(const std::string& path) {
    if (painter_) painter_->forgetPicture(path);
    // The draw list looks the same with the new pixels, so without this the frame would be skipped
    // as unchanged.
    invalidate();
}

void SdlRenderer::render(Scene* scene) {
    // Held weakly: a capture may need the scene later, but the renderer must not keep it alive.
    lastScene_ = scene ? scene->weak_from_this() : std::weak_ptr<Node>();
    // Cleared first, so that a frame held back or skipped below is not presented.
    drawn_ = false;
    if (!drawEachFrame_) return;
    if (!skipUnchanged_) {
        draw(scene);
        if (drawn_) ++drawnFrames_;
        return;
    }
    render::buildFrame(scene, list_);
    heldBack_ = heldForBudget_ = false;
    // No early return here: the pictures are still asked about below, so they can load alongside
    // the font.
    if (!textReady(list_)) heldBack_ = true;
    if (ready_) {
        const float perUnit = pixelsPerUnit();
        for (const render::DrawItem& item : list_.items())
            if (item.texture && !item.texture->placeholder && !pictureReady(list_, item, perUnit)) heldBack_ = true;
    }
    if (heldBack_) return;
    if (pictureBudget_ > 0 && prepareTarget()) {
        const double start = clock_();
        bool made = false;
        for (const render::DrawItem& item : list_.items()) {
            if (!item.texture || painter_->hasPicture(*item.texture)) continue;
            // At least one texture is made per frame, so even a tiny budget makes progress. With 4
            // ms and textures of 3 ms each, the second starts at 3 ms and is made; the third would
            // start at 6 ms and holds the frame back.
            if (made && clock_() - start >= pictureBudget_) {
                heldBack_ = heldForBudget_ = true;
                return;
            }
            painter_->preparePicture(*item.texture);
            made = true;
        }
        // Reached only when this frame's own pictures are all made; the shared start time leaves
        // just the remainder of the budget.
        prepareIncoming(scene, start);
    }
    key_.build(list_);
    int w = 0, h = 0;
    if (window_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The output size is part of the key, width in the upper 32 bits and height in the lower, so a
    // resized window is redrawn even if its scene is unchanged.
    key_.add((static_cast<std::uint64_t>(w) << 32) | static_cast<std::uint32_t>(h));
    if (key_ == lastKey_) return;
    // The new key becomes the last one; the old one's storage is left for the next build.
    std::swap(key_, lastKey_);
    if (!prepareTarget()) return;
    painter_->paint(list_, viewport_);
    drawn_ = true;
    ++drawnFrames_;
}

// While a fade still shows the scene it leaves, the next one's pictures are
// asked for, and their textures made in what is left of the frame's budget:
// the fade's second half then starts without waiting for them.
void SdlRenderer::prepareIncoming(Scene* scene, double start) {
    auto& d = director();
    const Transition* t = d.currentTransition();
    if (!scene || !d.outgoingScene() || !t || t->kind != Transition::Kind::Fade || d.transitionProgress() >= 0.5)
        return;
    incoming_.clear();
    // The scene is listed by itself, untransformed and untinted, because the frame's own list
    // still shows the scene being left.
    render::appendTree(scene, Affine{}, 1, Color3B::white(), incoming_);
    textReady(incoming_);  // its face on its way too
    const float perUnit = pixelsPerUnit();
    bool over = false;
    for (const render::DrawItem& item : incoming_.items()) {
        if (!item.texture || item.texture->placeholder || painter_->hasPicture(*item.texture)) continue;
        // Every one is asked for, so that all are on their way at once.
        if (!pictureReady(incoming_, item, perUnit)) continue;
        // Once the budget is spent, over stays true and the clock is no longer read, while the
        // loop goes on asking the gate. Unlike in render(), no texture is guaranteed here.
        if (over || (over = clock_() - start >= pictureBudget_)) continue;
        painter_->preparePicture(*item.texture);
    }
}

float SdlRenderer::pixelsPerUnit() const { return Viewport::fit(outputFrame(), director().getVisibleSize()).scale; }

bool SdlRenderer::pictureReady(const render::DrawList& list, const render::DrawItem& item, float perUnit) const {
    // The gate hears the rounded density, not the exact scale: drawn at 1.5 times on a frame of 2
    // pixels per unit, a picture is asked for at 4.
    return !ready_ || ready_(*item.texture, pictureDensity(render::drawnScale(list, item), perUnit));
}

bool SdlRenderer::textReady(const render::DrawList& list) const {
    if (!textReady_) return true;
    const auto& items = list.items();
    const bool showsText =
        std::any_of(items.begin(), items.end(), [](const render::DrawItem& i) { return i.kind == render::ItemKind::Text; });
    // The gate is asked only when the list holds text, so a frame of pictures alone does not wait
    // for the font.
    return !showsText || textReady_();
}

std::string SdlRenderer::driverName() const {
    SDL_RendererInfo info;
    if (!window_ || !renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return {};
    return info.name;
}

Size SdlRenderer::outputFrame() const {
    if (!window_) return frameOfView();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlRenderer::prepareTarget() {
    const Size frame = outputFrame();
    if (!window_ && !prepareOffscreen(frame)) return false;
    // Fitted anew for each drawing, so a change of window or design size takes effect at once.
    viewport_ = Viewport::fit(frame, director().getVisibleSize());
    return true;
}

void SdlRenderer::draw(Scene* scene) {
    if (!prepareTarget()) return;
    painter_->paint(scene, viewport_);
    drawn_ = true;
}

void SdlRenderer::present() {
    if (!window_ || !drawn_) return;
    SDL_RenderPresent(renderer_);
    // The back buffer is undefined after a flip: a picture needs a new drawing.
    drawn_ = false;
}

SurfacePtr SdlRenderer::captureDesignArea(std::string& error) {
    // After present() the pixels can no longer be relied on, so the scene is drawn again, past the
    // gates and the budget.
    if (!drawn_) {
        auto scene = lastScene_.lock();
        if (!scene) {
            error = "no scene to draw";
            return nullptr;
        }
        // The cast holds because render() stores nothing but a Scene in lastScene_.
        draw(static_cast<Scene*>(scene.get()));
    }
    if (!renderer_ || !drawn_) {
        error = "nothing was drawn";
        return nullptr;
    }
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, viewport_.width, viewport_.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) {
        error = SDL_GetError();
        return nullptr;
    }
    // Only the viewport is read, which leaves the letterbox bars out of the picture.
    SDL_Rect area{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    return out;
}

bool SdlRenderer::writePng(const std::string& path, std::string& error) {
    // Checked before capturing, so that no frame is drawn for a file that cannot be written.
    if (!imageReady_) {
        error = "SDL_image has no PNG support here";
        return false;
    }
    SurfacePtr shot = captureDesignArea(error);
    if (!shot) return false;
    if (IMG_SavePNG(shot.get(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine::sdl
