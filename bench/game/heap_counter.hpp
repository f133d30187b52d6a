#pragma once
// How many heap bytes a structure holds, for benchmarks that report what it costs in memory. Counted by
// the replacement of the global allocation functions in heap_counter.cpp, which every allocation of the
// benchmark executable goes through; they count only between `start_counting` and `stop_counting`, so a
// timed loop runs on the plain allocator, as the client does, and its figure carries no counting cost.
// Single-threaded: the benchmarks that measure memory allocate on one thread.

#include <cstddef>

namespace kemu::bench {

// Counting starts afresh: from now on every block allocated is counted until it is freed.
void start_counting();
// Counting stops; returns the bytes (as the allocator sized the blocks) of the blocks allocated since
// `start_counting` and not freed since.
std::size_t stop_counting();

// What building the value with `make` leaves allocated: the blocks allocated while making it that are
// still held once it is made.
template <typename Make>
std::size_t bytes_held_by(Make&& make) {
    start_counting();
    auto value = make();
    return stop_counting();
}

}  // namespace kemu::bench
