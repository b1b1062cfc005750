#include "engine/sdl/picture_cache.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL_image.h>

#include "engine/log.h"

namespace engine::sdl {
namespace {

constexpr int kMaxSide = 4096;

Uint32 rgb(SDL_Surface* s, Color3B c) { return SDL_MapRGBA(s->format, c.r, c.g, c.b, 255); }

Color3B shade(Color3B c, float f) {
    auto m = [f](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(static_cast<float>(v) * f, 0.0f, 255.0f));
    };
    return {m(c.r), m(c.g), m(c.b)};
}

void fillAlpha(SDL_Surface* s, const SDL_Rect& area) {
    SDL_Rect r;
    const SDL_Rect whole{0, 0, s->w, s->h};
    if (!SDL_IntersectRect(&area, &whole, &r) || SDL_LockSurface(s) != 0) return;
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = r.x; x < r.x + r.w; ++x) row[x] |= s->format->Amask;
    }
    SDL_UnlockSurface(s);
}

}  // namespace

SDL_Surface* placeholderSurface(Size size, Color3B color, const std::string& label, TextCache& text) {
    const int w = std::clamp(static_cast<int>(std::lround(size.width)), 1, kMaxSide);
    const int h = std::clamp(static_cast<int>(std::lround(size.height)), 1, kMaxSide);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    const int border = std::max(1, std::min({3, w / 8, h / 8}));
    SDL_FillRect(s, nullptr, rgb(s, shade(color, 0.62f)));
    SDL_Rect inner{border, border, w - 2 * border, h - 2 * border};
    SDL_FillRect(s, &inner, rgb(s, color));

    // Dark ink on light cards, light ink on dark ones.
    const float luma = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
    TextStyle style;
    style.color = luma > 110 ? Color3B{70, 60, 60} : Color3B{250, 250, 250};
    style.px = std::clamp(std::min(h / 3, 22), 6, 22);
    while (style.px >= 6) {
        SDL_Surface* t = text.renderSurface(label, style);
        if (!t) break;
        if (t->w <= w - 2 * border - 4 || style.px == 6) {
            SDL_Rect at{(w - t->w) / 2, (h - t->h) / 2, t->w, t->h};
            SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(t, nullptr, s, &at);
            SDL_FreeSurface(t);
            // The blitter's rounding leaves 254 under the glyphs; a card is
            // opaque through and through.
            fillAlpha(s, at);
            break;
        }
        SDL_FreeSurface(t);
        style.px -= 2;
    }
    return s;
}

PictureCache::~PictureCache() {
    for (auto& [k, p] : textures_) SDL_DestroyTexture(p.texture);
}

void PictureCache::forget(const std::string& path) {
    if (path.empty()) return;
    std::erase_if(seen_, [&](const auto& entry) { return entry.second.path == path; });
    // The path is the key's second field.
    const std::string field = '\x1f' + path + '\x1f';
    std::erase_if(textures_, [&](const auto& entry) {
        if (entry.first.find(field) == std::string::npos) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

// The same name can come back with another size or colour from another
// manifest (tests), so all of it is the key.
std::string PictureCache::keyOf(const Texture& picture) {
    return picture.name + '\x1f' + picture.path + '\x1f' + std::to_string(picture.size.width) + 'x' +
           std::to_string(picture.size.height) + '\x1f' + std::to_string(picture.placeholderColor.r) + ',' +
           std::to_string(picture.placeholderColor.g) + ',' + std::to_string(picture.placeholderColor.b);
}

const PictureCache::Seen* PictureCache::seenAs(const Texture& picture) const {
    auto it = seen_.find(&picture);
    if (it == seen_.end()) return nullptr;
    const Seen& s = it->second;
    const bool same = s.name == picture.name && s.path == picture.path && s.size == picture.size &&
                      s.color == picture.placeholderColor;
    return same ? &s : nullptr;
}

bool PictureCache::has(const Texture& picture) const {
    return seenAs(picture) || textures_.count(keyOf(picture)) > 0;
}

Picture PictureCache::get(const Texture& picture) {
    if (const Seen* s = seenAs(picture)) return s->picture;
    const std::string key = keyOf(picture);
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        Picture p = load(picture);
        if (p.texture) SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        it = textures_.emplace(key, p).first;
    }
    seen_[&picture] = Seen{picture.name, picture.path, picture.size, picture.placeholderColor, it->second};
    picture.opaqueArea = it->second.opaqueArea;
    return it->second;
}

namespace {

// The part of a picture whose every pixel is opaque, as fractions of it (v
// down): the whole picture, or a box around its middle (a page with rounded
// corners and a shadow still hides what lies under its middle); empty when
// the middle itself shows through.
Rect opaqueArea(SDL_Surface* s) {
    if (SDL_HasColorKey(s)) return {};
    if (s->format->Amask == 0 && !s->format->palette) return {0, 0, 1, 1};
    // Four bytes a pixel with alpha are read as they are; the rest through
    // a copy in ARGB (a copy of a backdrop costs a slow phone a tenth of a
    // second).
    const bool direct = s->format->BytesPerPixel == 4 && s->format->Amask != 0;
    SDL_Surface* argb = direct ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return {};
    const Uint32 alphaMask = argb->format->Amask;
    Rect out;
    if (SDL_LockSurface(argb) == 0 && argb->w > 0 && argb->h > 0) {
        const int w = argb->w, h = argb->h;
        auto solid = [&](int x, int y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            return (row[x] & alphaMask) == alphaMask;
        };
        // A row at a time, its pixels' alphas and-ed together: a backdrop's
        // millions of pixels are read in a tight loop, not a call each.
        auto allSolid = [&](int x0, int y0, int x1, int y1) {
            for (int y = y0; y < y1; ++y) {
                const auto* row =
                    reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
                Uint32 all = alphaMask;
                for (int x = x0; x < x1; ++x) all &= row[x];
                if (all != alphaMask) return false;
            }
            return true;
        };
        const int cx = w / 2, cy = h / 2;
        if (solid(cx, cy)) {
            // The opaque run through the middle, across and down; then inset
            // until the box holds no transparent corner.
            int x0 = cx, x1 = cx + 1, y0 = cy, y1 = cy + 1;
            while (x0 > 0 && solid(x0 - 1, cy)) --x0;
            while (x1 < w && solid(x1, cy)) ++x1;
            while (y0 > 0 && solid(cx, y0 - 1)) --y0;
            while (y1 < h && solid(cx, y1)) ++y1;
            const int stepX = std::max(1, (x1 - x0) / 25), stepY = std::max(1, (y1 - y0) / 25);
            for (int i = 0; i < 12 && x0 < x1 && y0 < y1; ++i) {
                if (allSolid(x0, y0, x1, y1)) {
                    out = {static_cast<float>(x0) / static_cast<float>(w),
                           static_cast<float>(y0) / static_cast<float>(h),
                           static_cast<float>(x1 - x0) / static_cast<float>(w),
                           static_cast<float>(y1 - y0) / static_cast<float>(h)};
                    break;
                }
                x0 += stepX, x1 -= stepX, y0 += stepY, y1 -= stepY;
            }
        }
        SDL_UnlockSurface(argb);
    }
    if (argb != s) SDL_FreeSurface(argb);
    return out;
}

}  // namespace

Picture PictureCache::load(const Texture& picture) {
    SDL_Surface* s = nullptr;
    if (!picture.placeholder && !picture.path.empty() && source_) s = source_(picture);
    if (!s && !picture.placeholder && !picture.path.empty()) {
        // Every picture is a PNG: asking for that format alone keeps the
        // other formats' readers out of a build that links statically.
        if (SDL_RWops* file = SDL_RWFromFile(picture.path.c_str(), "rb")) {
            s = IMG_LoadPNG_RW(file);
            SDL_RWclose(file);
        }
        if (!s && warned_.insert(picture.path).second)
            logWarning("picture: cannot load " + picture.path + " (" + IMG_GetError() + "); drawing a placeholder");
    }
    if (!s && picture.placeholder && warned_.insert(picture.name).second)
        logWarning("picture: no file for '" + picture.name + "'; drawing a placeholder");
    if (!s) s = makePlaceholder(picture);
    if (!s) return {};
    const Rect area = opaqueArea(s);
    const bool whole = area.minX() == 0 && area.minY() == 0 && area.size.width == 1 && area.size.height == 1;
    Picture p{SDL_CreateTextureFromSurface(renderer_, s), whole, area};
    SDL_FreeSurface(s);
    return p;
}

SDL_Surface* PictureCache::makePlaceholder(const Texture& picture) {
    return placeholderSurface(picture.size, picture.placeholderColor, picture.name, text_);
}

}  // namespace engine::sdl
