#include "heap_counter.hpp"

#include <malloc.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <unordered_set>

namespace kemu::bench {
namespace {

// The counter's own set allocates straight from malloc, so that it never counts itself.
template <typename T>
struct MallocAllocator {
    using value_type = T;
    MallocAllocator() = default;
    template <typename U>
    MallocAllocator(const MallocAllocator<U>&) {}
    T* allocate(std::size_t n) {
        void* p = std::malloc(n * sizeof(T));
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
    bool operator==(const MallocAllocator&) const = default;
};

// While a measurement runs: the blocks allocated since it started and still held, and their bytes.
// Outside one, allocation is plain malloc and free, so that the timed loops pay nothing for counting.
struct Counting {
    bool on = false;
    // Allocations made while `calls_on`, freed or not.
    bool calls_on = false;
    std::size_t calls = 0;
    std::size_t live_bytes = 0;
    std::unordered_set<void*, std::hash<void*>, std::equal_to<void*>, MallocAllocator<void*>> blocks;
};

Counting& counting() {
    static Counting c;
    return c;
}

void* allocate(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    Counting& c = counting();
    if (c.calls_on) ++c.calls;
    if (c.on) {
        c.on = false;  // the set's own growth is not the measured value's
        c.blocks.insert(p);
        c.live_bytes += malloc_usable_size(p);
        c.on = true;
    }
    return p;
}

void release(void* p) {
    if (p == nullptr) return;
    if (Counting& c = counting(); c.on && c.blocks.erase(p) != 0) c.live_bytes -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

std::size_t allocations_made_by(const std::function<void()>& run) {
    Counting& c = counting();
    c.calls = 0;
    c.calls_on = true;
    run();
    c.calls_on = false;
    return c.calls;
}

void start_counting() {
    Counting& c = counting();
    c.blocks.clear();
    c.live_bytes = 0;
    c.on = true;
}

std::size_t stop_counting() {
    Counting& c = counting();
    c.on = false;
    c.blocks.clear();
    return c.live_bytes;
}

}  // namespace kemu::bench

// Over-aligned allocations keep the library's own functions: nothing here allocates over-aligned types.
void* operator new(std::size_t size) { return kemu::bench::allocate(size); }
void* operator new[](std::size_t size) { return kemu::bench::allocate(size); }
void operator delete(void* p) noexcept { kemu::bench::release(p); }
void operator delete[](void* p) noexcept { kemu::bench::release(p); }
void operator delete(void* p, std::size_t) noexcept { kemu::bench::release(p); }
void operator delete[](void* p, std::size_t) noexcept { kemu::bench::release(p); }
