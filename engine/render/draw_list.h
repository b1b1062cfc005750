#pragma once
// What a frame draws, as a flat list of primitives in design units (y up),
// built by the engine from the node tree and drawn by a backend that knows
// nothing of node kinds. Two lists compare equal exactly when they draw the
// same picture, so a backend may skip presenting an unchanged frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct Texture;
class Node;
class Scene;
enum class TextAlign;

namespace render {

struct Vertex {
    Vec2 pos;  // design units, y up
    Vec2 uv;   // texture fractions, v down
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Vertex&) const = default;
};

struct TextRun {
    std::string text;
    std::string font;
    float size = 12;  // design units
    TextAlign align{};
    Color3B color;
    int outline = 0;  // design units, 0 for none
    Color3B outlineColor;
    // Drawn at `size` frame pixels per design unit whatever the node's
    // scale, so a caption stays readable on a tiny node.
    bool screenSized = false;
    bool operator==(const TextRun&) const = default;
};

enum class ItemKind : std::uint8_t {
    Quad,       // `texture` (or a fill when none) into `local` under `transform`
    Triangles,  // textured triangles: vertices[firstVertex..] indexed by indices[firstIndex..]
    Polygon,    // a filled convex polygon: vertices[firstVertex..], fan order
    Text,       // texts[text] laid in the box `local` under `transform`
};

struct DrawItem {
    ItemKind kind = ItemKind::Quad;
    std::shared_ptr<const Texture> texture;
    Affine transform;     // item space to design space (Quad, Text)
    Rect local;           // the box in item space (Quad, Text)
    Rect uv{0, 0, 1, 1};  // part of the texture (Quad), v down
    Color3B tint;
    std::uint8_t alpha = 255;
    std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    std::uint32_t text = 0;
    bool operator==(const DrawItem& o) const;
};

class DrawList {
public:
    void clear();
    bool empty() const { return items_.empty(); }

    void addQuad(std::shared_ptr<const Texture> texture, const Affine& m, const Rect& local, const Rect& uv,
                 Color3B tint, float alpha);
    void addFill(const Affine& m, const Rect& local, Color3B color, float alpha);
    // `points` in item space, convex, at least three.
    void addPolygon(const Affine& m, const Vec2* points, std::size_t n, Color3B color, float alpha);
    // Vertices already in design units; indices relative to the first vertex given.
    void addTriangles(std::shared_ptr<const Texture> texture, const Vertex* vertices, std::size_t nv,
                      const int* indices, std::size_t ni);
    void addText(const Affine& m, const Rect& box, TextRun run, float alpha);

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<TextRun>& texts() const { return texts_; }

    bool operator==(const DrawList& o) const;
    // Cheap to keep instead of the previous list; equal lists hash equal.
    std::uint64_t hash() const;

private:
    std::vector<DrawItem> items_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<TextRun> texts_;
};

// What a node hands down to its children while the list is built.
struct DrawState {
    Affine toDesign;  // node space to design space
    float alpha = 1;  // opacity 0..1, the node's own included
    Color3B tint;     // the node's own colour times what its ancestors pass down
};

// A tree below `node`: children below z 0 first, the node, then the rest, in
// the order the parent keeps them; invisible subtrees are skipped.
void appendTree(const Node* node, const Affine& parentToDesign, float parentAlpha, Color3B parentTint, DrawList& out);

// The running scene with the director's transition, the whole design area.
void buildFrame(const Scene* scene, DrawList& out);

// How large a textured item draws its picture: design units per unit of the
// picture's nominal size along its most stretched direction (2 for a
// picture shown at twice its size, whatever its rotation); 0 for an item
// with no picture or nothing drawn.
float drawnScale(const DrawList& list, const DrawItem& item);

inline Color3B multiply(Color3B a, Color3B b) {
    return {static_cast<std::uint8_t>(a.r * b.r / 255), static_cast<std::uint8_t>(a.g * b.g / 255),
            static_cast<std::uint8_t>(a.b * b.b / 255)};
}

// 0..1 to a byte, rounded.
inline std::uint8_t alphaByte(float v) {
    return v <= 0 ? 0 : (v >= 1 ? 255 : static_cast<std::uint8_t>(v * 255 + 0.5f));
}

}  // namespace render
}  // namespace engine
