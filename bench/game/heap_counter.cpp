#include "heap_counter.hpp"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace kemu::bench {
namespace {

// Per thread and plain: shared atomic counters cost three locked instructions per allocation in every
// benchmark, enough to make allocating code look slower than it is. A benchmark measures on one
// thread, which allocates and frees what it measures.
thread_local std::size_t live_bytes = 0;
thread_local std::size_t blocks = 0;

void* counted(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    live_bytes += malloc_usable_size(p);
    ++blocks;
    return p;
}

void release(void* p) {
    if (p == nullptr) return;
    live_bytes -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

std::size_t heap_bytes() { return live_bytes; }
std::size_t heap_blocks_allocated() { return blocks; }

}  // namespace kemu::bench

// Over-aligned allocations keep the library's own functions: nothing here allocates over-aligned types.
void* operator new(std::size_t size) { return kemu::bench::counted(size); }
void* operator new[](std::size_t size) { return kemu::bench::counted(size); }
void operator delete(void* p) noexcept { kemu::bench::release(p); }
void operator delete[](void* p) noexcept { kemu::bench::release(p); }
void operator delete(void* p, std::size_t) noexcept { kemu::bench::release(p); }
void operator delete[](void* p, std::size_t) noexcept { kemu::bench::release(p); }
