#pragma once
// Textures for the engine's pictures: the PNG file when there is one, else a
// placeholder of the manifest's size and colour that shows the file name.
#include <map>
#include <set>
#include <string>

#include <SDL.h>

#include "engine/texture_cache.h"
#include "engine/sdl/text_cache.h"

namespace engine::sdl {

class PictureCache {
public:
    PictureCache(SDL_Renderer* renderer, TextCache& text) : renderer_(renderer), text_(text) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    SDL_Texture* get(const Texture& picture);

private:
    SDL_Texture* load(const Texture& picture);
    SDL_Surface* makePlaceholder(const Texture& picture);
    SDL_Renderer* renderer_;
    TextCache& text_;
    std::map<std::string, SDL_Texture*> textures_;
    std::set<std::string> warned_;
};

// A filled, outlined card of `size` pixels in `color` with `label` written
// across it. The caller frees the surface.
SDL_Surface* placeholderSurface(Size size, Color3B color, const std::string& label, TextCache& text);

}  // namespace engine::sdl
