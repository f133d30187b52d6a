/*
 * Holds the loot help text and turns it into rows for the window. `prose_rows` splits the text at
 * its newlines and wraps each paragraph with the caller's measure, and `window_height` takes the
 * number of rows that gives, so the rows must be made first.
 */
#include "client/app/dialogs/loot_help/loot_help.hpp"

#include "ui/widgets/text_area.hpp"

namespace vandel::app::dialogs::loot_help {

// Each newline ends a paragraph. The last one has none, since a newline at the end would add an
// empty paragraph.
const std::string_view prose =
    "\u2022 There is one pouch per slot: runes, potions, creature products, gold, and loot for everything else.\n"
    "\u2022 Right-click an item in an open monster corpse to loot it into its pouch; food is eaten instead.\n"
    "\u2022 Click a slot to open or close its pouch; the pouch window stays open while you walk.\n"
    "\u2022 When a pouch is full the item goes to your main backpack, and when that is full too it stays in the "
    "corpse. Bags always go to the main backpack.\n"
    "\u2022 A pouch weighs nothing, but what it holds counts toward your capacity.\n"
    "\u2022 Pouches hold 12 items (runes, potions, creature products) or 20 (gold, loot); the store sells more room "
    "for runes, potions and gold.\n"
    "\u2022 On death each item in an unprotected pouch has a 25% chance to drop into your corpse; blessings and the "
    "protective amulet do not cover pouches.\n"
    "\u2022 A store protection keeps one pouch whole for 1 death, 5 deaths or for good. A protected pouch shows a "
    "small mark in the top-right corner of its slot: the deaths it is still protected for, or \"P\" when the "
    "protection never runs out. The LOOT title shows the same.\n"
    "\u2022 Items marked \"Skip when quick looting\" in the cyclopedia are never looted.";

std::vector<std::string> prose_rows(const std::function<float(std::string_view)>& measure) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    for (;;) {
        const auto end = prose.find('\n', start);
        // With a newline at 5 and `start` 0 this takes characters 0 to 4, and the next paragraph
        // starts at 6.
        const auto paragraph = prose.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Each pair is a range within the paragraph, from `a` up to but not including `b`.
        for (const auto& [a, b] : kemu::ui::widgets::text_area::wrap_rows(paragraph, measure, wrap_width)) {
            rows.emplace_back(paragraph.substr(a, b - a));
        }
        // Tested after the wrapping, so that the last paragraph is kept.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return rows;
}

// For example, 20 rows give 20 * 16 + 96 = 416 px.
float window_height(std::size_t rows) { return row_pitch * static_cast<float>(rows) + 96; }

}  // namespace vandel::app::dialogs::loot_help
