/*
 * Places list rows at pixel offsets and later reads their laid-out rectangles back from the tree.
 * The two halves meet in the key: a row is keyed by its decimal index, and the hit pass rebuilds
 * that same path to find it.
 */
#include "client/chrome/dock_panel/list_rows.hpp"

#include <algorithm>
#include <string>

#include "ui/widgets/builder.hpp"

namespace vandel::chrome::dock_panel {

namespace ku = kemu::ui;

ku::tree::Element list_row(ku::tree::Element row, std::size_t index, float width, float height, float top) {
    row.common.key = ku::id::Segment::key(std::to_string(index));
    row.common.layout.width = ku::layout::Size::fixed(width);
    row.common.layout.height = ku::layout::Size::fixed(height);
    row.common.layout.left = ku::widgets::to_parent(ku::layout::Edge::Left, 0);
    row.common.layout.top = ku::widgets::to_parent(ku::layout::Edge::Top, top);
    return row;
}

std::vector<std::pair<kemu::graphics::Rect, std::uint32_t>> row_hits(const ku::tree::Ui& tree,
                                                                     std::string_view rows_path,
                                                                     std::span<const std::uint32_t> ids) {
    std::vector<std::pair<kemu::graphics::Rect, std::uint32_t>> out;
    const auto rows = tree.rect(rows_path);
    if (!rows) return out;
    const std::string prefix = std::string(rows_path) + "/";
    // An index without a rectangle is skipped rather than ending the loop, so later rows still
    // pair with their own ids.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto rect = tree.rect(prefix + std::to_string(i));
        if (!rect) continue;
        // Only the vertical extent is cut. With a list at y 100, 90 high, a 22 px row at y 180
        // keeps 180 to 190, so 10 px.
        const float top = std::max(rect->y, rows->y), bottom = std::min(rect->y + rect->h, rows->y + rows->h);
        if (bottom > top) out.push_back({{rect->x, top, rect->w, bottom - top}, ids[i]});
    }
    return out;
}

}  // namespace vandel::chrome::dock_panel
