#pragma once
// The engine's diagnostic log. Lines go to stderr (and to an optional sink so
// tests and the driver can read them). Nothing of the game's behaviour rests
// on it.
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

void log(LogLevel level, const std::string& message);
inline void logInfo(const std::string& m) { log(LogLevel::Info, m); }
inline void logWarning(const std::string& m) { log(LogLevel::Warning, m); }
inline void logError(const std::string& m) { log(LogLevel::Error, m); }

// Replaces the sink (nullptr restores stderr). Info lines are dropped unless
// verbose logging is on.
void setLogSink(std::function<void(LogLevel, const std::string&)> sink);
void setVerboseLog(bool on);

}  // namespace engine
