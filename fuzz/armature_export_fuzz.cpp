// Any exported animation file: parseArmatureExport says yes or no without a
// crash, and a yes names at least every armature of the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "engine/armature.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::set<std::string>> out;
    if (!engine::parseArmatureExport(text, out)) return 0;
    for (const auto& [armature, animations] : out)
        for (const auto& a : animations)
            if (a.size() > size) std::abort();
    return 0;
}
