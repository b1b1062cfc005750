#include "platform/native_launcher.h"

#include <string>

#include "engine/host.h"
#include "engine/services.h"

namespace platform {

void NativeLauncher::openTweetDialog(const char* text) {
    engine::Host* host = engine::Services::ambient().host();
    if (!host || !text) return;
    host->callStatic("tweet", "(Ljava/lang/String;)V", {std::string(text)});
}

}  // namespace platform
