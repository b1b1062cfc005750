/*
 * Keeps the desktop window's size, full screen and mute in a small JSON file. Loading starts from
 * the defaults and takes over just the values that have the right type and range, so a partly odd
 * file still yields usable preferences. Saving applies the same size check, so a size that loading
 * would drop is not written.
 */
#include "app/desktop_prefs.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/atomic_file.h"
#include "engine/log.h"

namespace {

constexpr int kMinSide = 64, kMaxSide = 16384;

bool sane(int side) { return side >= kMinSide && side <= kMaxSide; }

}  // namespace

std::string desktopPrefsPath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / "desktop.json").string();
}

DesktopPrefs loadDesktopPrefs(const std::string& path) {
    DesktopPrefs prefs;
    nlohmann::json j;
    // The check parses into j, so text that passes needs no second parse. With exceptions off, bad
    // text gives a discarded value, which is not an object.
    const auto text = engine::readFileWithRecovery(
        path,
        [&j](const std::string& t) {
            j = nlohmann::json::parse(t, nullptr, false);
            return j.is_object();
        },
        [](const std::string& note) { engine::logWarning("desktop preferences: " + note); });
    if (!text) return prefs;
    auto number = [&j](const char* key) {
        const auto it = j.find(key);
        return it != j.end() && it->is_number_integer() ? it->get<long long>() : 0LL;
    };
    auto flag = [&j](const char* key) {
        const auto it = j.find(key);
        return it != j.end() && it->is_boolean() && it->get<bool>();
    };
    const long long w = number("width"), h = number("height");
    // Clamped before the cast to int: 4294968096 would otherwise wrap to 800 and look sane, but
    // here becomes 16385 and is dropped. Width and height count as a pair.
    if (sane(static_cast<int>(std::clamp<long long>(w, 0, kMaxSide + 1))) &&
        sane(static_cast<int>(std::clamp<long long>(h, 0, kMaxSide + 1)))) {
        prefs.width = static_cast<int>(w);
        prefs.height = static_cast<int>(h);
    }
    prefs.fullscreen = flag("fullscreen");
    prefs.muted = flag("muted");
    return prefs;
}

bool saveDesktopPrefs(const std::string& path, const DesktopPrefs& prefs) {
    nlohmann::json j = {{"fullscreen", prefs.fullscreen}, {"muted", prefs.muted}};
    if (sane(prefs.width) && sane(prefs.height)) {
        j["width"] = prefs.width;
        j["height"] = prefs.height;
    }
    // A failure here is not reported by itself; the write below then fails and logs.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string error;
    if (engine::writeFileAtomically(path, j.dump(2) + "\n", &error)) return true;
    engine::logWarning("desktop preferences: cannot save " + path + ": " + error);
    return false;
}
