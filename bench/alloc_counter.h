#pragma once
// Counts heap allocations, so a benchmark can report them per iteration.
#include <cstddef>

namespace bench {
std::size_t allocations();
}
