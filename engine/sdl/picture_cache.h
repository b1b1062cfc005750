#pragma once
// Textures for the engine's pictures: the PNG file when there is one, else a
// placeholder of the manifest's size and colour that shows the file name.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include <SDL.h>

#include "engine/sdl/text_cache.h"
#include "engine/texture_cache.h"

namespace engine::sdl {

struct Picture {
    SDL_Texture* texture = nullptr;
    // Every pixel fully opaque: drawn unblended, it looks the same, faster.
    bool opaque = false;
    // What of it is opaque for sure, as fractions (v down).
    Rect opaqueArea;
};

class PictureCache {
public:
    PictureCache(SDL_Renderer* renderer, TextCache& text) : renderer_(renderer), text_(text) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    Picture get(const Texture& picture);
    // Whether get() has the picture made (a frame that shows it only draws).
    bool has(const Texture& picture) const;
    // Pixels made elsewhere (a browser draws some pictures itself, at the
    // screen's resolution): asked first for every picture with a file; a
    // surface it returns is the picture's, and freed here; nullptr leaves it
    // to the file.
    using PixelSource = std::function<SDL_Surface*(const Texture&)>;
    void setPixelSource(PixelSource source) { source_ = std::move(source); }
    // Finer pixels for the picture of this file came: its texture goes and
    // the next get() makes it again.
    void forget(const std::string& path);

private:
    // What the key is made of, to check a remembered address still means
    // the same picture.
    struct Seen {
        std::string name, path;
        Size size;
        Color3B color;
        Picture picture;
    };
    static std::string keyOf(const Texture& picture);
    const Seen* seenAs(const Texture& picture) const;
    Picture load(const Texture& picture);
    SDL_Surface* makePlaceholder(const Texture& picture);
    SDL_Renderer* renderer_;
    TextCache& text_;
    PixelSource source_;
    std::map<std::string, Picture> textures_;
    // Building the key costs more than the copy of a small picture.
    std::unordered_map<const Texture*, Seen> seen_;
    std::set<std::string> warned_;
};

// A filled, outlined card of `size` pixels in `color` with `label` written
// across it. The caller frees the surface.
SDL_Surface* placeholderSurface(Size size, Color3B color, const std::string& label, TextCache& text);

}  // namespace engine::sdl
