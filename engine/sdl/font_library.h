#pragma once
// Fonts by the names the game asks for. A name in the font table is drawn in
// the face the table gives it (one rounded face for every label, so the
// whole screen speaks with one voice). Other names: a font file shipped
// under the asset root is used as it is; anything else goes through
// fontconfig to an installed face that has Japanese glyphs. Where the
// table's face is not installed the name takes that same route. Text a face
// cannot show falls back to the Japanese face, so labels never show boxes.
#include <map>
#include <span>
#include <string>
#include <tuple>

#include <SDL_ttf.h>

namespace engine {
class FileUtils;
}

namespace engine::sdl {

struct FontFace {
    std::string file;
    int index = 0;
    bool operator<(const FontFace& o) const { return std::tie(file, index) < std::tie(o.file, o.index); }
    bool operator==(const FontFace& o) const = default;
};

// One row of the font table: a requested family (as `familyOf` gives it; ""
// for a label that names none) and the installed family that draws it.
struct FontAlias {
    const char* requested;
    const char* family;
};

// The engine's table: every system font the labels name, to the rounded face.
std::span<const FontAlias> defaultFontTable();

class FontLibrary {
public:
    // Font files shipped with the assets are found through `files`.
    explicit FontLibrary(const FileUtils& files, std::span<const FontAlias> table = defaultFontTable());
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face a font name maps to; empty file when nothing is installed.
    FontFace faceFor(const std::string& name);
    // An open font of `px` pixels that can show all of `text`, or nullptr.
    // One font serves every size of its face: it has `px` pixels until the
    // next call.
    TTF_Font* fontFor(const std::string& name, int px, const std::string& text);

private:
    // A CJK face costs megabytes each time it is opened.
    struct OpenFace {
        TTF_Font* font = nullptr;
        int px = 0;
    };
    TTF_Font* open(const FontFace& face, int px);
    FontFace installed(const std::string& family) const;
    FontFace japanese(const std::string& family) const;
    const FileUtils& files_;
    std::map<std::string, FontFace> faces_;
    std::map<FontFace, OpenFace> open_;
    std::span<const FontAlias> table_;
    FontFace japanese_;
    bool ttfReady_ = false;
};

// Family name of a requested font: "fonts/Marker Felt.ttf" -> "Marker Felt".
std::string familyOf(const std::string& name);
#ifndef MOFUTAMA_BUNDLED_FONT
// Fontconfig's pick for a family that can show Japanese text.
FontFace matchJapaneseFace(const std::string& family);
// The installed face of exactly `family`; empty file when it is not installed.
FontFace installedFace(const std::string& family);
#endif
// True when `font` has a glyph for every character of the UTF-8 `text`.
bool fontCovers(TTF_Font* font, const std::string& text);

}  // namespace engine::sdl
