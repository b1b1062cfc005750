#pragma once
// What the desktop window remembers between runs: its size, full screen and
// mute. A small file of its own beside the save, so the game's settings
// never carry anything of the desktop's.
#include <string>

struct DesktopPrefs {
    int width = 0, height = 0;  // the windowed size; 0 until a window has been closed once
    bool fullscreen = false;
    bool muted = false;
    bool operator==(const DesktopPrefs&) const = default;
};

// "desktop.json" in the data folder.
std::string desktopPrefsPath(const std::string& dataDir);
// Missing or unreadable files give the defaults (a damaged one is set aside
// with one log line); sizes out of reason are dropped.
DesktopPrefs loadDesktopPrefs(const std::string& path);
// Atomic; false (with a log line) when the disk refuses.
bool saveDesktopPrefs(const std::string& path, const DesktopPrefs& prefs);
