/*
 * Works out what an action-bar cell shows and where it is drawn. cell_face turns a cell's binding
 * and key into a label, tooltip, icon or item; hotkey_cell_text wraps a text into a rectangle
 * using the width function its caller passes in; cell_rects splits a bar's geometry into
 * rectangles measured from the strip's corner. None of them keeps state or changes the bar, so
 * they can be called in whatever order the drawing needs.
 */
#include "client/app/hotkeys/cell_face.hpp"

#include <algorithm>
#include <cmath>

#include "base/overloaded.hpp"
#include "base/text.hpp"
#include "client/app/hotkeys/hotkey_bar.hpp"
#include "client/spell_model/table.hpp"
#include "ui/scale.hpp"

namespace vandel::app::hotkeys {

namespace {

// The first `n` characters of a UTF-8 text.
std::string_view first_chars(std::string_view text, std::size_t n) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!starts_character(text[i])) continue;
        // The count is compared before it grows, so the cut falls where character n + 1 starts:
        // with n = 10 the eleventh start byte finds chars at 10. A shorter text comes back whole.
        if (chars++ == n) return text.substr(0, i);
    }
    return text;
}

// Bytes taken by the character at `at`. The result is at least 1, even on a stray continuation
// byte, so a loop stepping by it moves on.
std::size_t char_length(std::string_view text, std::size_t at) {
    std::size_t n = 1;
    while (at + n < text.size() && !starts_character(text[at + n])) ++n;
    return n;
}

// Only A to Z are folded; bytes outside ASCII have to match exactly.
bool same_words(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Per battle action (Next, Prev, Stop): the cell's label and its tooltip.
constexpr std::pair<std::string_view, std::string_view> kBattleTexts[] = {
    {"Next monster", "Next target"}, {"Prev monster", "Previous target"}, {"Stop attack", "Stop attack"}};

}  // namespace

std::string abbreviated_key(const hotkey_model::KeyCombo& combo) {
    std::string label = hotkey_model::combo_label(combo);
    for (const auto& [from, to] : {std::pair{"Shift+", "S+"}, std::pair{"Ctrl+", "C+"}, std::pair{"Alt+", "A+"}}) {
        if (const auto at = label.find(from); at != std::string::npos) label.replace(at, std::string_view(from).size(), to);
    }
    return label;
}

CellFace cell_face(const actionbar::ActionBarConfig& bar, std::size_t cell, bool item_counts) {
    CellFace face;
    if (cell >= actionbar::kCells) return face;
    const auto key = bar.key_of(cell);
    if (key) face.key_label = abbreviated_key(*key);
    const auto& binding = bar.cells[cell];
    // Kept when nothing is bound, so a keyed but empty cell still names its key in the tooltip.
    std::string name = "Empty slot";
    if (binding) {
        std::visit(kemu::base::Overloaded{
                       [&](const actionbar::ItemSlot& item) {
                           name = actionbar::item_label(item.id, item.count);
                           face.has_item = true;
                           face.item_id = item.id;
                           face.item_count = item.count;
                           face.show_count = item_counts;
                       },
                       [&](const actionbar::SpellSlot& spell) {
                           face.label = spell.name;
                           name = spell.words;
                           const auto table = spell_model::table();
                           const auto row = std::ranges::find_if(table, [&](const auto& s) { return same_words(s.words, spell.words); });
                           // The icon is the row's index in the spell table, so it depends on the
                           // table's order; words not found there leave it unset.
                           if (row != table.end()) face.icon = static_cast<std::size_t>(row - table.begin());
                       },
                       [&](const actionbar::TextSlot& text) {
                           face.label = text.text;
                           name = text.text;
                           // Tone 1 marks a text that firing sends, tone 2 one that it only puts
                           // into the chat input.
                           face.label_tone = text.send ? 1 : 2;
                       },
                       [&](const actionbar::BattleSlot& battle) {
                           const auto& [label, tooltip] = kBattleTexts[static_cast<std::size_t>(battle.action)];
                           face.label = std::string(label);
                           name = std::string(tooltip);
                       },
                   },
                   binding->slot);
    }
    face.tooltip = key ? name + " (" + hotkey_model::combo_label(*key) + ")" : name;
    return face;
}

std::vector<CellLine> hotkey_cell_text(std::string_view text, const kemu::graphics::Rect& rect,
                                       const std::function<float(std::string_view)>& measure) {
    // 1. At most 10 characters of the trimmed text, in words.
    const std::string_view kept = first_chars(kemu::base::trim(text), 10);
    const float limit = std::max(rect.w - 2, 0.0f);
    std::vector<std::string> lines;
    std::string line;
    const auto fits = [&](const std::string& s) { return measure(s) <= limit; };
    const auto close = [&] {
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
    };
    // 2. Greedy lines; a word too wide alone is broken between characters.
    std::size_t at = 0;
    while (at < kept.size()) {
        if (kept[at] == ' ' || kept[at] == '\t') {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < kept.size() && kept[end] != ' ' && kept[end] != '\t') ++end;
        const std::string word(kept.substr(at, end - at));
        at = end;
        if (line.empty() ? fits(word) : fits(line + " " + word)) {
            line += line.empty() ? word : " " + word;
            continue;
        }
        close();
        if (fits(word)) {
            line = word;
            continue;
        }
        for (std::size_t i = 0; i < word.size();) {
            const std::size_t n = char_length(word, i);
            const std::string next = line + word.substr(i, n);
            // An empty line takes the character whatever its width, so even a cell narrower than
            // one character gets through the word. The tail stays open, and the next word may join
            // it.
            if (!line.empty() && !fits(next)) close();
            line += word.substr(i, n);
            i += n;
        }
    }
    close();
    // 3. Two lines at most, centred.
    std::vector<CellLine> out;
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i) {
        // In a cell at x 100, 36 wide, a 21 px line starts at 100 + floor(7.5) = 107. A 40 px line
        // would start at 98 and is held at 101.
        const float x = std::max(rect.x + std::floor((rect.w - measure(lines[i])) / 2), rect.x + 1);
        out.push_back(CellLine{lines[i], x, rect.y + (i == 0 ? 12.0f : 22.0f)});
    }
    return out;
}

// Rounded up to whole pixels: text of 10.2 px counts as 11 and gives 2. Text below 9 px gives 0,
// so cells do not shrink under 36.
float key_label_growth() { return std::max(0.0f, std::ceil(kemu::ui::scale::TextSize{9}.px()) - 9.0f); }

float cell_side() { return 36.0f + key_label_growth(); }

std::vector<kemu::graphics::Rect> cell_rects(const BarGeom& geom) {
    std::vector<kemu::graphics::Rect> cells;
    if (geom.bar < 3) {
        // With cells 480 wide and 36 high the side is 36; at 360 wide it is 30, while the height
        // stays 36.
        const float side = std::min(geom.cells.w / 12, geom.cells.h);
        const float x0 = std::floor(geom.cells.x - geom.strip.x);
        for (int i = 0; i < 12; ++i) cells.push_back({x0 + static_cast<float>(i) * side, geom.cells.y - geom.strip.y, side, geom.cells.h});
        return cells;
    }
    // A side bar is 4 px thicker than its cells.
    const float side = geom.strip.w - 4;
    // A strip 40 wide and 400 high has side 36 and fits floor(368 / 36) = 10 cells, the first at
    // floor((400 - 18 - 360) / 2) = 11. A strip of 4 px or less gets none, and a fit that is not
    // finite is replaced before the cast to int, which would be undefined for it.
    const float fit = side > 0 ? std::floor((geom.strip.h - 32) / side) : 0.0f;
    const int n = static_cast<int>(std::clamp(std::isfinite(fit) ? fit : 0.0f, 0.0f, 12.0f));
    const float top = std::floor((geom.strip.h - 18 - side * static_cast<float>(n)) / 2);
    for (int i = 0; i < n; ++i) cells.push_back({2, top + side * static_cast<float>(i), side, side});
    return cells;
}

}  // namespace vandel::app::hotkeys
