#pragma once
// What one render pass asks of the GPU: vertices, draw calls and the pixels its quads shade. Benchmarks read
// it to give a bare GL program the same work as a client frame.

#include <cstdint>

namespace kemu::graphics {

class Painter;

struct PassWork {
    std::uint32_t width = 0;  // the target's size
    std::uint32_t height = 0;
    std::uint64_t vertices = 0;
    std::uint64_t batches = 0;  // draw calls
    double pixels = 0;          // the quads' areas inside the target, overlaps counted each time
};

// The work of the painter's current lists in a target of width x height.
PassWork pass_work(const Painter& painter, std::uint32_t width, std::uint32_t height);

struct FrameWork {
    PassWork map;    // the off-screen map composition; empty on the direct path
    PassWork frame;  // the frame pass
};

}  // namespace kemu::graphics
