#pragma once
// The headless driver: runs the game in simulated time from a script and
// checks or dumps its state as JSON. Scenario tests and outside checkers
// rely on its commands and exit codes; extend them, never change them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/geometry.h"

class GameRuntime;

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;
};

// Splits a script into commands (comments and blank lines dropped). Words
// are separated by spaces; a word may be a JSON string in double quotes.
// Returns false with "LINE: message" in `error` on a malformed line.
// NUL bytes and lines over kLongestScriptLine are refused.
bool parseScript(const std::string& text, std::vector<ScriptLine>& out, std::string& error);
inline constexpr std::size_t kLongestScriptLine = 64 * 1024;

// Checks a whole script before any line runs, so that a typo on the last
// line fails before the first has changed the save: every command known,
// its words well formed, blocks closed, counts and times within bounds.
// False with "LINE: message" in `error`.
bool checkScript(const std::vector<ScriptLine>& lines, std::string& error);

// Resolves a dotted path ("room.playState", "nodes.-1.image",
// "nodes[tag=45].x") in a state. nullopt when it leads nowhere.
std::optional<nlohmann::json> resolvePath(const nlohmann::json& state, const std::string& path);
// All elements a path's last selector matches ("nodes[tag=3]"), or the
// array the path names.
std::optional<nlohmann::json> resolveAll(const nlohmann::json& state, const std::string& path);
// Equality with a small tolerance for numbers (positions are floats).
bool jsonMatches(const nlohmann::json& got, const nlohmann::json& want);

enum class DriverExit { Ok = 0, ExpectFailed = 1, ScriptError = 2 };

class Driver {
public:
    Driver(GameRuntime& runtime, std::string scriptName);
    // Runs every line; stops early when the app ends (the rest is skipped).
    DriverExit run(const std::vector<ScriptLine>& lines);
    const std::string& errorMessage() const { return error_; }
    // When set, the app ending before the last line fails the run (exit 1)
    // instead of skipping the rest.
    bool runAll = false;
    // Runs before each frame (autoplay and the window front end hook in).
    std::function<void()> beforeFrame;

private:
    friend struct DriverCommands;
    // Lines [begin, end), with "repeat N" ... "end" blocks unrolled.
    DriverExit runRange(const std::vector<ScriptLine>& lines, std::size_t begin, std::size_t end);
    DriverExit expectSum(const ScriptLine& line);
    DriverExit fail(const ScriptLine& line, const std::string& message);
    void frames(long n);
    std::optional<engine::Vec2> nodeCentre(const std::string& selector, std::string& error);

    GameRuntime& runtime_;
    std::string script_;
    std::string error_;
};
