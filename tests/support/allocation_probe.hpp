#pragma once
// Records the largest single request to operator new made while a probe is alive, so a test can show
// that a reader never allocates what a header merely claims. It replaces the global operator new and
// delete: include it from exactly one source file of a test executable.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace vandel::testing {

inline std::atomic<bool> allocation_probe_armed{false};
inline std::atomic<std::size_t> allocation_probe_largest{0};

class AllocationProbe {
public:
    AllocationProbe() {
        allocation_probe_largest = 0;
        allocation_probe_armed = true;
    }
    ~AllocationProbe() { allocation_probe_armed = false; }
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    std::size_t largest() const { return allocation_probe_largest; }
};

}  // namespace vandel::testing

namespace vandel::testing {

inline void* probe_allocate(std::size_t size) noexcept {
    if (allocation_probe_armed) {
        std::size_t seen = allocation_probe_largest;
        while (size > seen && !allocation_probe_largest.compare_exchange_weak(seen, size)) {
        }
    }
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace vandel::testing

// Every unaligned form, so whatever pairs of new and delete the program and its libraries use, each
// allocation is a malloc and each release a free.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* p = vandel::testing::probe_allocate(size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    if (void* p = vandel::testing::probe_allocate(size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return vandel::testing::probe_allocate(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return vandel::testing::probe_allocate(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
