#pragma once
// Whether the last attempt to make something durable worked, and if not why.
// The settings store and the wallet each keep one; front ends show it.
#include <string>

namespace engine {

struct SaveStatus {
    bool failed = false;
    std::string reason;  // empty while saves succeed
};

}  // namespace engine
