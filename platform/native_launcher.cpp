/*
 * Passes a share text to the host's "tweet" method and drops the answer, whatever it is.
 */
#include "platform/native_launcher.h"

#include <string>

#include "engine/host.h"

namespace platform {

void NativeLauncher::openTweetDialog(engine::Host* host, const char* text) {
    if (!host || !text) return;
    host->callStatic("tweet", "(Ljava/lang/String;)V", {std::string(text)});
}

}  // namespace platform
