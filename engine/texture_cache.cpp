/*
 * Turns picture names into shared Texture records holding sizes, a path and a placeholder colour;
 * no pixels are decoded here. loadManifest fills the size tables and should run before addImage,
 * since a cached record is not revised when an entry arrives later. addImage and addPicture share
 * one cache by name, read a file's size from its PNG header, and fall back to a placeholder, where
 * a size is known, if the file can't be used. They differ in who supplies the nominal size:
 * manifest or file for the one, the caller for the other.
 */
#include "engine/texture_cache.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/bounded_read.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {
namespace {

Color3B parseColor(const std::string& s) {
    unsigned r = 200, g = 200, b = 200;
    // "#ff8000" gives 255, 128, 0. sscanf stores only the parts it matched, so in "#12zz34" red
    // becomes 18 while green and blue stay 200.
    if (s.size() == 7 && s[0] == '#') std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b);
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

void readEntries(const nlohmann::json& obj, std::map<std::string, ManifestEntry>& out) {
    if (!obj.is_object()) return;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const auto& v = it.value();
        if (!v.is_object() || !v.contains("w") || !v.contains("h") || !v["w"].is_number() || !v["h"].is_number()) {
            logWarning("manifest: entry '" + it.key() + "' lacks a size; skipped");
            continue;
        }
        ManifestEntry e;
        e.size = {v["w"].get<float>(), v["h"].get<float>()};
        if (v.contains("color") && v["color"].is_string()) e.color = parseColor(v["color"].get<std::string>());
        // A later entry of the same name replaces the earlier, so a second manifest can override
        // the first.
        out[it.key()] = e;
    }
}

// A picture's pixels are decoded whole (four bytes each): a file far beyond
// what its box needs is no picture of ours, and is refused before that.
bool withinPixelBound(Size pixels, Size nominal) {
    // Widened to double first, since a float product can round above 2^24.
    const double count = static_cast<double>(pixels.width) * pixels.height;
    return count <= maxPicturePixels(nominal);
}

void warnTooLarge(const std::string& path, Size pixels, Size nominal) {
    logWarning("texture: " + path + " is " + std::to_string(static_cast<long>(pixels.width)) + "x" +
               std::to_string(static_cast<long>(pixels.height)) + " pixels, more than a picture of " +
               std::to_string(static_cast<long>(nominal.width)) + "x" + std::to_string(static_cast<long>(nominal.height)) +
               " may hold; drawing a placeholder");
}

}  // namespace

double maxPicturePixels(Size nominal) {
    constexpr double kMostEver = 4096.0 * 4096.0;
    // A box of no size (a part its file gives none) says nothing of its picture.
    if (!(nominal.width > 0 && nominal.height > 0)) return kMostEver;
    // Sixteen times what the box holds at 2x.
    const double forTheBox = 16.0 * (2.0 * nominal.width) * (2.0 * nominal.height);
    // A 100x50 box allows 16 * 200 * 100 = 320000 pixels; from 512x512 upward the 4096x4096 cap
    // decides.
    return std::min(forTheBox, kMostEver);
}

std::optional<Size> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (h[i] != sig[i]) return std::nullopt;
    auto be32 = [&](int o) {
        // PNG stores its numbers high byte first. The casts matter: a byte of 0x80 or more shifted
        // left by 24 would not fit an int.
        return (unsigned(h[o]) << 24) | (unsigned(h[o + 1]) << 16) | (unsigned(h[o + 2]) << 8) | h[o + 3];
    };
    // The signature takes 8 bytes and the first chunk's length and type another 8, so width starts
    // at 16 and height at 20.
    const unsigned w = be32(16), hh = be32(20);
    if (w == 0 || hh == 0 || w > 16384 || hh > 16384) return std::nullopt;
    return Size{static_cast<float>(w), static_cast<float>(hh)};
}

bool TextureCache::loadManifest(const std::string& path) {
    std::string text;
    // Far more than a manifest of every picture needs.
    const ReadResult read = readBoundedFile(path, 16 * kSmallFileLimit, text);
    if (!read.ok()) {
        logError("manifest: cannot read " + read.error);
        return false;
    }
    // Text nested too deep becomes a discarded value, so it fails the same test as broken JSON.
    auto j = jsonDepthWithin(text, kJsonDepthLimit) ? nlohmann::json::parse(text, nullptr, false)
                                                    : nlohmann::json(nlohmann::json::value_t::discarded);
    if (j.is_discarded() || !j.is_object()) {
        logError("manifest: " + path + " is not a JSON object");
        return false;
    }
    if (j.contains("images")) readEntries(j["images"], images_);
    if (j.contains("armatures")) readEntries(j["armatures"], armatures_);
    return true;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    auto t = std::make_shared<Texture>();
    t->name = name;
    auto m = images_.find(name);
    if (m != images_.end()) {
        t->size = m->second.size;
        t->placeholderColor = m->second.color;
    }
    bool tooLarge = false;
    if (auto path = files_.fullPathFor(name)) {
        if (auto s = pngSize(*path)) {
            // Without a manifest entry the file is measured against its own size, so only the
            // fixed cap can refuse it: 5000x4000 is 20000000 pixels, over 16777216.
            if (m == images_.end()) t->size = *s;
            tooLarge = !withinPixelBound(*s, t->size);
            if (!tooLarge) {
                t->path = *path;
                t->pixelSize = *s;
                t->placeholder = false;
            } else {
                warnTooLarge(*path, *s, t->size);
            }
        } else {
            logWarning("texture: " + *path + " is not a readable PNG");
        }
    }
    // A file too large still has its size to lay the placeholder out by.
    if (t->placeholder && m == images_.end() && !tooLarge) {
        logWarning("texture: no picture and no manifest entry for '" + name + "'");
        return nullptr;
    }
    if (t->placeholder) t->pixelSize = t->size;
    // Only successes are cached: a name that gave nullptr is looked up again next time.
    cache_[name] = t;
    return t;
}

std::vector<std::string> TextureCache::placeholderNames() const {
    std::vector<std::string> out;
    for (const auto& [name, t] : cache_)
        if (t->placeholder) out.push_back(name);
    return out;
}

std::shared_ptr<Texture> TextureCache::addPicture(const std::string& name, Size nominal) {
    // The first request fixes the size: a name already cached, by addImage too, comes back as it
    // is whatever nominal says.
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->size = nominal;
    t->pixelSize = nominal;
    t->placeholderColor = {170, 170, 170};
    if (auto path = files_.fullPathFor(name)) {
        if (auto s = pngSize(*path)) {
            if (withinPixelBound(*s, nominal)) {
                t->path = *path;
                t->pixelSize = *s;
                t->placeholder = false;
            } else {
                warnTooLarge(*path, *s, nominal);
            }
        }
    }
    cache_[name] = t;
    return t;
}

std::optional<ManifestEntry> TextureCache::armatureEntry(const std::string& name) const {
    auto it = armatures_.find(name);
    if (it == armatures_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
