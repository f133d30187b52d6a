#pragma once
// The parts of the cyclopedia's spells archive that need nothing of the application: the glyph that marks a
// spell (its built-in icon, or its group's small glyph), the cooldown and vocation texts, the Combat Stats lines
// and the teachers' lines of the Additional sub-tab. The page itself binds to the application
// (app/cyclopedia/spells/page.cpp). UI thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/cyclopedia/detail.hpp"
#include "game/cyclopedia/wire.hpp"
#include "ui/bind.hpp"
#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/label.hpp"

namespace vandel::app::cyclopedia::spells {

// Kind "icon": the built-in spell icon of `index` when there is one, else the 11 x 11 glyph of `group` (1
// attack, 2 healing, 3 support) centred, in its group's tone, or in tone 10 while selected.
struct GroupGlyph final : kemu::ui::tree::Widget {
    std::optional<std::size_t> index;
    kemu::ui::bind::Prop<bool> selected{false};
    std::uint8_t group = 3;

    std::string_view kind() const override { return "icon"; }
    std::uint8_t bind(kemu::ui::AppRef app) override;
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};

// The group glyph's rows, '#' filled; none for a group outside 1 to 3.
const std::array<const char*, 11>* group_art(std::uint8_t group);

// 1500 ms as "1.5s", 2000 ms as "2s".
std::string cooldown_text(std::uint32_t ms);
// The base vocations whose bit or promoted bit the mask has, joined by ", ".
std::string spell_vocations_text(std::uint8_t mask);

// One Combat Stats line: its label, its value and the value's tone.
struct StatLine {
    kemu::ui::strings::Text label;
    std::string value;
    kemu::ui::widgets::label::Tone tone = kemu::ui::widgets::label::Tone::Normal;
};
std::vector<StatLine> combat_stats(const kemu::game::cyclopedia::SpellRow& row,
                                   const kemu::game::cyclopedia::SpellDetail* detail);

// The Additional sub-tab's lines: per teacher its line (tone 1), then its vocations line (tone 0) when it has
// vocations. `first` marks a teacher's first line (4 px of space follow each teacher).
struct TeacherLine {
    std::string text;
    bool first = false;
    bool last_of_teacher = false;
};
std::vector<TeacherLine> teacher_lines(const std::vector<kemu::game::cyclopedia::Teacher>& teachers);

}  // namespace vandel::app::cyclopedia::spells
