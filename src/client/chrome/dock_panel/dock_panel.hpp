#pragma once
// The frame every side panel of the dock is wrapped in (title strip with an optional count, collapse and
// close buttons, an optional extra title button and header, the body, and a bottom resize grip keyed
// "grip"), the rule that keeps one panel root in step with its memo key, and the small widgets the panels
// share: a scrolling row list, the grip's highlight and a plain grouping box.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/dock_model/dock.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/title_button.hpp"

namespace vandel::chrome::dock_panel {

namespace ku = kemu::ui;

// Body offset inside the frame: 2 px from the left, 22 px from the top.
inline constexpr float body_left = 2, body_top = 22;

struct DockPanel {
    std::vector<ku::tree::Element> children;
    std::optional<ku::tree::Element> body;
    std::optional<ku::widgets::title_button::TitleButton> title_button;
    // A picture before the title, placed by its own layout; the title then starts `icon_inset` from the left.
    std::optional<ku::tree::Element> icon;
    float icon_inset = 6;
    std::optional<ku::tree::Element> header;
    float header_width = 0;
    ku::strings::Text title = ku::strings::Text::literal("");
    ku::Msg on_collapse;
    ku::Msg on_close;
    dock_model::DockKind kind;
    std::function<std::string(ku::AppRef)> count;
    std::uint8_t count_tone = 255;  // 255: no count
    std::string_view key;
    kemu::graphics::Rect frame;
    bool collapsed = false;
    bool grip = false;
    bool no_collapse = false;
    bool keep_case = false;
    bool tracker_style = false;
    // True while this panel's grip is active (being dragged, or under the pointer); read every frame.
    std::function<bool(ku::AppRef)> grip_active;

    // The column takes the frame's remaining height and becomes the body.
    DockPanel body_of(ku::widgets::flex::Column column) &&;
    DockPanel with_count(std::function<std::string(ku::AppRef)> f, std::uint8_t tone) &&;
    ku::tree::Element element() &&;
};

// Highlights the bottom bar of its rectangle while hovered or while its property holds.
struct ResizeGrip final : ku::tree::Widget {
    ku::bind::Prop<bool> active{false};
    std::string_view kind() const override { return "grip"; }
    std::uint8_t bind(ku::AppRef app) override { return active.eval(app) ? 1 : 0; }
    void paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};

// A plain grouping container.
struct PanelBox final : ku::tree::Widget {
    std::string_view kind() const override { return "box"; }
};

// A row list whose scroll offset lives in its panel's dock item: a wheel turn asks to scroll it, and a
// scrollbar is painted over its right edge.
struct PanelList final : ku::tree::Widget {
    std::uint64_t panel = 0;
    float scroll = 0;
    float content = 0;
    std::string_view kind() const override { return "list"; }
    std::uint8_t hit() const override { return ku::input::PassThrough; }
    bool scrollable() const override { return true; }
    std::optional<ku::Msg> event(const ku::input::WidgetEvent& e) override;
    void paint_over(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};

// Pixels one wheel notch scrolls a panel's list: 22 for the battle list, 30 for the others.
float scroll_step(std::uint64_t panel);

// Every pixel of every rectangle (x, y, w, h) as an opaque white cell; the art spans the largest x + w and
// y + h. Sums wrap at 256 like the bytes they are made of; no cell lies outside the art.
ku::art::PixelArt mask_art(const std::vector<std::array<std::uint8_t, 4>>& rects);

// Opens, rebuilds or closes the root `id` so that it matches `fresh`, and stores `fresh` in `stored`.
// `build` makes the root's element from the key. True when the root was opened, rebuilt or closed.
template <typename Key, typename Build>
bool sync_root(ku::tree::Ui& ui, ku::AppRef app, std::string_view id, const std::optional<Key>& fresh,
               std::optional<Key>& stored, Build&& build, ku::input::Instant now);

}  // namespace vandel::chrome::dock_panel

#include "client/chrome/dock_panel/sync_root.inl"
