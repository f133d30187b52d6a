#pragma once
// How many bytes the program holds on the heap right now, for benchmarks that report what a structure
// costs in memory. Counted by the replacement of the global allocation functions in heap_counter.cpp,
// which every allocation of the benchmark executable goes through.

#include <cstddef>

namespace kemu::bench {

// Bytes currently allocated (as the allocator sized the blocks) and blocks allocated so far.
std::size_t heap_bytes();
std::size_t heap_blocks_allocated();

// What building the value with `make` leaves allocated: the heap bytes held afterwards minus before.
template <typename Make>
std::size_t bytes_held_by(Make&& make) {
    const std::size_t before = heap_bytes();
    auto value = make();
    const std::size_t after = heap_bytes();
    return after - before;
}

}  // namespace kemu::bench
