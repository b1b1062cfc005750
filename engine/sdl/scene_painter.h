#pragma once
// Draws a node tree through an SDL_Renderer: every node with its
// parent-relative transform, children below zero before their parent and
// the rest after it, in the order the parent keeps them; opacity carries
// down the tree.
#include <vector>

#include <SDL.h>

#include "engine/node.h"
#include "engine/sdl/font_library.h"
#include "engine/sdl/picture_cache.h"
#include "engine/sdl/text_cache.h"
#include "engine/sdl/viewport.h"

namespace engine {
class Label;
class ProgressTimer;
class Armature;
}  // namespace engine

namespace engine::sdl {

class ScenePainter {
public:
    explicit ScenePainter(SDL_Renderer* renderer);
    ScenePainter(const ScenePainter&) = delete;
    ScenePainter& operator=(const ScenePainter&) = delete;

    // Clears the frame to black and draws `scene`, with the transition the
    // director runs, inside the viewport only.
    void paint(Scene* scene, const Viewport& viewport);
    std::size_t cachedTexts() const { return text_.size(); }

private:
    void paintTree(Node* node, const Affine& parentToPixels, float parentAlpha);
    void drawNode(Node* node, const Affine& toPixels, float alpha);
    void drawLabel(const Label& label, const Affine& m, float alpha);
    void drawProgress(const ProgressTimer& bar, const Affine& m, float alpha);
    void drawArmature(const Armature& cat, const Affine& m, float alpha);
    // `local` in node units (y up); `uv` in texture fractions (v down).
    void drawQuad(const Picture& picture, const Affine& m, const Rect& local, const Rect& uv, Color3B tint, float alpha);
    void fillQuad(const Affine& m, const Rect& local, Color3B c, float alpha);
    void fillPolygon(const Affine& m, const std::vector<Vec2>& points, Color3B c, float alpha);
    void drawText(const std::string& text, const TextStyle& style, const Affine& m, Vec2 centre, float alpha);

    SDL_Renderer* renderer_;
    FontLibrary fonts_;
    TextCache text_;
    PictureCache pictures_;
    Viewport viewport_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine::sdl
