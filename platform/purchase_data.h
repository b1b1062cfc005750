#pragma once
// The ad network's "getItems" answer: the cloud wallet's items as JSON, one
// object or an array of objects with "id" and "name" strings and an integer
// "count".
#include <string>
#include <vector>

namespace platform {

struct PurchaseItem {
    std::string id;
    std::string name;
    int count = 0;
};

// False, with a message naming the first fault in `error`, on anything else.
// No wallet holds fewer than none: a count below zero reads 0, one beyond an
// int reads INT_MAX.
bool parsePurchaseData(const std::string& text, std::vector<PurchaseItem>& out, std::string& error);

}  // namespace platform
