/*
 * Renders text into textures and keeps them by text and style, so that a string drawn again costs
 * only a lookup. Text that cannot be rendered is kept as well, with a null texture, and is not
 * retried while its entry lasts. endFrame() is the cache's clock: get() stamps entries with the
 * current frame, and old ones are dropped only when the cache has grown past its limit.
 */
#include "engine/sdl/text_cache.h"

namespace engine::sdl {
namespace {

constexpr std::size_t kKeepEntries = 256;
constexpr std::uint64_t kKeepFrames = 250;

int wrappedAlign(TextAlign a) {
    switch (a) {
    case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Center: break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

std::string keyOf(const std::string& text, const TextStyle& s) {
    std::string k = text;
    // A separator keeps the text and the font name apart: without it "ab" with "c" and "a" with
    // "bc" would share a key.
    k += '\x1f';
    k += s.font;
    k += '\x1f';
    k += std::to_string(s.px) + ',' + std::to_string(s.color.r) + ',' + std::to_string(s.color.g) + ',' +
         std::to_string(s.color.b) + ',' + std::to_string(s.outlinePx) + ',' + std::to_string(s.outlineColor.r) + ',' +
         std::to_string(s.outlineColor.g) + ',' + std::to_string(s.outlineColor.b) + ',' +
         std::to_string(static_cast<int>(s.align));
    return k;
}

SDL_Surface* renderLines(TTF_Font* font, const std::string& text, Color3B c) {
    // A wrap width of 0 breaks lines only at newlines.
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{c.r, c.g, c.b, 255}, 0);
}

}  // namespace

TextCache::~TextCache() {
    for (auto& [k, e] : entries_) SDL_DestroyTexture(e.tex.texture);
}

// The caller owns the surface returned, which is null for empty text or a missing font.
SDL_Surface* TextCache::renderSurface(const std::string& text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    TTF_Font* font = fonts_.fontFor(style.font, style.px, text);
    if (!font) return nullptr;
    // Alignment and outline are state of the font object, so they are set for each rendering and
    // the outline is put back to 0 afterwards.
    TTF_SetFontWrappedAlign(font, wrappedAlign(style.align));
    TTF_SetFontOutline(font, 0);
    SDL_Surface* inner = renderLines(font, text, style.color);
    if (!inner || style.outlinePx <= 0) return inner;
    TTF_SetFontOutline(font, style.outlinePx);
    SDL_Surface* outer = renderLines(font, text, style.outlineColor);
    TTF_SetFontOutline(font, 0);
    // If the outline fails, the plain text is still shown.
    if (!outer) return inner;
    // The outlined surface has a margin of outlinePx on each side, so with an outline of 2 the
    // fill goes at (2, 2).
    SDL_Rect at{style.outlinePx, style.outlinePx, inner->w, inner->h};
    // Blending keeps the outline visible where the fill is transparent.
    SDL_SetSurfaceBlendMode(inner, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(inner, nullptr, outer, &at);
    SDL_FreeSurface(inner);
    return outer;
}

TextTexture TextCache::get(const std::string& text, const TextStyle& style) {
    const std::string key = keyOf(text, style);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.tex;
    }
    Entry e;
    e.lastUsed = frame_;
    if (SDL_Surface* s = renderSurface(text, style)) {
        e.tex.texture = SDL_CreateTextureFromSurface(renderer_, s);
        e.tex.width = s->w;
        e.tex.height = s->h;
        if (e.tex.texture) SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
    }
    entries_[key] = e;
    // The texture still belongs to the cache; callers must not destroy it.
    return e.tex;
}

void TextCache::endFrame() {
    ++frame_;
    if (entries_.size() <= kKeepEntries) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used in frame 100 survives frame 350 and goes in frame 351.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.tex.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
