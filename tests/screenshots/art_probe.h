#pragma once
// Compares a screenshot with the rendered pictures it is made of: where the
// game put a picture (from the state dump), the shot must show that
// picture's own pixels, at its nominal size, and no placeholder card.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/geometry.h"

namespace art_probe {

// The cat's own pictures come from the cat's artists; until they land a
// placeholder for them is no fault of the art here.
inline bool isCatsOwnPicture(const std::string& name) {
    static const std::regex diaryPicture("^z[A-Z].*\\.png$");
    return name.find('/') != std::string::npos || std::regex_match(name, diaryPicture) || name == "zukanBlack.png" ||
           name == "catKaiten.png" || name == "op_cat1.png" || name == "konyan_ed.png";
}

// Placeholders the game made for pictures that are not the cat's.
inline std::vector<std::string> foreignPlaceholders(const nlohmann::json& state) {
    std::vector<std::string> out;
    for (const auto& n : state.at("textures").at("placeholders"))
        if (!isCatsOwnPicture(n.get<std::string>())) out.push_back(n.get<std::string>());
    return out;
}

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

inline Rgba pixel(SDL_Surface* s, int x, int y) {
    x = std::clamp(x, 0, s->w - 1);
    y = std::clamp(y, 0, s->h - 1);
    Uint32 p = 0;
    SDL_LockSurface(s);
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&p, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// A picture as the build rendered it, loaded once per test program.
inline SDL_Surface* rendered(const std::string& name) {
    static std::map<std::string, std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache
                 .emplace(name,
                          std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>(
                              IMG_Load((std::string(MOFUTAMA_BUILD_ASSETS_DIR) + "/" + name).c_str()), SDL_FreeSurface))
                 .first;
    return it->second.get();
}

// Where a node of the running layer is drawn, in design space (y up).
inline engine::Rect boxOf(const nlohmann::json& node) {
    const float w = node["width"].get<float>() * node["scaleX"].get<float>();
    const float h = node["height"].get<float>() * node["scaleY"].get<float>();
    return {node["x"].get<float>() - node["anchor"][0].get<float>() * w,
            node["y"].get<float>() - node["anchor"][1].get<float>() * h, w, h};
}

inline const nlohmann::json* nodeWithImage(const nlohmann::json& state, const std::string& image) {
    for (const auto& n : state["nodes"])
        if (n.value("image", "") == image) return &n;
    return nullptr;
}

// Share of a grid of points inside `box` where the shot shows the picture's
// own colour (points where the picture is not fully opaque, or that fall
// outside the shot, are not asked). 0 when the picture has no opaque point.
inline double shareShowing(SDL_Surface* shot, const engine::Rect& box, SDL_Surface* picture, int grid = 12) {
    if (!shot || !picture) return 0;
    int asked = 0, shown = 0;
    for (int j = 0; j < grid; ++j)
        for (int i = 0; i < grid; ++i) {
            const float u = (i + 0.5f) / grid, v = (j + 0.5f) / grid;  // v from the top
            const int px = static_cast<int>(u * picture->w), py = static_cast<int>(v * picture->h);
            const Rgba want = pixel(picture, px, py);
            // Away from edges inside the picture: its neighbours agree.
            bool flat = want.a == 255;
            for (auto [dx, dy] : {std::pair{-3, 0}, {3, 0}, {0, -3}, {0, 3}}) {
                const Rgba n = pixel(picture, px + dx, py + dy);
                flat =
                    flat && n.a == 255 && std::abs(n.r - want.r) + std::abs(n.g - want.g) + std::abs(n.b - want.b) < 24;
            }
            const int sx = static_cast<int>(box.minX() + u * box.size.width);
            const int sy = shot->h - 1 - static_cast<int>(box.maxY() - v * box.size.height);
            if (!flat || sx < 0 || sy < 0 || sx >= shot->w || sy >= shot->h) continue;
            ++asked;
            const Rgba got = pixel(shot, sx, sy);
            shown += std::abs(got.r - want.r) <= 16 && std::abs(got.g - want.g) <= 16 && std::abs(got.b - want.b) <= 16;
        }
    return asked ? static_cast<double>(shown) / asked : 0;
}

// The node showing `image` stands in the shot with the picture's own pixels.
inline void expectShown(SDL_Surface* shot, const nlohmann::json& state, const std::string& image, double atLeast) {
    const nlohmann::json* node = nodeWithImage(state, image);
    ASSERT_NE(node, nullptr) << image << " is not on screen";
    SDL_Surface* picture = rendered(image);
    ASSERT_NE(picture, nullptr) << image << " was not rendered by the build";
    EXPECT_GE(shareShowing(shot, boxOf(*node), picture), atLeast) << image;
}

}  // namespace art_probe
