/*
 * Replaces the program's global new and delete with malloc and free, counting each call to new in
 * one atomic total that allocations() reads and nothing resets.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> count{0};
}

namespace bench {
std::size_t allocations() { return count.load(std::memory_order_relaxed); }
}  // namespace bench

void* operator new(std::size_t n) {
    count.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would throw here as if memory had run out, so a zero size
    // asks for 1 byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Counted once, by the operator new it calls.
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
