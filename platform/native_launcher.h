#pragma once
// Hands a share text to the host, which opens the platform's share dialog.
namespace engine {
class Host;
}

namespace platform {

class NativeLauncher {
public:
    // Does nothing without a host, or when it has no "tweet" method.
    static void openTweetDialog(engine::Host* host, const char* text);
};

}  // namespace platform
