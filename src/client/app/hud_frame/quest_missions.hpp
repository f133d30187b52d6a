#pragma once
// The quest tracker's body: the tracked missions, each its title over its wrapped description, separated by
// a rule. It only paints; the pointer passes through to the panel.

#include <vector>

#include "client/app/hud_frame/tracker_keys.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::hud_frame {

struct Missions final : kemu::ui::tree::Widget {
    std::vector<TrackedMission> missions;
    std::vector<float> tops;

    std::string_view kind() const override { return "text"; }
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    std::uint8_t hit() const override;
};

// The wrap width of the descriptions for a panel frame this wide.
float description_wrap_width(float frame_width);

}  // namespace vandel::app::hud_frame
