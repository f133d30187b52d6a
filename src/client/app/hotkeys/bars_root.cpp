/*
 * Builds the widget tree for the action bars: one strip per bar in the key, holding its cells and
 * a lock button. What the tree bakes in comes from BarsKey, while each cell pulls its CellFace
 * through the hooks in bind and then paints, labels itself and shows its tooltip from that last
 * value. Nothing here changes a binding or a setting: clicks, drops and presses held against the
 * lock leave as ActionBarMsg values, which HotkeysFeature::apply_action_bar_message carries out. A
 * change of geometry or lock state therefore needs a new root, but a change of binding does not.
 */
#include "client/app/hotkeys/bars_root.hpp"

#include <cmath>

#include "client/app/hotkeys/action_bar_msg.hpp"
#include "client/app/hotkeys/cell_face.hpp"
#include "client/spell_icons/spell_icons.hpp"
#include "client/spell_model/table.hpp"
#include "ui/widgets/builder.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/title_button.hpp"

namespace vandel::app::hotkeys {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using kemu::graphics::Rect;
using kemu::ui::layout::Edge;
using kemu::ui::layout::Size;
using Srgb8 = kemu::ui::tokens::Srgb8;

// Theme tokens: strip fill, drop frames, fired overlay, label tones, key label, count and its outline.
constexpr std::size_t kStripFill = 0, kDropFrame = 65, kFrameLight = 5, kFrameDark = 6, kOverlay = 67, kLabel = 88,
                      kSentText = 54, kDraftText = 91, kKeyLabel = 92, kCount = 92, kOutline = 15;
constexpr kemu::ui::scale::TextSize kSmall{9};

// Wraps one ActionBarMsg alternative in the bridge's message type, the form in which widgets hand
// messages to the tree.
ku::Msg bar_msg(auto kind) { return ui_bridge::UiMsg{ActionBarMsg{std::move(kind)}}; }

// The key label's text size: 9 at the text size, smaller where a long label ("C+S+F12") would run past the
// cell's right edge, never smaller than its 9 px at the usual size.
ku::scale::TextSize key_label_size(std::string_view label, float room, const ku::text::TextMetrics& metrics) {
    std::int8_t size = kSmall.size;
    // The next smaller size is tested before it is taken, so the loop stops at the last size that
    // still measures 9 px or more. A label too wide even there is returned at that size and runs
    // past the room.
    while (ku::scale::TextSize{static_cast<std::int8_t>(size - 1)}.px() >= 9.0f &&
           metrics.measure(label, ku::scale::TextSize{size}.px()) > room) {
        --size;
    }
    return {size};
}

// The root element: it only groups the strips and adds no painting of its own.
struct ActionBarsArea final : ku::tree::Widget {
    std::string_view kind() const override { return "actionbars"; }
};

struct ActionStrip final : ku::tree::Widget {
    std::string_view kind() const override { return "toolbar"; }
    void paint(ku::paint::PaintCx& cx, const Rect& r) override { cx.fill(r, cx.theme[kStripFill]); }
};

// A label or key line under the fired overlay fades with the overlay's alpha.
Srgb8 under_overlay(Srgb8 c, float line_top, const Rect& overlay, Srgb8 overlay_colour, float line = kSmall.px()) {
    // The middle of the line decides, so a line is faded whole or not at all. With an overlay 16
    // px high, a 9 px line starting 2 px below its top has its middle at 6.5 and fades; one
    // starting 14 px below has it at 18.5 and keeps its colour.
    const float middle = line_top + line / 2;
    if (overlay.h <= 0 || middle < overlay.y || middle > overlay.y + overlay.h) return c;
    // An overlay alpha of 128 leaves about 0.22 of the text's own alpha; an opaque overlay would
    // leave none.
    const float keep = std::pow(1.0f - overlay_colour.a / 255.0f, 2.2f);
    return c.with_alpha(c.a / 255.0f * keep);
}

struct ActionCell final : ku::tree::Widget {
    std::uint64_t bar = 0, cell = 0;
    ku::bind::Prop<CellFace> face{CellFace{}};
    ku::bind::Prop<bool> held_by_lock{false};
    // The press on this cell has left it and was told that the bars are locked: once a press.
    bool told_locked = false;

    std::string_view kind() const override { return "slot"; }
    // Both props are evaluated here because the other methods read only their last values. The
    // lock value's result is dropped since paint does not use it; only a changed face asks for a
    // repaint.
    std::uint8_t bind(ku::AppRef app) override {
        (void)held_by_lock.eval(app);
        return face.eval(app) ? ku::bind::REPAINT : ku::bind::UNCHANGED;
    }
    // Holds for empty cells too, so an unbound cell still receives clicks and can open its menu.
    std::uint8_t hit() const override { return ku::input::Solid; }
    std::optional<std::string> tooltip(const Rect&, const ku::layout::MeasureCx&) const override {
        const auto* f = face.last();
        if (!f || f->tooltip.empty()) return std::nullopt;
        return f->tooltip;
    }
    // An item reports its item label; anything else reports the face's label, even when paint
    // draws an icon in its place.
    ku::tree::WidgetState state() const override {
        const auto* f = face.last();
        if (!f) return {};
        if (f->has_item) return {actionbar::item_label(f->item_id, f->item_count)};
        return {f->label};
    }
    std::optional<ku::Msg> event(const ku::input::WidgetEvent& e) override {
        // A press carried off a cell whose action the locked bars keep starts no drag (the cell says it cannot
        // be dragged); the player is told why nothing follows the pointer.
        if (const auto* held = std::get_if<ku::input::WidgetEvent::Held>(&e.value)) {
            const auto [x, y] = held->pointer;
            const Rect& r = held->rect;
            const bool inside = r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h;
            // The right and bottom edges count as outside. Being inside re-arms the notice, so a
            // press brought back in and carried out again sends it once more.
            if (inside) {
                told_locked = false;
                return std::nullopt;
            }
            const bool* locked = held_by_lock.last();
            if (told_locked || !locked || !*locked) return std::nullopt;
            told_locked = true;
            return bar_msg(ActionBarMsg::LockedCellDragged{});
        }
        const auto* click = std::get_if<ku::input::WidgetEvent::Click>(&e.value);
        if (!click) return std::nullopt;
        using Kind = kemu::platform::MouseButton::Kind;
        // Sent without looking at the binding; the receiver checks the bar and cell range.
        if (click->button.kind == Kind::Left) return bar_msg(ActionBarMsg::FireSlot{bar, cell});
        if (click->button.kind == Kind::Right) return bar_msg(ActionBarMsg::SlotMenu{bar, cell});
        return std::nullopt;
    }

    void paint(ku::paint::PaintCx& cx, const Rect& r) override {
        const Rect well{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
        const Rect content{r.x + 2, r.y + 2, r.w - 4, r.h - 4};
        const bool hot = cx.interaction.hovered;
        kw::picture::paint_well(cx, well, hot);
        kw::picture::paint_ring(cx, well, false, hot);
        const CellFace* f = face.last();
        if (!f) return;
        if (f->drop_target) {
            cx.inset(well, cx.theme[kDropFrame], cx.theme[kDropFrame], 1);
            cx.inset(content, cx.theme[kFrameLight], cx.theme[kFrameDark], 1);
        }
        // The picture: at the content's corner in a cell of 36 px; in a cell grown with the key label's text, it
        // keeps to the far corner, so that the label covers of it what it covers at the usual size.
        const float side = std::clamp(std::min(content.w, content.h), 0.0f, 32.0f);
        // A 36 px cell has 32 px of content, so the picture fills it with no offset. A 40 px cell
        // has 36 px, and the picture moves 4 px right and down.
        const Rect picture{content.x + content.w - side, content.y + content.h - side, side, side};
        // The fired overlay shrinks upwards from a full icon to nothing within the second.
        const Srgb8 overlay_colour = cx.theme[kOverlay];
        // The top edge stays put and the height follows the time left: fired at 0.5 over a 32 px
        // picture gives 16 px. Rounding can reach zero height shortly before the second ends.
        const Rect overlay{picture.x, picture.y, side, std::round(std::clamp(f->fired, 0.0f, 1.0f) * side)};
        if (f->has_item) {
            // The item id sits in the low 16 bits and the count above them: id 100 with count 5
            // becomes 327780.
            const std::uint64_t ref = std::uint64_t{f->item_id} | std::uint64_t{f->item_count} << 16;
            cx.item(ref, picture);
            if (f->item_count > 1 && f->show_count) {
                const std::string count = std::to_string(f->item_count);
                const kemu::ui::scale::TextSize size{10};
                const float tw = cx.metrics.measure(count, size.px());
                // Right-aligned by its measured width: in a 36 px cell at x 0, a count 12 px wide
                // starts at 35 - 2 - 12 = 21.
                cx.outlined_text(count, size, false, cx.theme[kCount], well.x + well.w - 2 - tw,
                                 well.y + well.h - size.px() - 1, cx.theme[kOutline]);
            }
        } else if (f->icon) {
            const auto& icons = spell_icons::icons(spell_model::table());
            spell_icons::paint_spell_icon(cx, std::span(icons), *f->icon, picture);
        } else if (f->label) {
            const auto measure = [&](std::string_view s) { return cx.metrics.measure(s, kSmall.px()); };
            const auto lines = hotkey_cell_text(*f->label, well, measure);
            const Srgb8 tone = cx.theme[f->label_tone == 1 ? kSentText : f->label_tone == 2 ? kDraftText : kLabel];
            for (const auto& line : lines) {
                // A single line sits 5 px lower than the first of two.
                const float y = line.y + (lines.size() == 1 ? 5.0f : 0.0f);
                cx.text_str(line.text, kSmall, false, under_overlay(tone, y, overlay, overlay_colour), line.x, y);
            }
        }
        if (f->key_label) {
            // The room is one pixel less than the content because the label starts one pixel in.
            const auto size = key_label_size(*f->key_label, content.w - 1, cx.metrics);
            cx.text_str(*f->key_label, size, false,
                        under_overlay(cx.theme[kKeyLabel], content.y, overlay, overlay_colour, size.px()), content.x + 1, content.y);
        }
        if (f->fired > 0) cx.fill(overlay, overlay_colour);
    }
};


// The hooks are copied into the closures, since the element outlives the reference passed in. The
// face, draggable and drop_open hooks must be set, as they are called unchecked; without
// held_by_lock the prop stays false and no lock notice is sent.
ku::tree::Element cell_element(std::uint64_t bar, std::uint64_t cell, const BarsHooks& hooks) {
    ActionCell widget;
    widget.bar = bar;
    widget.cell = cell;
    widget.face = ku::bind::Prop<CellFace>::from([face = hooks.face, bar, cell](ku::AppRef app) { return face(app, bar, cell); });
    if (hooks.held_by_lock) {
        widget.held_by_lock = ku::bind::Prop<bool>::from([held = hooks.held_by_lock, bar, cell](ku::AppRef app) { return held(app, bar, cell); });
    }
    auto e = ku::tree::Element::make(std::move(widget)).keyed(cell);
    auto& dnd = e.common.dnd;
    dnd.source = [draggable = hooks.draggable, bar, cell](ku::AppRef app) -> std::optional<ku::dnd::Payload> {
        // Bars run from 0 to 8; a larger index is refused before the narrowing to eight bits could
        // turn it into another bar.
        if (bar > 8 || !draggable(app, bar, cell)) return std::nullopt;
        return ku::dnd::Payload{ku::dnd::Payload::BarCell{static_cast<std::uint8_t>(bar), static_cast<std::uint8_t>(cell)}};
    };
    // Takes the two payload kinds that the DropOnCell handler acts on; the drop_open hook is asked
    // only for those.
    dnd.accept = [open = hooks.drop_open](ku::AppRef app, const ku::dnd::Payload& p) {
        const bool kind = std::holds_alternative<ku::dnd::Payload::BarCell>(p.value) ||
                          std::holds_alternative<ku::dnd::Payload::Spell>(p.value);
        return kind && open(app);
    };
    dnd.on_drop = [bar, cell](ku::dnd::Payload p) { return bar_msg(ActionBarMsg::DropOnCell{std::move(p), bar, cell}); };
    // The handler clears the source cell on this message unless the bars are locked, so dragging
    // an action off the bars removes it.
    dnd.on_drop_elsewhere = [](ku::dnd::Payload p) { return bar_msg(ActionBarMsg::DropOffBars{std::move(p)}); };
    return e;
}

}  // namespace

kemu::ui::tree::RootSpec actionbars_root(const BarsKey& key, BarsHooks hooks) {
    using kw::title_button::TitleButton;
    using kw::title_button::TitleGlyph;
    auto root = ku::tree::Element::make(ActionBarsArea{}).named("actionbars");
    // Strips are keyed by bar number, not by position in the list, so hiding one bar leaves the
    // widget paths of the others unchanged.
    for (const BarGeom& geom : key.bars) {
        // 1. The strip; 2.-3. its cells; 4. its lock button, every one flipping the same setting.
        auto strip = kw::placed(ku::tree::Element::make(ActionStrip{}).keyed(geom.bar), geom.strip);
        // The rectangles must come in cell order, because the running index becomes the cell
        // number in every message.
        for (std::size_t i = 0; const Rect& r : cell_rects(geom)) {
            strip.common.children.push_back(kw::placed(cell_element(geom.bar, i++, hooks), r));
        }
        // Children are placed relative to their strip: a lock at x 460 on a strip at x 100 goes to
        // 360.
        const Rect lock{geom.lock.x - geom.strip.x, geom.lock.y - geom.strip.y, geom.lock.w, geom.lock.h};
        ku::tree::Element button = TitleButton::make("lock", key.locked ? TitleGlyph::Locked : TitleGlyph::Unlocked,
                                                     ku::strings::Text::literal(key.locked ? "Unlock action bar" : "Lock action bar"))
                                       .on_click(bar_msg(ActionBarMsg::ToggleBarLock{}));
        strip.common.children.push_back(kw::placed(std::move(button), lock));
        root.common.children.push_back(std::move(strip));
    }
    // The root spans the whole window in unscaled units, so strip rectangles serve directly as
    // window positions. It has no close message; sync_action_bars_root closes it when there is no
    // key.
    return ku::tree::RootSpec{.element = std::move(root),
                              .backdrop = std::nullopt,
                              .kind = ku::tree::RootKind::bar(),
                              .on_close = std::nullopt,
                              .enter_target = std::nullopt,
                              .owner = "hud",
                              .placement = ku::layout::RootPlacement::at({0, 0, key.width, key.height})};
}

}  // namespace vandel::app::hotkeys
