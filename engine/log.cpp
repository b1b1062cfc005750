#include "engine/log.h"

#include <cstdio>

namespace engine {
namespace {
std::function<void(LogLevel, const std::string&)>& sink() {
    static std::function<void(LogLevel, const std::string&)> s;
    return s;
}
bool verbose = false;
}  // namespace

void log(LogLevel level, const std::string& message) {
    if (level == LogLevel::Info && !verbose) return;
    if (sink()) {
        sink()(level, message);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}

void setLogSink(std::function<void(LogLevel, const std::string&)> s) { sink() = std::move(s); }
void setVerboseLog(bool on) { verbose = on; }

}  // namespace engine
