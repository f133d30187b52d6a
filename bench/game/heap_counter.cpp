#include "heap_counter.hpp"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace kemu::bench {
namespace {

std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> blocks{0};

void* counted(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    live_bytes.fetch_add(malloc_usable_size(p), std::memory_order_relaxed);
    blocks.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void release(void* p) {
    if (p == nullptr) return;
    live_bytes.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

std::size_t heap_bytes() { return live_bytes.load(std::memory_order_relaxed); }
std::size_t heap_blocks_allocated() { return blocks.load(std::memory_order_relaxed); }

}  // namespace kemu::bench

// Over-aligned allocations keep the library's own functions: nothing here allocates over-aligned types.
void* operator new(std::size_t size) { return kemu::bench::counted(size); }
void* operator new[](std::size_t size) { return kemu::bench::counted(size); }
void operator delete(void* p) noexcept { kemu::bench::release(p); }
void operator delete[](void* p) noexcept { kemu::bench::release(p); }
void operator delete(void* p, std::size_t) noexcept { kemu::bench::release(p); }
void operator delete[](void* p, std::size_t) noexcept { kemu::bench::release(p); }
