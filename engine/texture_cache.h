#pragma once
// Knows every picture's size. The manifest (a data file listing every picture
// and armature with a size and a placeholder colour) gives the nominal size
// the game lays a picture out at, whatever the file's pixels (art is rendered
// at 2x); a picture the manifest doesn't list takes its file's size.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class FileUtils;

struct Texture {
    std::string name;  // as the game names it
    std::string path;  // resolved file, empty for a placeholder
    Size size;         // nominal: the box it is drawn into
    Size pixelSize;    // of the file; the nominal size for a placeholder
    Color3B placeholderColor{200, 200, 200};
    bool placeholder = true;
    // Whatever a renderer keeps for drawing it.
    mutable std::shared_ptr<void> rendererData;
    // Set by a renderer that looked at the pixels: a part of the picture
    // (fractions, v down) where every pixel is opaque, so what it covers
    // can't be seen. Empty while unknown.
    mutable Rect opaqueArea;
};

struct ManifestEntry {
    Size size;
    Color3B color{200, 200, 200};
};

class TextureCache {
public:
    explicit TextureCache(const FileUtils& files) : files_(files) {}
    // Reads the manifest; returns false (and logs) when it can't.
    bool loadManifest(const std::string& path);
    // nullptr when the picture is neither a file nor in the manifest.
    std::shared_ptr<Texture> addImage(const std::string& name);
    // A picture whose nominal size its user knows (an armature's part): the
    // file when there is one, else a grey placeholder of that size; never null.
    std::shared_ptr<Texture> addPicture(const std::string& name, Size nominal);
    std::optional<ManifestEntry> armatureEntry(const std::string& name) const;
    bool knowsImage(const std::string& name) const { return images_.count(name) > 0; }
    // Every picture of the manifest, by name.
    const std::map<std::string, ManifestEntry>& images() const { return images_; }
    // Names of the pictures asked for so far that had no file (drawn as
    // placeholders), in name order.
    std::vector<std::string> placeholderNames() const;
    void clear() { cache_.clear(); }

private:
    const FileUtils& files_;
    std::map<std::string, ManifestEntry> images_;
    std::map<std::string, ManifestEntry> armatures_;
    std::map<std::string, std::shared_ptr<Texture>> cache_;
};

// The most pixels a picture drawn into a box of `nominal` may have: sixteen
// times the box at 2x, and never more than 4096x4096. A file beyond it is
// drawn as the placeholder, with a warning.
double maxPicturePixels(Size nominal);

// Width and height from a PNG file's header, without decoding it.
std::optional<Size> pngSize(const std::string& path);

}  // namespace engine
