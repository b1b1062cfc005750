/*
 * Turns a label's font name, pixel size and text into an open SDL_ttf font. The name is resolved
 * to a font file and face once and remembered, the face is opened once and resized on demand, and
 * a font lacking some character of the text gives way to the Japanese face found at construction.
 * Faces come from fontconfig, or from one bundled file when MOFUTAMA_BUNDLED_FONT is defined. The
 * library closes the fonts it hands out, and a later request for the same face may change a font's
 * size, so use it before asking again.
 */
#include "engine/sdl/font_library.h"

#include <cstdlib>
#include <filesystem>

#ifndef MOFUTAMA_BUNDLED_FONT
#include <fontconfig/fontconfig.h>
#endif

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine::sdl {
namespace {

// Libraries alive; the last one hands fontconfig's caches back.
int fontconfigUsers = 0;

// The system fonts the labels name are another platform's; here every one,
// and a label that names none, is the rounded face (fonts-motoya-l-maruberi).
// Sizes and colours stay the labels' own.
// clang-format off
constexpr FontAlias kFontTable[] = {
    {"Arial Hebrew Light", "MotoyaLMaru"},
    {"Arial Rounded MT Bold", "MotoyaLMaru"},
    {"Arial", "MotoyaLMaru"},
    {"ヒラギノ角ゴ ProN W3", "MotoyaLMaru"},
    {"Marker Felt", "MotoyaLMaru"},
    {"", "MotoyaLMaru"},
};
// clang-format on

// Decodes one UTF-8 character at s[i] and advances i; U+FFFD on bad input.
char32_t nextCodepoint(const std::string& s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length, 0 for a stray continuation byte. For E3 81 82 the length is
    // 3 and the mask 0x0F, so cp goes 3, 0xC1, 0x3042. A sequence cut off by the end of the string
    // costs one byte, and decoding resumes at the next.
    const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(len);
    return cp;
}

bool isFontFile(const std::filesystem::path& p) {
    auto ext = p.extension().string();
    for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

}  // namespace

std::span<const FontAlias> defaultFontTable() { return kFontTable; }

std::string familyOf(const std::string& name) {
    std::filesystem::path p(name);
    // "fonts/Foo.ttf" gives "Foo", but only a font extension is cut off: a family name with a dot
    // in it stays whole.
    return isFontFile(p) ? p.stem().string() : p.filename().string();
}

#ifdef MOFUTAMA_BUNDLED_FONT
// No fontconfig (a browser): every family is the one face shipped with the
// assets.
FontFace FontLibrary::installed(const std::string&) const {
    FontFace face;
    if (auto path = files_.fullPathFor(MOFUTAMA_BUNDLED_FONT)) face.file = *path;
    return face;
}
FontFace FontLibrary::japanese(const std::string& family) const { return installed(family); }
#else
FontFace FontLibrary::installed(const std::string& family) const { return installedFace(family); }
FontFace FontLibrary::japanese(const std::string& family) const { return matchJapaneseFace(family); }

FontFace installedFace(const std::string& family) {
    FontFace face;
    // A pattern without a family would list every installed font. FcFontList offers no
    // substitutes, so an empty face means the family is not there.
    if (family.empty()) return face;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, nullptr);
    FcFontSet* set = FcFontList(nullptr, pat, os);
    if (set) {
        // Of the family's faces, the one nearest the regular weight.
        int best = -1;
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* f = set->fonts[i];
            FcChar8* file = nullptr;
            if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch) continue;
            // These values stand when the font does not state its own: it then counts as regular,
            // face 0.
            int weight = FC_WEIGHT_REGULAR, index = 0;
            FcPatternGetInteger(f, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(f, FC_INDEX, 0, &index);
            const int off = std::abs(weight - FC_WEIGHT_REGULAR);
            // On a tie the face listed first stays.
            if (best >= 0 && off >= best) continue;
            best = off;
            // The string belongs to the set, so it must be taken over before the set is destroyed.
            face.file = reinterpret_cast<const char*>(file);
            face.index = index;
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    return face;
}

FontFace matchJapaneseFace(const std::string& family) {
    FontFace face;
    FcPattern* pat = FcPatternCreate();
    if (!family.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    // The weight is read from the name, so "Arial Rounded MT Bold" prefers a bold face even when
    // another family has to serve.
    const bool bold = family.find("Bold") != std::string::npos;
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
    // Fontconfig expects both substitutions before a sort; they add the configured aliases and
    // fill in unset properties.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    // Sorts fonts by closeness to the pattern, which only prefers and does not filter, so the loop
    // checks the characters itself and takes the first font that has them.
    FcFontSet* set = FcFontSort(nullptr, pat, FcTrue, nullptr, &result);
    if (set) {
        for (int i = 0; i < set->nfont && face.file.empty(); ++i) {
            FcPattern* f = set->fonts[i];
            FcCharSet* cs = nullptr;
            FcChar8* file = nullptr;
            if (FcPatternGetCharSet(f, FC_CHARSET, 0, &cs) != FcResultMatch) continue;
            // Kana, a kanji, Latin and a digit: what the game's labels hold.
            if (!FcCharSetHasChar(cs, 0x3042) || !FcCharSetHasChar(cs, 0x732B) || !FcCharSetHasChar(cs, 'A') ||
                !FcCharSetHasChar(cs, '0'))
                continue;
            if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch) continue;
            int index = 0;
            FcPatternGetInteger(f, FC_INDEX, 0, &index);
            face.file = reinterpret_cast<const char*>(file);
            face.index = index;
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pat);
    return face;
}
#endif

bool fontCovers(TTF_Font* font, const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = nextCodepoint(text, i);
        // Line breaks and tabs need no glyph; looking them up could reject a font that has all the
        // visible characters.
        if (cp == '\n' || cp == '\r' || cp == '\t') continue;
        if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) return false;
    }
    return true;
}

FontLibrary::FontLibrary(const FileUtils& files, std::span<const FontAlias> table) : files_(files), table_(table) {
    // Counted before the early return below, because the destructor lowers the count whether or
    // not SDL_ttf started.
    ++fontconfigUsers;
    // TTF_Init is counted: every library balances its own call.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) {
        logError(std::string("fonts: SDL_ttf could not start: ") + TTF_GetError());
        return;
    }
    japanese_ = japanese("");
    if (japanese_.file.empty())
        logError("fonts: no installed font has Japanese glyphs (install fonts-noto-cjk); text will be missing");
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still running. A null font is a remembered failure to
    // open.
    for (auto& [key, f] : open_)
        if (f.font) TTF_CloseFont(f.font);
    if (ttfReady_) TTF_Quit();
#ifndef MOFUTAMA_BUNDLED_FONT
    // FcFini drops state shared by the whole process, so it waits for the last library.
    if (--fontconfigUsers == 0) FcFini();
#endif
}

FontFace FontLibrary::faceFor(const std::string& name) {
    if (auto it = faces_.find(name); it != faces_.end()) return it->second;
    FontFace face;
    const std::string family = familyOf(name);
    for (const FontAlias& row : table_) {
        if (family != row.requested) continue;
        face = installed(row.family);
        if (face.file.empty())
            logWarning(std::string("fonts: ") + row.family + " is not installed; \"" + name + "\" takes another face");
        break;
    }
    // Tried only when the table gave nothing: the name as a path first, then its bare file name,
    // so "fonts/Foo.ttf" is also found as "Foo.ttf".
    if (face.file.empty() && isFontFile(name)) {
        if (auto path = files_.fullPathFor(name))
            face.file = *path;
        else if (auto bare = files_.fullPathFor(std::filesystem::path(name).filename().string()))
            face.file = *bare;
    }
    if (face.file.empty()) face = japanese(family);
    if (face.file.empty()) face = japanese_;
    // Even an empty face is kept, so the search and its warning happen once per name.
    faces_[name] = face;
    return face;
}

TTF_Font* FontLibrary::open(const FontFace& face, int px) {
    if (face.file.empty() || !ttfReady_) return nullptr;
    if (auto it = open_.find(face); it != open_.end()) {
        OpenFace& f = it->second;
        if (f.font && f.px != px && TTF_SetFontSize(f.font, px) == 0) f.px = px;
        // If resizing failed, the font still has its old size, and null is returned rather than
        // glyphs of the wrong size.
        return f.px == px ? f.font : nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), px, face.index);
    if (!font) logWarning("fonts: cannot open " + face.file + ": " + TTF_GetError());
    // A failed open is stored as null too, so the file is not tried again at any size.
    open_[face] = {font, px};
    return font;
}

TTF_Font* FontLibrary::fontFor(const std::string& name, int px, const std::string& text) {
    px = std::max(1, px);
    TTF_Font* font = open(faceFor(name), px);
    // One missing character moves the whole text to the fallback, so a string is never drawn in
    // two fonts. If the fallback will not open, the incomplete font is returned; null means
    // neither opened.
    if (font && fontCovers(font, text)) return font;
    TTF_Font* fallback = open(japanese_, px);
    return fallback ? fallback : font;
}

}  // namespace engine::sdl
