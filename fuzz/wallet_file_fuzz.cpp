// Any wallet file text: parseWallet accepts it whole or not at all, never
// reads a count below zero, and what it accepts (counts and the fields kept
// aside) survives a round trip through the file format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/wallet_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, int> counts = {{"untouched", 7}};
    std::vector<std::string> warnings;
    nlohmann::json extras;
    if (!platform::parseWallet(text, counts, &warnings, &extras)) {
        if (counts.size() != 1 || counts.at("untouched") != 7) std::abort();
        return 0;
    }
    for (const auto& [k, v] : counts)
        if (v < 0) std::abort();
    nlohmann::json j = extras;
    for (const auto& [k, v] : counts) j[k] = v;
    std::map<std::string, int> again;
    nlohmann::json extrasAgain;
    if (!platform::parseWallet(j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace), again, nullptr,
                               &extrasAgain) ||
        again != counts)
        std::abort();
    if (extrasAgain.size() != extras.size()) std::abort();
    return 0;
}
