#include "engine/sdl/sdl_renderer.h"

#include <SDL_image.h>

#include "engine/director.h"
#include "engine/log.h"

namespace engine::sdl {
namespace {

Size frameOfView() {
    if (const GLView* v = director().getOpenGLView()) return v->frameSize;
    return director().getVisibleSize();
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->imageReady_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    r->window_ = window;
    r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        logError(std::string("window: cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    r->painter_ = std::make_unique<ScenePainter>(r->renderer_);
    r->skipUnchanged_ = true;
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen() {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->imageReady_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    return r;
}

SdlRenderer::~SdlRenderer() {
    painter_.reset();   // its textures belong to renderer_
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (imageReady_) IMG_Quit();
}

bool SdlRenderer::prepareOffscreen(Size frame) {
    const int w = static_cast<int>(frame.width), h = static_cast<int>(frame.height);
    if (surface_ && surface_->w == w && surface_->h == h) return true;
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        logError(std::string("off-screen: cannot make a drawing surface: ") + SDL_GetError());
        return false;
    }
    painter_ = std::make_unique<ScenePainter>(renderer_);
    return true;
}

void SdlRenderer::render(Scene* scene) {
    lastScene_ = scene ? scene->weak_from_this() : std::weak_ptr<Node>();
    drawn_ = false;
    if (!drawEachFrame_) return;
    if (!skipUnchanged_) {
        draw(scene);
        if (drawn_) ++drawnFrames_;
        return;
    }
    render::buildFrame(scene, list_);
    key_.build(list_);
    int w = 0, h = 0;
    if (window_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    key_.add((static_cast<std::uint64_t>(w) << 32) | static_cast<std::uint32_t>(h));
    if (key_ == lastKey_) return;
    std::swap(key_, lastKey_);
    if (!prepareTarget()) return;
    painter_->paint(list_, viewport_);
    drawn_ = true;
    ++drawnFrames_;
}

std::string SdlRenderer::driverName() const {
    SDL_RendererInfo info;
    if (!window_ || !renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return {};
    return info.name;
}

bool SdlRenderer::prepareTarget() {
    Size frame;
    if (window_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        frame = {static_cast<float>(w), static_cast<float>(h)};
    } else {
        frame = frameOfView();
        if (!prepareOffscreen(frame)) return false;
    }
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
    if (!drawn_) {
        auto scene = lastScene_.lock();
        if (!scene) {
            error = "no scene to draw";
            return nullptr;
        }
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
    SDL_Rect area{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    return out;
}

bool SdlRenderer::writePng(const std::string& path, std::string& error) {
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
