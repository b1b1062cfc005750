#pragma once
// The engine's renderer on SDL2: into a window, or off-screen into a
// software surface that needs no display at all.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <SDL.h>

#include "engine/render/draw_list.h"
#include "engine/render/frame_key.h"
#include "engine/renderer.h"
#include "engine/sdl/scene_painter.h"
#include "engine/sdl/viewport.h"

namespace engine::sdl {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// An OpenGL device name (GL_RENDERER) of a rasteriser that runs on the CPU.
bool drawsOnTheCpu(std::string_view glDevice);

// The pixels per unit of a picture's nominal size it is drawn from, for a
// picture drawn `scale` times its size on a frame of `pixelsPerUnit` per
// design unit: never less than its size (one that grows from nothing is not
// drawn tiny), rounded up to a power of the square root of two, so that a
// picture growing or shrinking a little keeps its pixels.
float pictureDensity(float scale, float pixelsPerUnit);

class SdlRenderer : public Renderer {
public:
    // Draws into `window`; nullptr (with a logged reason) when SDL can't.
    // SDL's accelerated renderer unless its OpenGL draws on the CPU, where
    // SDL's software renderer is cheaper; SDL_RENDER_DRIVER decides alone.
    static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window);
    // Draws into a surface of the GLView's frame size.
    static std::unique_ptr<SdlRenderer> offscreen();
    ~SdlRenderer() override;

    // Off: render() only remembers the scene, which is drawn when a picture
    // is asked for. Headless runs use this so scripts stay fast.
    void setDrawEachFrame(bool on) { drawEachFrame_ = on; }
    // On: a frame that would draw the same picture as the last one drawn is
    // neither drawn nor presented. Windows start with it on.
    void setSkipUnchanged(bool on) { skipUnchanged_ = on; }
    // Whether a picture's file holds its pixels yet (a browser fetches them
    // as they are needed, and draws some itself). A frame showing one that
    // does not is held back: neither drawn nor presented, the last one
    // stays. Unset, every picture is ready. Checked where unchanged frames
    // are skipped; every picture of a held frame is asked about, so that
    // all can be on their way at once. Each is asked with the pixels per
    // unit of its nominal size it is shown at (pictureDensity).
    using PictureGate = std::function<bool(const Texture&, float density)>;
    void setPictureGate(PictureGate ready) { ready_ = std::move(ready); }
    // Whether the texts' face is there (a browser fetches it after the
    // first frame): a frame showing text waits for it. Unset, it is.
    void setTextGate(std::function<bool()> ready) { textReady_ = std::move(ready); }
    // Newer pixels of the picture of this file are ready: its next frame
    // draws from them.
    void redrawPicture(const std::string& path);
    // At most `seconds` (by `clock`, in seconds; SDL's counter when empty)
    // of making new pictures' textures per frame, past the first: a frame
    // with more is held back and goes on at the next, so that a slow
    // phone's first frame of a scene is several short tasks, not one long
    // one. While a fade still shows the scene it leaves, the next scene's
    // pictures are asked for and made in what the budget leaves. Checked
    // where unchanged frames are skipped; 0: no limit.
    void setPictureBudget(double seconds, std::function<double()> clock = {});
    // Where pictures' pixels come from before their files (PictureCache).
    void setPixelSource(PictureCache::PixelSource source);
    // The last render() held its frame back.
    bool heldBack() const { return heldBack_; }
    // ... for the budget alone: its pictures are there, more of them are
    // made at the next render().
    bool heldForBudget() const { return heldForBudget_; }
    // The next frame is drawn whatever it shows (the window was exposed).
    void invalidate() { lastKey_.clear(); }
    // Frames drawn by render() since the renderer was made.
    std::uint64_t drawnFrames() const { return drawnFrames_; }
    // The SDL renderer in use ("opengl", "software"...), empty off-screen.
    std::string driverName() const;
    // What OpenGL says draws (GL_RENDERER) for an OpenGL renderer, else empty.
    const std::string& device() const { return device_; }
    // A frame is drawn and not yet presented.
    bool hasDrawn() const { return drawn_; }
    void render(Scene* scene) override;
    void present() override;
    bool writePng(const std::string& path, std::string& error) override;

    // Draws `scene` now, whatever the per-frame setting.
    void draw(Scene* scene);
    // The design area of the last drawing, at frame resolution.
    SurfacePtr captureDesignArea(std::string& error);
    // The whole off-screen frame, letterbox included; nullptr for a window.
    SDL_Surface* frameSurface() const { return surface_; }
    const Viewport& viewport() const { return viewport_; }
    std::size_t cachedTexts() const { return painter_ ? painter_->cachedTexts() : 0; }
    // The draw list of the last drawing (empty before one): a front end
    // that compares it with the one before may skip presenting.
    const render::DrawList* lastDrawList() const {
        if (skipUnchanged_) return &list_;
        return painter_ ? &painter_->lastList() : nullptr;
    }

private:
    SdlRenderer() = default;
    bool prepareOffscreen(Size frame);
    // The frame to draw into and its viewport; false when there is none.
    bool prepareTarget();
    // The frame's size in pixels: the window's drawable, or the view's.
    Size outputFrame() const;
    void prepareIncoming(Scene* scene, double start);
    // The frame's pixels per design unit.
    float pixelsPerUnit() const;
    // The gates, asked about what `list` shows (a picture at the fineness
    // it is shown); true where there is no gate.
    bool pictureReady(const render::DrawList& list, const render::DrawItem& item, float perUnit) const;
    bool textReady(const render::DrawList& list) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string device_;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<ScenePainter> painter_;
    PictureCache::PixelSource pixelSource_;
    Viewport viewport_;
    std::weak_ptr<Node> lastScene_;
    bool drawEachFrame_ = true;
    bool skipUnchanged_ = false;
    PictureGate ready_;
    std::function<bool()> textReady_;
    bool heldBack_ = false;
    bool heldForBudget_ = false;
    double pictureBudget_ = 0;
    std::function<double()> clock_;
    render::DrawList list_;
    render::DrawList incoming_;  // the next scene's, while a fade shows the last
    render::FrameKey key_, lastKey_;
    std::uint64_t drawnFrames_ = 0;
    bool drawn_ = false;
    bool imageReady_ = false;
};

}  // namespace engine::sdl
