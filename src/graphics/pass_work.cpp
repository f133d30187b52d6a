#include "graphics/pass_work.hpp"

#include <algorithm>

#include "graphics/painter.hpp"

namespace kemu::graphics {

PassWork pass_work(const Painter& painter, std::uint32_t width, std::uint32_t height) {
    PassWork work;
    work.width = width;
    work.height = height;
    const auto& vertices = painter.vertices();
    work.vertices = vertices.size();
    work.batches = painter.batches().size();
    // Quads are six vertices, corners 0 (top left) and 2 (bottom right), in clip space with y up.
    const double w = width, h = height;
    for (std::size_t i = 0; i + 5 < vertices.size(); i += 6) {
        const auto& a = vertices[i].position;
        const auto& b = vertices[i + 2].position;
        const double x0 = std::clamp<double>(std::min(a[0], b[0]), -1, 1), x1 = std::clamp<double>(std::max(a[0], b[0]), -1, 1);
        const double y0 = std::clamp<double>(std::min(a[1], b[1]), -1, 1), y1 = std::clamp<double>(std::max(a[1], b[1]), -1, 1);
        work.pixels += (x1 - x0) * w / 2 * (y1 - y0) * h / 2;
    }
    return work;
}

}  // namespace kemu::graphics
