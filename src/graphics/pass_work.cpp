#include "graphics/pass_work.hpp"

#include <algorithm>

#include "graphics/painter.hpp"

namespace kemu::graphics {

PassWork pass_work(const Painter& painter, std::uint32_t width, std::uint32_t height) {
    PassWork work;
    work.width = width;
    work.height = height;
    work.vertices = painter.vertex_count();
    work.batches = painter.batches().size();
    // Each quad's corners 0 (top left) and 2 (bottom right), in clip space with y up, as they are uploaded.
    const double w = width, h = height;
    Vertex vertices[6];
    for (const Quad& quad : painter.quads()) {
        quad_vertices(quad, static_cast<float>(painter.target_width()), static_cast<float>(painter.target_height()),
                      vertices);
        const auto& a = vertices[0].position;
        const auto& b = vertices[2].position;
        const double x0 = std::clamp<double>(std::min(a[0], b[0]), -1, 1), x1 = std::clamp<double>(std::max(a[0], b[0]), -1, 1);
        const double y0 = std::clamp<double>(std::min(a[1], b[1]), -1, 1), y1 = std::clamp<double>(std::max(a[1], b[1]), -1, 1);
        work.pixels += (x1 - x0) * w / 2 * (y1 - y0) * h / 2;
    }
    return work;
}

}  // namespace kemu::graphics
