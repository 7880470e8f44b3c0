/*
 * Replaces the global operator new and delete on top of malloc and free, adding one to an atomic
 * counter per new; the difference of two AllocationCount readings covers the code between them.
 */
#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace bg::bench {

long long AllocationCount() {
    return allocations.load();
}

}  // namespace bg::bench
