/*
 * Cuts each spell row to the list's visible area, then answers which spell lies under a point by
 * scanning those cut rows.
 */
#include "client/app/cyclopedia/hits.hpp"

#include <algorithm>

namespace vandel::app::cyclopedia {

std::optional<std::uint16_t> ArchiveHits::spell_at(float x, float y) const {
    for (const auto& [r, id] : rows) {
        // Touching rows share an edge; a point exactly on it goes to the earlier row.
        if (x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h) return id;
    }
    return std::nullopt;
}

std::optional<kemu::graphics::Rect> clip_to(const kemu::graphics::Rect& row, const kemu::graphics::Rect& list) {
    const float left = std::max(row.x, list.x), top = std::max(row.y, list.y);
    const float right = std::min(row.x + row.w, list.x + list.w), bottom = std::min(row.y + row.h, list.y + list.h);
    if (!(right > left && bottom > top)) return std::nullopt;
    // A row from y 90 to 110 in a list ending at 100 keeps y 90 and becomes 10 high.
    return kemu::graphics::Rect{left, top, right - left, bottom - top};
}

}  // namespace vandel::app::cyclopedia
