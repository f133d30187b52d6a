/*
 * Turns inventory and combat-mode values into what the equipment panel shows, and screen points
 * back into slot numbers. The two widgets hold bound properties: bind evaluates them and reports
 * whether a repaint or a new layout is due, and paint, tooltip and state then work from the stored
 * value, with a fallback until there is one. A press on a combat button changes nothing here. It
 * leaves as a message with the button's index, and the lit look follows when the bound mode
 * changes.
 */
#include "client/app/panels/equipment_panel.hpp"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "client/app/panels/condition_strip.hpp"
#include "client/chrome/art_file.hpp"
#include "client/chrome/dock_panel/panel_msg.hpp"
#include "ui/paint.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/widgets/picture.hpp"

namespace vandel::app::panels {

namespace {

// These offsets count from the panel frame's corner, while slot_left in the header counts from the
// body's.
constexpr float grid_left = 8, grid_top = 22, art_frame = 20;
// The order is that of combat_names, as it is for the letters below; the shared index is the only
// link between them.
constexpr std::array<std::string_view, 5> art_files{"fightoffensive.png", "fightbalanced.png", "fightdefensive.png",
                                                     "chasemode.png", "safefight.png"};
constexpr std::array<std::string_view, 5> letters{"Ft", "Bl", "Df", "Fl", "Pv"};
// Theme entries: the lit and normal fills and texts of a letter button, the stat cells' label and value.
constexpr std::size_t lit_fill = 54, plain_fill = 88, lit_text = 74, plain_text = 72;
constexpr std::size_t stat_label = 90, stat_value = 89;

}  // namespace

// With the frame at (100, 200) the grid starts at (108, 222). The point (150, 230) falls into x
// 144 to 178 and y 222 to 256, the head cell, and gives 1. Cells cannot overlap, as the pitch of
// 36 exceeds the side of 34.
std::optional<std::uint8_t> slot_at(const Rect& frame, float x, float y) {
    const float ox = frame.x + grid_left, oy = frame.y + grid_top;
    for (const SlotCell& cell : slot_grid) {
        if (within(x, ox + slot_pitch * cell.column, slot_side) && within(y, oy + slot_pitch * cell.row, slot_side)) {
            return cell.slot;
        }
    }
    return std::nullopt;
}

// A lit torch, id 2921 with count 1, gives 0x100010B69. Each part is widened to 64 bits first,
// since a shift by 32 needs a type wider than 32 bits.
std::uint64_t slot_reference(std::uint16_t id, std::uint8_t count, bool torch) {
    return std::uint64_t{id} | (std::uint64_t{count} << 16) | (std::uint64_t{torch ? 1u : 0u} << 32);
}

// The 20 px are the margins of 6 and 10 and the gap of 4. A width of 177 gives 78.5, floored to 78
// so that the edges stay on whole pixels.
float store_button_width(float frame_width) { return std::floor((frame_width - 20) / 2); }

// Fight modes count from 1 and buttons from 0, so mode 2 lights button 1 and a mode outside 1 to 3
// lights none of the three.
bool combat_active(std::size_t index, std::uint8_t fight, std::uint8_t chase, std::uint8_t secure) {
    switch (index) {
        case 0:
        case 1:
        case 2: return fight == index + 1;
        case 3: return chase == 1;
        case 4: return secure != 1;
        default: return false;
    }
}

LetterFace letter_face(std::size_t index, bool active) {
    return LetterFace{index < letters.size() ? letters[index] : std::string_view{}, active ? lit_fill : plain_fill,
                      active ? lit_text : plain_text};
}

// The lit state matters for index 4 alone. The min keeps a larger index at 166, the chase text.
ku::strings::Text combat_tooltip(std::size_t index, bool active) {
    if (index == 4) return ku::strings::Text(static_cast<ku::strings::Str>(active ? 168 : 167));
    return ku::strings::Text(static_cast<ku::strings::Str>(163 + std::min<std::size_t>(index, 3)));
}

// The files are read on the first call and the result is kept, so a file that failed to load stays
// absent until the next start and its button keeps the letters.
const CombatArt& combat_art() {
    static const CombatArt art = [] {
        CombatArt out;
        for (std::size_t i = 0; i < art_files.size(); ++i) {
            out[i] = chrome::load_art_file(fmt::format("combatmodes/{}", art_files[i]));
        }
        return out;
    }();
    return art;
}

std::uint8_t CombatButton::bind(ku::AppRef app) { return active.eval(app) ? ku::bind::REPAINT : ku::bind::UNCHANGED; }

void CombatButton::paint(ku::paint::PaintCx& cx, const Rect& r) {
    const bool lit = active.value_or(0) == 1;
    if (art) {
        // The strip's normal frame at x 0, the lit one at x 20, clipped to the button.
        ku::art::PixelArt frame;
        // A button smaller than the art cuts the frame off rather than scaling it, since the
        // target below has the frame's own size.
        frame.width = static_cast<std::uint32_t>(std::min(art_frame, r.w));
        frame.height = std::min<std::uint32_t>(art->height, static_cast<std::uint32_t>(std::max(0.0f, r.h)));
        const std::uint32_t from = lit ? 20 : 0;
        for (const auto& p : art->pixels) {
            if (p.x >= from && p.x < from + frame.width && p.y < frame.height) {
                auto q = p;
                // Lit pixels move back to the frame's origin: x 25 in the strip becomes x 5.
                q.x = static_cast<std::uint8_t>(p.x - from);
                frame.pixels.push_back(q);
            }
        }
        cx.art(frame, {r.x, r.y, static_cast<float>(frame.width), static_cast<float>(frame.height)});
        return;
    }
    const LetterFace face = letter_face(index, lit);
    cx.fill(r, cx.theme[face.fill_token]);
    cx.text_str(face.letters, ku::scale::TextSize{9}, false, cx.theme[face.text_token], r.x + 3, r.y + 4);
}

std::uint8_t CombatButton::hit() const { return ku::input::Solid; }

std::optional<ku::Msg> CombatButton::event(const ku::input::WidgetEvent& e) {
    using chrome::dock_panel::PanelMsg;
    return ku::widgets::picture::left_click(ku::Msg(ui_bridge::UiMsg{PanelMsg{PanelMsg::Kind::PressCombatButton, index}}), e);
}

std::optional<std::string> CombatButton::tooltip(const Rect&, const ku::layout::MeasureCx&) const {
    return std::string(combat_tooltip(index, active.value_or(0) == 1).resolve().view());
}

// Reports the two letters even when art is painted.
ku::tree::WidgetState CombatButton::state() const {
    ku::tree::WidgetState s;
    s.text = std::string(letters[std::min<std::size_t>(index, 4)]);
    s.checked = active.value_or(0) == 1;
    return s;
}

// A new value may be wider than the last.
std::uint8_t StatCell::bind(ku::AppRef app) { return value.eval(app) ? ku::bind::RELAYOUT : ku::bind::UNCHANGED; }

namespace {
// The value's line under the caption's: 12 px down at 100 %, further as the caption's text grows.
float stat_value_top() { return std::max(12.0f, std::ceil(ku::scale::TextSize{9}.px()) + 1); }
}  // namespace

// Uses the same text sizes as paint, and the two must change together. With a 9 px caption and a
// 10 px value the height is 12 + 10 + 2 = 24, the least height the body sets. Without metrics the
// size is zero.
std::pair<float, float> StatCell::measure(const ku::layout::MeasureCx& mcx) const {
    if (!mcx.metrics) return {0, 0};
    const float caption = mcx.metrics->measure(label.resolve().view(), ku::scale::TextSize{9}.px());
    const float shown = mcx.metrics->measure(value.value_or(std::string{}), ku::scale::TextSize{10}.px());
    return {std::ceil(std::max(caption, shown)) + 2, stat_value_top() + std::ceil(ku::scale::TextSize{10}.px()) + 2};
}

void StatCell::paint(ku::paint::PaintCx& cx, const Rect& r) {
    const auto centred = [&](std::string_view text, std::int8_t size) {
        // Rounded down to whole pixels: a 21 px text in a 34 px cell starts 6 px in.
        const float w = cx.metrics.measure(text, ku::scale::TextSize{size}.px());
        return r.x + std::floor((r.w - w) / 2);
    };
    const auto shown = label.resolve();
    cx.text_str(shown.view(), ku::scale::TextSize{9}, false, cx.theme[stat_label], centred(shown.view(), 9), r.y);
    const std::string v = value.value_or(std::string{});
    cx.text_str(v, ku::scale::TextSize{10}, false, cx.theme[stat_value], centred(v, 10), r.y + stat_value_top());
}

ku::tree::WidgetState StatCell::state() const {
    ku::tree::WidgetState s;
    s.text = value.value_or(std::string{});
    return s;
}

}  // namespace vandel::app::panels
