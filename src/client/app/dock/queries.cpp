// The dock's geometry queries: the frame of an item and the parts of it that take the pointer (title
// strip, close and collapse buttons, resize strip, grip), the hit order, and what a Big Slot accepts. Every
// query resolves the layout through the memo, so repeated queries within a frame cost one comparison each.
// UI thread only.

#include <algorithm>

#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "graphics/renderer.hpp"
#include "ui/widgets/panel.hpp"

namespace vandel::app::dock {

namespace {

using kemu::graphics::Rect;

constexpr float button_area = 54, resize_strip = 5;
// A floating item is as wide as a HUD column.
constexpr float column_width = 184;

std::optional<Rect> intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (!(x0 < x1) || !(y0 < y1)) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool holds_point(const Rect& r, float x, float y) { return r.x <= x && x <= r.x + r.w && r.y <= y && y <= r.y + r.h; }

// Equipment, loot and vitals keep their height: they have no resize strip.
bool has_resize_strip(dock_model::DockKind kind) {
    return kind.is_container() || (kind.number != dock_model::equipment_panel && kind.number != dock_model::loot_panel &&
                                   kind.number != dock_model::vitals_panel);
}

std::optional<Rect> clipped(const dock_model::ItemFrame& f, const Rect& part) { return intersect(part, f.clip); }

}  // namespace

std::optional<dock_model::ItemFrame> DockFeature::dock_item_frame(dock_model::DockKind kind) const {
    const auto index = dock_index_of(kind);
    if (!index || dock.items[*index].column >= dock_model::unplaced_column) return std::nullopt;
    const auto& item = dock.items[*index];

    // A docked item: its clipped entry, and for a container its unclipped frame.
    if (!item.floating) {
        // Read in place: the geometry queries ask for it many times a frame.
        const auto& layout = dock_layout();
        const auto visible = std::ranges::find(layout.visible, *index, &dock_model::Placed::item);
        if (visible == layout.visible.end()) return std::nullopt;
        if (!kind.is_container()) return dock_model::ItemFrame{visible->rect, visible->rect};
        const auto placed = std::ranges::find(layout.placed, *index, &dock_model::Placed::item);
        return dock_model::ItemFrame{placed == layout.placed.end() ? visible->rect : placed->rect, visible->rect};
    }

    // A floating item stays in the window. The lower bound wins where the window is narrower than a column,
    // so the clamp never inverts.
    if (!core.renderer) return std::nullopt;
    auto [x, y] = *item.floating;
    const auto [w, h] = core.window_size();
    if (w >= 2 && h >= 2) {
        x = std::max(0.0f, std::min(x, w - column_width));
        y = std::max(0.0f, std::min(y, h - dock_model::collapsed_height()));
    }
    const Rect frame{x, y, column_width, item.collapsed ? dock_model::collapsed_height() : item.height};
    return dock_model::ItemFrame{frame, frame};
}

std::optional<Rect> DockFeature::dock_title_rect(dock_model::DockKind kind) const {
    const auto f = dock_item_frame(kind);
    if (!f) return std::nullopt;
    return clipped(*f, {f->frame.x, f->frame.y, f->frame.w, dock_model::collapsed_height()});
}

std::optional<Rect> DockFeature::dock_grip_rect(std::uint64_t panel) const {
    const auto kind = dock_model::DockKind::panel(panel);
    const auto f = dock_item_frame(kind);
    const auto title = f ? dock_title_rect(kind) : std::nullopt;
    if (!title) return std::nullopt;
    // The title strip less its buttons, and above the resize strip of a short frame.
    Rect grip = *title;
    grip.w -= button_area;
    float bottom = std::min(grip.y + grip.h, grip.y + std::min(f->frame.h, dock_model::collapsed_height()));
    if (has_resize_strip(kind)) {
        const auto& fr = f->frame;
        if (const auto strip = clipped(*f, {fr.x, fr.y + fr.h - resize_strip, fr.w, resize_strip})) {
            bottom = std::min(bottom, strip->y);
        }
    }
    grip.h = bottom - grip.y;
    if (!(grip.w > 0) || !(grip.h > 0)) return std::nullopt;
    return grip;
}

std::vector<dock_model::DockKind> DockFeature::dock_items_topmost() const {
    // Floating items first, the last in the list on top; then the docked ones in list order.
    std::vector<dock_model::DockKind> out;
    for (auto it = dock.items.rbegin(); it != dock.items.rend(); ++it) {
        if (it->floating) out.push_back(it->kind);
    }
    for (const auto& item : dock.items) {
        if (!item.floating) out.push_back(item.kind);
    }
    return out;
}

namespace {

// The first shown kind in hit order with a frame whose part (clipped) holds the point.
template <typename Part>
std::optional<dock_model::DockKind> first_hit(const DockFeature& feature, float x, float y, Part part) {
    for (const auto kind : feature.dock_items_topmost()) {
        if (!feature.dock_kind_visible(kind)) continue;
        const auto f = feature.dock_item_frame(kind);
        if (!f) continue;
        const auto r = part(kind, f->frame);
        if (!r) continue;
        if (const auto hit = intersect(*r, f->clip); hit && holds_point(*hit, x, y)) return kind;
    }
    return std::nullopt;
}

}  // namespace

std::optional<dock_model::DockKind> DockFeature::dock_close_at(float x, float y) const {
    return first_hit(*this, x, y, [](dock_model::DockKind, const Rect& r) {
        return std::optional<Rect>{{r.x + r.w - 16, r.y + 2, 13, 13}};
    });
}

std::optional<dock_model::DockKind> DockFeature::dock_collapse_at(float x, float y) const {
    return first_hit(*this, x, y, [](dock_model::DockKind, const Rect& r) {
        return std::optional<Rect>{{r.x + r.w - 34, r.y + 2, 13, 13}};
    });
}

std::optional<dock_model::DockKind> DockFeature::dock_item_at_title(float x, float y) const {
    return first_hit(*this, x, y, [](dock_model::DockKind, const Rect& r) {
        return std::optional<Rect>{{r.x, r.y, r.w, dock_model::collapsed_height()}};
    });
}

std::optional<dock_model::DockKind> DockFeature::dock_resize_at(float x, float y) const {
    return first_hit(*this, x, y, [](dock_model::DockKind kind, const Rect& r) -> std::optional<Rect> {
        if (!has_resize_strip(kind)) return std::nullopt;
        return Rect{r.x, r.y + r.h - resize_strip, r.w, resize_strip};
    });
}

std::optional<std::uint64_t> DockFeature::floating_panel_at(float x, float y) const {
    const auto& windows = core.feature<containers::ContainersFeature>().windows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (holds_point(it->rect, x, y)) return std::nullopt;
    }
    for (const auto kind : dock_items_topmost()) {
        const auto index = dock_index_of(kind);
        if (!index || !dock.items[*index].floating || !dock_kind_visible(kind)) continue;
        const auto f = dock_item_frame(kind);
        if (!f || !holds_point(f->frame, x, y)) continue;
        if (kind.is_container()) return std::nullopt;
        return kind.number;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> DockFeature::docked_panel_body_at(float x, float y) const {
    for (const auto& item : dock.items) {
        if (item.kind.is_container() || item.collapsed || !dock_kind_visible(item.kind)) continue;
        const auto f = dock_item_frame(item.kind);
        if (!f) continue;
        // The body: below the title strip and its edge, left and top edges in.
        const float body_top = kemu::ui::widgets::panel::body_top();
        const Rect& r = f->frame;
        const float body_h = std::max(r.h - body_top, 0.0f);
        if (r.x <= x && x < r.x + r.w && r.y + body_top <= y && y < r.y + body_top + body_h) {
            return item.kind.number;
        }
    }
    return std::nullopt;
}

std::optional<Rect> DockFeature::header_panel_rect(std::uint64_t panel) const {
    const auto kind = dock_model::DockKind::panel(panel);
    const auto index = dock_index_of(kind);
    if (!index || !dock_kind_visible(kind)) return std::nullopt;
    const auto f = dock_item_frame(kind);
    if (!f) return std::nullopt;
    const auto& item = dock.items[*index];
    if (item.collapsed && !(dock_model::in_big_slot(item.column) && !item.floating)) return std::nullopt;
    if (!(f->frame.h > dock_model::collapsed_height())) return std::nullopt;
    return f->frame;
}

bool DockFeature::big_slot_accepts(dock_model::DockKind kind, bool left_side) const {
    std::size_t others = 0;
    bool map_view = false;
    for (const auto& item : dock.items) {
        if (item.kind == kind || item.floating) continue;
        const bool in_side = left_side ? item.column >= dock_model::left_big_slot_first && item.column < dock_model::unplaced_column
                                       : item.column >= dock_model::right_big_slot_first && item.column < dock_model::left_big_slot_first;
        if (!in_side) continue;
        ++others;
        map_view = map_view || item.kind == dock_model::minimap_kind;
    }
    if (kind.is_container()) return !map_view && others < 3;
    if (kind == dock_model::minimap_kind) return others == 0;
    return false;
}

}  // namespace vandel::app::dock
