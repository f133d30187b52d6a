/*
 * Turns the server's spell records into what the archive page shows. Part of it paints a spell's
 * mark, either its icon from the built-in table or a small glyph kept as rows of text. The rest
 * makes texts and line lists without any positions: combat_stats and teacher_lines return lines in
 * reading order, and the page lays them out. Detail may not have arrived yet, so the values that
 * depend on it fall back to a dash.
 */
#include "client/app/cyclopedia/spells/archive_parts.hpp"

#include <cmath>
#include <span>

#include "client/spell_icons/spell_icons.hpp"
#include "client/spell_model/table.hpp"
#include "ui/paint.hpp"
#include "ui/string_names.hpp"

namespace vandel::app::cyclopedia::spells {

namespace {

using kemu::ui::strings::Str;
namespace str = kemu::ui::strings::str;
using kemu::ui::strings::Text;
using kemu::ui::widgets::label::Tone;

// Each string must hold exactly 11 characters: paint indexes every row up to glyph_side and does
// not look for the string's end.
constexpr std::array<const char*, 11> attack_art{
    "..........#", ".........##", "........##.", ".......##..", "......##...", ".#...##....",
    "..#.##.....", "...##......", "..#.#......", ".#...#.....", "#..........",
};
constexpr std::array<const char*, 11> healing_art{
    ".....#.....", ".#...#...#.", "..#.....#..", "....###....", "...#####...", "##.#####.##",
    "...#####...", "....###....", "..#.....#..", ".#...#...#.", ".....#.....",
};
constexpr std::array<const char*, 11> support_art{
    "..#######..", ".#########.", "##..###..##", "#....#....#", ".....#.....", ".....#.....",
    ".....#.....", ".....#.....", ".....#.....", ".....#.....", ".....#.....",
};
constexpr int glyph_side = 11;

std::string dash_or(const std::optional<std::string>& value) { return value.value_or("-"); }

}  // namespace

// The pointer refers to a constant of static storage, so it stays valid; null makes paint draw
// nothing.
const std::array<const char*, 11>* group_art(std::uint8_t group) {
    switch (group) {
        case 1: return &attack_art;
        case 2: return &healing_art;
        case 3: return &support_art;
        default: return nullptr;
    }
}

// Only the selection follows the application. The index and the group are set when the element is
// built, so changing them takes a new element.
std::uint8_t GroupGlyph::bind(kemu::ui::AppRef app) {
    return selected.eval(app) ? kemu::ui::bind::REPAINT : kemu::ui::bind::UNCHANGED;
}

void GroupGlyph::paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) {
    // The icon wins over the group glyph and ignores the selection. The index is not checked here,
    // so it has to be a row of the built-in table, as local_spell_index returns it.
    if (index) {
        const auto& icons = spell_icons::icons(spell_model::table());
        spell_icons::paint_spell_icon(cx, std::span(icons), *index, r);
        return;
    }
    const auto* art = group_art(group);
    if (!art) return;
    const Tone tone = selected.value_or(false) ? Tone::Black : group == 1 ? Tone::Red : group == 2 ? Tone::Green : Tone::Blue;
    const auto colour = kemu::ui::widgets::label::tone_colour(cx.theme, tone);
    // The floor keeps the glyph on whole pixels relative to the box: in a box 12 wide, (12 - 11) /
    // 2 = 0.5 becomes 0.
    const float left = r.x + std::floor((r.w - glyph_side) / 2), top = r.y + std::floor((r.h - glyph_side) / 2);
    // One fill per run of '#' in each row.
    for (int row = 0; row < glyph_side; ++row) {
        const char* line = (*art)[static_cast<std::size_t>(row)];
        for (int col = 0; col < glyph_side;) {
            if (line[col] != '#') {
                ++col;
                continue;
            }
            const int start = col;
            while (col < glyph_side && line[col] == '#') ++col;
            // The row "##..###..##" takes three fills: column 0 with width 2, column 4 with width
            // 3 and column 9 with width 2.
            cx.fill({left + static_cast<float>(start), top + static_cast<float>(row), static_cast<float>(col - start), 1}, colour);
        }
    }
}

// 1990 ms gives "1.9s", and 50 ms gives "0.0s".
std::string cooldown_text(std::uint32_t ms) {
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + "s";
    // One fractional digit, cut rather than rounded up past the whole second.
    return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + "s";
}

std::string spell_vocations_text(std::uint8_t mask) {
    std::string out;
    for (unsigned bit = 0; bit < 4; ++bit) {
        // Either bit of the pair names the vocation, and both together name it once: 0x11 gives
        // one name, 0x21 gives two. An empty mask gives an empty text.
        if ((mask & (1u << bit | 1u << (bit + 4))) == 0) continue;
        if (!out.empty()) out += ", ";
        // The names are taken by number, 663 to 666 in bit order, so these four strings must stay
        // consecutive.
        out += kemu::ui::strings::en(static_cast<Str>(663 + bit));
    }
    return out;
}

std::vector<StatLine> combat_stats(const kemu::game::cyclopedia::SpellRow& row, const kemu::game::cyclopedia::SpellDetail* detail) {
    const bool rune_spell = row.kind == "rune";
    // Points into the caller's detail and is null both without detail and for a detail without a
    // rune.
    const auto* rune = detail && detail->rune ? &*detail->rune : nullptr;
    std::vector<StatLine> out;
    out.push_back({Text(str::spell_mana), std::to_string(row.mana)});
    out.push_back({Text(str::cooldown), detail && detail->cooldown_ms ? cooldown_text(*detail->cooldown_ms) : "-"});
    out.push_back({Text(str::spell_magic_level), std::to_string(row.magic_level)});
    // The row's kind, not the detail, decides whether the two rune lines appear. The count is
    // therefore 6 or 8 from the start, and the lines keep their places when the detail fills in
    // the dashes.
    if (rune_spell) out.push_back({Text(str::use_magic_level), rune ? std::to_string(rune->maglv) : "-"});
    const Tone group_tone = row.group == "Healing" ? Tone::Green : row.group == "Attack" ? Tone::Red : Tone::Blue;
    out.push_back({Text(str::spell_group), row.group, group_tone});
    out.push_back({Text(str::range), dash_or(detail && detail->range ? std::optional(std::to_string(*detail->range)) : std::nullopt)});
    if (rune_spell) out.push_back({Text(str::charges), rune ? std::to_string(rune->charges) : "-"});
    out.push_back({Text(str::premium), std::string(kemu::ui::strings::en(row.premium ? str::yes : str::no))});
    return out;
}

std::vector<TeacherLine> teacher_lines(const std::vector<kemu::game::cyclopedia::Teacher>& teachers) {
    std::vector<TeacherLine> out;
    for (const auto& t : teachers) {
        out.push_back({t.npc + " (" + t.town + ") \u2014 " + std::to_string(t.price) + " gp", true, false});
        if (!t.vocations.empty()) {
            std::string line = "Vocations: ";
            for (std::size_t i = 0; i < t.vocations.size(); ++i) line += (i ? ", " : "") + t.vocations[i];
            out.push_back({std::move(line), false, false});
        }
        // Set after the optional vocations line, so the flag lands on whichever line ends the
        // teacher's block.
        out.back().last_of_teacher = true;
    }
    return out;
}

}  // namespace vandel::app::cyclopedia::spells
