#pragma once
// How many heap bytes a structure holds, and how many allocations a piece of work makes, for benchmarks that
// report what it costs in memory. Counted by the replacement of the global allocation functions in
// heap_counter.cpp, which every allocation of the benchmark executable goes through; they count only between
// a start and a stop, so a timed loop runs on the plain allocator, as the client does, and its figure carries
// no counting cost.
// Single-threaded: the benchmarks that measure memory allocate on one thread.

#include <cstddef>
#include <functional>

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

// How many allocations running `run` makes, whatever their size or whether they are freed again.
std::size_t allocations_made_by(const std::function<void()>& run);

}  // namespace kemu::bench
