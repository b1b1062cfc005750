/*
 * Filters, shortens and delivers log lines, to the sink when one is set and to stderr otherwise.
 */
#include "engine/log.h"

#include <cstdio>

#include "engine/bounded_read.h"

namespace engine {
namespace {
// A static inside a function is built on first use, so logging works even while other globals are
// still being initialised.
std::function<void(LogLevel, const std::string&)>& sink() {
    static std::function<void(LogLevel, const std::string&)> s;
    return s;
}
bool verbose = false;

// A line quoting a hostile file must not flood the log.
constexpr std::size_t kLongestLine = 2000;

}  // namespace

void log(LogLevel level, const std::string& full) {
    // Tested before shortening, so a dropped line costs no copy; the sink doesn't see it either.
    if (level == LogLevel::Info && !verbose) return;
    const std::string message = shortened(full, kLongestLine);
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
