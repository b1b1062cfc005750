#include "engine/texture_cache.h"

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
        out[it.key()] = e;
    }
}

}  // namespace

std::optional<Size> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (h[i] != sig[i]) return std::nullopt;
    auto be32 = [&](int o) {
        return (unsigned(h[o]) << 24) | (unsigned(h[o + 1]) << 16) | (unsigned(h[o + 2]) << 8) | h[o + 3];
    };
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
    if (auto path = files_.fullPathFor(name)) {
        if (auto s = pngSize(*path)) {
            t->path = *path;
            t->pixelSize = *s;
            if (m == images_.end()) t->size = *s;
            t->placeholder = false;
        } else {
            logWarning("texture: " + *path + " is not a readable PNG");
        }
    }
    if (t->placeholder && m == images_.end()) {
        logWarning("texture: no picture and no manifest entry for '" + name + "'");
        return nullptr;
    }
    if (t->placeholder) t->pixelSize = t->size;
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
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->size = nominal;
    t->pixelSize = nominal;
    t->placeholderColor = {170, 170, 170};
    if (auto path = files_.fullPathFor(name)) {
        if (auto s = pngSize(*path)) {
            t->path = *path;
            t->pixelSize = *s;
            t->placeholder = false;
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
