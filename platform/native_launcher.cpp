#include "platform/native_launcher.h"

#include <string>

#include "engine/director.h"
#include "engine/host.h"

namespace platform {

void NativeLauncher::openTweetDialog(const char* text) {
    engine::Host* host = engine::director().host();
    if (!host || !text) return;
    host->callStatic("tweet", "(Ljava/lang/String;)V", {std::string(text)});
}

}  // namespace platform
