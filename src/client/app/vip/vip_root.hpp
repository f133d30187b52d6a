#pragma once
// The VIP list's body inside its side-panel frame: the rows in view (status dot, marker icon, name), or the
// empty state with its Add VIP button. Rows read their row every frame and repaint only on a change.

#include <functional>
#include <optional>

#include <span>

#include "client/app/vip/vip_list.hpp"
#include "client/chrome/dock_panel/list_rows.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/title_button.hpp"

namespace vandel::app::vip {

namespace ku = kemu::ui;

using VipRowSource = std::function<std::optional<VipRow>(ku::AppRef, std::size_t)>;

struct VipBody {
    float width = 0, height = 0;  // the frame's, logical px
    float scroll = 0;
    std::size_t count = 0;
    VipRowSource rows;
};

// Height of the rows' view inside a frame of height h.
float view_height(float frame_height);
ku::tree::Element vip_root(const VipBody& body);
// The person mark drawn over the title bar's add button.
std::span<const ku::widgets::title_button::IconRect> add_person_mark();

struct VipRowWidget final : chrome::dock_panel::SnapshotRow<VipRow> {
    void paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};

}  // namespace vandel::app::vip
