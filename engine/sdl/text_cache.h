#pragma once
// Rendered text as textures, one per (text, font, pixel size, colour,
// outline, alignment). Texts that change often (counters) leave old entries
// behind; those unused for a while are dropped.
#include <cstdint>
#include <map>
#include <string>

#include <SDL.h>

#include "engine/geometry.h"
#include "engine/label.h"
#include "engine/sdl/font_library.h"

namespace engine::sdl {

struct TextStyle {
    std::string font;
    int px = 12;
    Color3B color;
    Color3B outlineColor;
    int outlinePx = 0;
    TextAlign align = TextAlign::Center;
};

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Empty texture for empty text or when no font can show it.
    TextTexture get(const std::string& text, const TextStyle& style);
    // Rendered text as a surface; the caller frees it. nullptr as above.
    SDL_Surface* renderSurface(const std::string& text, const TextStyle& style);
    // Call once a frame: forgets textures unused for many frames.
    void endFrame();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        TextTexture tex;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::map<std::string, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine::sdl
