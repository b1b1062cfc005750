// Any script: parseScript gives lines of words or a "LINE: message" error,
// checkScript accepts it or names a line of it, and every word resolves as a
// path on a fixed state without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/driver.h"

namespace {

const nlohmann::json& fixedState() {
    static const nlohmann::json state = nlohmann::json::parse(R"({
        "scene": "GameLayer", "time": 3.5, "ended": false,
        "store": {"NIBOSHI": 100, "saveTime": 2200000000, "4s3_5": 0},
        "room": {"playState": 1, "catPos": [320, 500], "nMaru": 0},
        "nodes": [{"tag": 45, "x": 1.5, "image": "a.png"}, {"tag": 3, "x": -2}, {"tag": 3, "y": null}, []],
        "log": {"ads": [], "host": [{"method": "start", "args": []}]}
    })");
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptLine> lines;
    std::string error;
    if (!parseScript(text, lines, error)) {
        if (error.empty() || error.find(": ") == std::string::npos) std::abort();
        return 0;
    }
    std::string checkError;
    if (!checkScript(lines, checkError)) {
        // "LINE: message", and the line is one of the script's.
        const auto colon = checkError.find(": ");
        if (colon == std::string::npos || colon == 0) std::abort();
        const int number = std::atoi(checkError.substr(0, colon).c_str());
        bool found = false;
        for (const auto& line : lines) found = found || line.number == number;
        if (!found) std::abort();
    }
    int previous = 0;
    for (const auto& line : lines) {
        if (line.words.empty() || line.number <= previous) std::abort();
        previous = line.number;
        for (const auto& word : line.words) {
            if (word.empty()) std::abort();
            const auto one = resolvePath(fixedState(), word);
            const auto all = resolveAll(fixedState(), word);
            if (one) (void)jsonMatches(*one, fixedState());
            if (all && one) (void)jsonMatches(*all, *one);
        }
    }
    return 0;
}
