#pragma once
// Hands a share text to the host, which opens the platform's share dialog.
namespace platform {

class NativeLauncher {
public:
    // Does nothing when the host has no "tweet" method.
    static void openTweetDialog(const char* text);
};

}  // namespace platform
