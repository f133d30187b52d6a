#pragma once
// The dock's UI root "hud/dock": a drop zone over every column, a grip over every panel's title strip, the
// outline of where a dragged panel would land, and the two column buttons beside the game view. It is built
// from its key alone and rebuilt only when the key changes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "client/dock_model/dock_key.hpp"
#include "ui/bind.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::dock_model {

// The whole root; `preview` (logical units) and `dragging` are read every frame.
kemu::ui::tree::Element dock_root(const DockKey& key,
                                  std::function<std::optional<kemu::graphics::Rect>(kemu::ui::AppRef)> preview,
                                  std::function<bool(kemu::ui::AppRef)> dragging);

// The white column-button triangle, 4 x 7: pointing left, or right (its mirror).
kemu::ui::art::PixelArt column_arrow(bool pointing_left);

// Paints the preview outline over the columns.
struct DockArea final : kemu::ui::tree::Widget {
    kemu::ui::bind::Prop<std::optional<kemu::graphics::Rect>> preview{std::nullopt};
    std::string_view kind() const override { return "dock"; }
    std::uint8_t bind(kemu::ui::AppRef app) override { return preview.eval(app) ? 1 : 0; }
    void paint_over(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};
struct DockLayer final : kemu::ui::tree::Widget {
    std::string_view kind() const override { return "group"; }
};
// A drop target only while a dock drag runs, so that it never hides the panels under it from a click.
struct DockColumn final : kemu::ui::tree::Widget {
    kemu::ui::bind::Prop<bool> dragging{false};
    std::string_view kind() const override { return "dropzone"; }
    std::uint8_t bind(kemu::ui::AppRef app) override { return dragging.eval(app) ? 1 : 0; }
    std::uint8_t hit() const override {
        return dragging.value_or(false) ? kemu::ui::input::PassThrough : kemu::ui::input::Transparent;
    }
};
// Over a panel's title strip: dragging it carries the panel, a left click ends a running dock drag.
struct DockGrip final : kemu::ui::tree::Widget {
    std::uint64_t panel = 0;
    std::string_view kind() const override { return "grip"; }
    std::uint8_t hit() const override { return kemu::ui::input::Solid; }
    std::uint8_t cursor() const override { return kemu::ui::input::Grab; }
    std::optional<kemu::ui::Msg> press(const kemu::graphics::Rect&, const kemu::ui::layout::MeasureCx&,
                                       std::pair<float, float>) override;
    std::optional<kemu::ui::Msg> event(const kemu::ui::input::WidgetEvent& e) override;
};

}  // namespace vandel::dock_model
