// Any "getItems" answer: a clear error, or items with strings and a count
// that is never negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/purchase_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<platform::PurchaseItem> items;
    std::string error;
    if (!platform::parsePurchaseData(text, items, error)) {
        if (error.empty() || !items.empty()) std::abort();
        return 0;
    }
    if (!error.empty()) std::abort();
    for (const auto& item : items)
        if (item.count < 0) std::abort();
    return 0;
}
