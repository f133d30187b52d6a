#include "graphics/map_plan.hpp"

#include <cmath>

#include <utility>  // numeric.hpp uses std::cmp_less without including it

#include "base/numeric.hpp"

namespace kemu::graphics {

std::optional<MapPlan> plan_map(const MapPlanInput& in) {
    const MapView& v = in.view;
    if (!(v.tile_size > 0) || !(v.area.w > 0) || !(v.area.h > 0)) return std::nullopt;
    MapPlan plan;
    plan.k = v.tile_size / 32.0f;
    // Halves away from zero, saturating to the u32 range.
    plan.width = std::max<std::uint32_t>(1, base::saturating_cast<std::uint32_t>(std::round(v.area.w / plan.k)));
    plan.height = std::max<std::uint32_t>(1, base::saturating_cast<std::uint32_t>(std::round(v.area.h / plan.k)));

    std::uint32_t s = 1;
    const bool filter_blocked = in.srgb_surface && !in.view_formats_ok;
    if (in.hd_mode != hd::HdMode::Off && !filter_blocked && std::isfinite(plan.k)) {
        const auto n = base::saturating_cast<std::uint32_t>(std::ceil(plan.k));
        const std::uint32_t cap = in.software_adapter ? 2 : 4;
        s = n <= 1 ? 1 : std::min(n, cap);
        // Shrink until the padded, upscaled map fits the largest texture side.
        const std::uint64_t side = static_cast<std::uint64_t>(std::max(plan.width, plan.height)) + 64;
        while (s >= 2) {
            const std::uint64_t product = side * s;
            if (product <= 0xFFFFFFFFULL && product <= in.max_texture_side) break;
            --s;
        }
        if (s < 2) s = 1;
    }
    plan.scale = s;
    plan.compose = s >= 2 || in.smooth_map;
    return plan;
}

}  // namespace kemu::graphics
