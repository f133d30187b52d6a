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
    // Each quad's rectangle cut to the painter's target, scaled to width x height. This runs every frame:
    // it reads the rectangles rather than making the vertices again.
    const double tw = painter.target_width(), th = painter.target_height();
    const double sx = width / tw, sy = height / th;
    for (const Quad& quad : painter.quads()) {
        const Rect& r = quad.dst;
        const double x0 = std::clamp<double>(std::min(r.x, r.x + r.w), 0, tw);
        const double x1 = std::clamp<double>(std::max(r.x, r.x + r.w), 0, tw);
        const double y0 = std::clamp<double>(std::min(r.y, r.y + r.h), 0, th);
        const double y1 = std::clamp<double>(std::max(r.y, r.y + r.h), 0, th);
        work.pixels += (x1 - x0) * sx * (y1 - y0) * sy;
    }
    return work;
}

}  // namespace kemu::graphics
