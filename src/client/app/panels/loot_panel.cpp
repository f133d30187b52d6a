/*
 * Turns the game state into what each pouch displays and where it stands. One pouch index serves
 * throughout: it is the position in `categories`, in the server's slots and in the protection
 * list. The hit test walks the rectangles that pouch_rect gives, so the two cannot drift apart.
 */
#include "client/app/panels/loot_panel.hpp"

#include <cmath>

#include <fmt/format.h>

#include "client/app/panels/condition_strip.hpp"
#include "game/game_state.hpp"
#include "ui/paint.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"

namespace vandel::app::panels {

namespace {

constexpr float pouch_side = 34, pouch_pitch = 36, pouch_left = 3, pouch_top = 22;
// Sets a bit above the low 32, so a pouch picture never equals an item reference, which stays
// below 0x20000.
constexpr std::uint64_t pouch_picture = std::uint64_t{2} << 32;

// A protection pair as the server reports it: counted deaths, or protected without a count (the flag).
std::optional<std::string> mark_of(const kemu::game::PouchProtection& pair) {
    if (pair.flag) return "P";
    return pair.deaths > 0 ? std::optional(std::to_string(pair.deaths)) : std::nullopt;
}

}  // namespace

bool available(const kemu::game::GameState& game) { return game.player_id != 0 && game.quick_loot.has_value(); }

std::optional<std::string> pouch_mark(const kemu::game::GameState& game, std::uint8_t index) {
    if (index >= categories.size()) return std::nullopt;
    return mark_of(game.pouch_protection_slots[index]);
}

std::string title_count(const kemu::game::GameState& game) {
    if (game.player_id == 0) return {};
    for (std::uint8_t i = 0; i < categories.size(); ++i) {
        if (pouch_mark(game, i)) return {};
    }
    // No general report is the state without information.
    if (!game.pouch_protection) return {};
    const auto& general = *game.pouch_protection;
    if (general.flag) return "Protected";
    if (general.deaths == 0) return {};
    return general.deaths == 1 ? "Protected: 1 death" : fmt::format("Protected: {} deaths", general.deaths);
}

Rect pouch_rect(const Rect& frame, std::uint8_t index) {
    return {frame.x + pouch_left + pouch_pitch * index, frame.y + pouch_top, pouch_side, pouch_side};
}

std::uint8_t pouch_at(const Rect& frame, float x, float y) {
    // Pouches are 34 wide at a pitch of 36: with the frame at x 100, pouch 2 spans 175 to 209 and
    // pouch 3 starts at 211, so 210 hits neither.
    for (std::uint8_t i = 0; i < categories.size(); ++i) {
        const Rect r = pouch_rect(frame, i);
        if (within(x, r.x, r.w) && within(y, r.y, r.h)) return i;
    }
    return no_category;
}

std::uint64_t pouch_reference(const kemu::game::GameState* game, std::uint8_t index) {
    if (game && available(*game)) {
        // An assigned 0 counts as unassigned. The index is not checked here, so `no_category` must
        // be turned away first.
        if (const auto assigned = game->quick_loot->slots[index]; assigned && *assigned != 0) {
            return 0x10000u | *assigned;
        }
    }
    const auto fallback = categories[index].fallback_item;
    // Index 2 falls back to item 2870, giving 0x10B36; index 1 has no item and gives 0x200010001.
    return fallback != 0 ? (0x10000u | fallback) : (pouch_picture | 0x10000u | index);
}

std::string pouch_tooltip(const kemu::game::GameState& game, std::uint8_t index,
                          std::optional<std::string_view> (*name)(std::uint16_t)) {
    if (!available(game)) return "Quick loot is unavailable on this server";
    const auto category = categories[index].name;
    if (const auto assigned = game.quick_loot->slots[index]; assigned && *assigned != 0) {
        // An item without a known name falls through to the plain pouch text.
        if (const auto item = name(*assigned)) return fmt::format("{} loot\n{}\nRight-click to open", category, *item);
    }
    return fmt::format("{} Pouch\nRight-click to open", category);
}

void HelpMark::paint(kemu::ui::paint::PaintCx& cx, const Rect& r) {
    const float px = kemu::ui::scale::TextSize{10}.px();
    const float w = cx.metrics.measure(mark, px);
    const float h = cx.metrics.line_height(px);
    cx.text_str(mark, kemu::ui::scale::TextSize{10}, false, {140, 140, 144, 255}, r.x + std::floor((r.w - w) / 2),
                r.y + std::floor((r.h - h) / 2));
}

namespace {
// Each thread has its own copy, so a view set on one thread is not seen on another.
thread_local LootView current_view;
}
LootView loot_view() { return current_view; }
void set_loot_view(LootView view) { current_view = view; }

}  // namespace vandel::app::panels
