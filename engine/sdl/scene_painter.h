#pragma once
// Draws a frame's draw list through an SDL_Renderer. It knows primitives
// only (quads, textured triangles, polygons, text runs); what the nodes
// show is decided by the engine when it builds the list.
#include <vector>

#include <SDL.h>

#include "engine/node.h"
#include "engine/render/draw_list.h"
#include "engine/sdl/font_library.h"
#include "engine/sdl/picture_cache.h"
#include "engine/sdl/text_cache.h"
#include "engine/sdl/viewport.h"

namespace engine::sdl {

class ScenePainter {
public:
    // Font files shipped with the assets are found through `files`.
    ScenePainter(SDL_Renderer* renderer, const FileUtils& files);
    ScenePainter(const ScenePainter&) = delete;
    ScenePainter& operator=(const ScenePainter&) = delete;

    // Builds the list of `scene` (with the transition the director runs)
    // and draws it.
    void paint(Scene* scene, const Viewport& viewport);
    // Clears the frame to black and draws `list` inside the viewport only.
    void paint(const render::DrawList& list, const Viewport& viewport);
    // The list last drawn by paint(scene, ...).
    const render::DrawList& lastList() const { return list_; }
    std::size_t cachedTexts() const { return text_.size(); }
    void setPixelSource(PictureCache::PixelSource source) { pictures_.setPixelSource(std::move(source)); }
    void forgetPicture(const std::string& path) { pictures_.forget(path); }
    bool hasPicture(const Texture& picture) const { return pictures_.has(picture); }
    // Makes the picture's texture now, ahead of the frame that draws it.
    void preparePicture(const Texture& picture) { pictures_.get(picture); }

private:
    void drawItem(const render::DrawList& list, const render::DrawItem& item, const Affine& base);
    void drawText(const render::TextRun& run, const Affine& m, const Rect& box, std::uint8_t alpha);
    // `local` in item units (y up); `uv` in texture fractions (v down).
    void drawQuad(const Picture& picture, const Affine& m, const Rect& local, const Rect& uv, Color3B tint,
                  std::uint8_t alpha);
    void fillQuad(const Affine& m, const Rect& local, Color3B c, std::uint8_t alpha);

    SDL_Renderer* renderer_;
    FontLibrary fonts_;
    TextCache text_;
    PictureCache pictures_;
    Viewport viewport_;
    render::DrawList list_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace engine::sdl
