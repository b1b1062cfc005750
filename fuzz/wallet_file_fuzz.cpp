// Any wallet file text: parseWallet accepts it whole or not at all, and what
// it accepts survives a round trip through the file format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/wallet_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, int> counts = {{"untouched", 7}};
    if (!platform::parseWallet(text, counts)) {
        if (counts.size() != 1 || counts.at("untouched") != 7) std::abort();
        return 0;
    }
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : counts) j[k] = v;
    std::map<std::string, int> again;
    if (!platform::parseWallet(j.dump(2), again) || again != counts) std::abort();
    return 0;
}
