/*
 * Edits one bar of cells, turns it into saved text and back, and moves default F-keys and
 * hotkey-manager lines onto it. Code that fills a cell also empties its entry in `keys`, and code
 * that empties a cell puts the key back there, so `key_of` has one place to look. Saved text is
 * one record per line, `index|kind|key|payload`: `encode_action_bar` writes it, and
 * `decode_action_bar` splits it and hands the payload to `decode_cell`. Each of the two migrations
 * is held to one run by a flag saved with the bar.
 */
#include "client/actionbar/action_bar.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"
#include "client/chat_model/input.hpp"
#include "client/spell_model/table.hpp"
#include "game/catalog.hpp"

namespace vandel::actionbar {
namespace {

using hotkey_model::KeyCombo;
using kemu::base::parse_unsigned;
using kemu::base::trim;

// Relies on the F-keys having consecutive values in Key: cell 0 gives F1 and cell 11 gives F12,
// with no modifier.
KeyCombo fkey(std::size_t cell) {
    return KeyCombo{0, 0, 0, static_cast<kemu::platform::Key>(static_cast<std::size_t>(kemu::platform::Key::F1) + cell)};
}

// Folds only A to Z, so other bytes must match exactly. The sizes are compared first because
// std::equal is given no end for `b` and would read past a shorter one.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

// Indexed by BattleAction when writing and turned back into it by position when reading, so the
// order must follow the enum.
constexpr std::array<std::string_view, 3> kBattleWords = {"next", "prev", "stop"};

// Returns none when the payload cannot make a cell. The key is left unset, for the caller to fill
// in.
std::optional<ActionBinding> decode_cell(std::string_view kind, std::string_view payload,
                                         std::span<const spell_model::Spell> table) {
    ActionBinding binding;
    if (const auto mode = hotkey_model::item_mode_from_keyword(kind)) {
        // The payload is `id:count`. Without a colon, substr takes all of it as the id and the
        // count stays 1; a count that does not parse also becomes 1, while a bad or zero id
        // refuses the cell.
        const std::size_t colon = payload.find(':');
        const auto id = parse_unsigned<std::uint16_t>(payload.substr(0, colon));
        if (!id || *id == 0) return std::nullopt;
        std::uint8_t count = 1;
        if (colon != std::string_view::npos) count = parse_unsigned<std::uint8_t>(payload.substr(colon + 1)).value_or(1);
        binding.slot = ItemSlot{*id, count};
        binding.mode = *mode;
    } else if (kind == "text") {
        // Only the first colon separates, so the text may hold more of them: `1:hp: low` gives the
        // text `hp: low` with send on.
        const std::size_t colon = payload.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        binding.slot = TextSlot{say_text(kemu::base::strip_control(payload.substr(colon + 1))), trim(payload.substr(0, colon)) == "1"};
    } else if (kind == "spell") {
        const std::string_view spell = trim(payload);
        if (spell.empty()) return std::nullopt;
        std::string_view words = spell;
        if (spell.ends_with('"')) {
            // The closing quote is left out of the search, so a lone quote at the end is not taken
            // for an opening one. In `emba ula "Mira"` (15 bytes) the match is at 8: the words are
            // the first 8 bytes, and the parameter is the 15 - 1 - 10 = 4 bytes from 10, `Mira`.
            const std::size_t open = spell.substr(0, spell.size() - 1).find(" \"");
            if (open != std::string_view::npos) {
                words = trim(spell.substr(0, open));
                binding.param = std::string(spell.substr(open + 2, spell.size() - 1 - (open + 2)));
            }
        }
        binding.slot = SpellSlot{std::string(words), spell_name_for(table, words)};
    } else if (kind == "battle") {
        const auto word = std::find(kBattleWords.begin(), kBattleWords.end(), trim(payload));
        if (word == kBattleWords.end()) return std::nullopt;
        binding.slot = BattleSlot{static_cast<BattleAction>(word - kBattleWords.begin())};
    } else {
        return std::nullopt;
    }
    return binding;
}

}  // namespace

static_assert(kTextLimit == chat_model::input::kLineLimit, "a cell says no more than the chat line takes");

std::string say_text(std::string_view text) { return std::string(kemu::base::first_characters(text, kTextLimit)); }

// The cell's key must already be in `keys`: for a filled cell that entry is empty, and the new
// binding would end up without a key. Passing none changes nothing, which lets swap_slots hand
// over an empty side.
void ActionBarConfig::put_payload(std::size_t index, std::optional<ActionBinding> binding) {
    if (index >= kCells || !binding) return;
    binding->key = keys[index];
    keys[index].reset();
    cells[index] = std::move(binding);
}

std::size_t ActionBarConfig::bound() const {
    return static_cast<std::size_t>(std::count_if(cells.begin(), cells.end(), [](const auto& c) { return c.has_value(); }));
}

std::optional<KeyCombo> ActionBarConfig::key_of(std::size_t index) const {
    if (index >= kCells) return std::nullopt;
    return cells[index] ? cells[index]->key : keys[index];
}

void set_payload(ActionBarConfig& bar, std::size_t index, ActionSlot slot) {
    if (index >= kCells) return;
    auto& cell = bar.cells[index];
    // An item dropped on an item cell keeps how it is used; any other change goes back to Use.
    // This and the key are read while the old binding is still in place.
    const bool item_stays = cell && std::holds_alternative<ItemSlot>(cell->slot) && std::holds_alternative<ItemSlot>(slot);
    ActionBinding binding{.param = {}, .slot = std::move(slot), .key = bar.key_of(index),
                          .mode = item_stays ? cell->mode : hotkey_model::ItemUseMode::Use};
    bar.keys[index].reset();
    cell = std::move(binding);
}

void clear_slot(ActionBarConfig& bar, std::size_t index) {
    // An empty cell must return here: it has no binding to copy a key from, and its key in `keys`
    // has to stay.
    if (index >= kCells || !bar.cells[index]) return;
    bar.keys[index] = bar.cells[index]->key;
    bar.cells[index].reset();
}

void swap_slots(ActionBarConfig& bar, std::size_t a, std::size_t b) {
    if (a == b || a >= kCells || b >= kCells) return;
    // Both keys are parked in `keys` before the bindings are taken out, because put_payload looks
    // for them there. With F1 on a filled cell 0 and F2 on an empty cell 1, cell 1 ends up with
    // the binding and F2, and cell 0 is empty with F1.
    for (const std::size_t i : {a, b}) {
        if (bar.cells[i]) bar.keys[i] = bar.cells[i]->key;
    }
    std::optional<ActionBinding> from_a = std::exchange(bar.cells[a], std::nullopt);
    std::optional<ActionBinding> from_b = std::exchange(bar.cells[b], std::nullopt);
    bar.put_payload(a, std::move(from_b));
    bar.put_payload(b, std::move(from_a));
}

void set_spell_param(ActionBarConfig& bar, std::size_t index, std::string_view text) {
    if (index >= kCells || !bar.cells[index] || !std::holds_alternative<SpellSlot>(bar.cells[index]->slot)) return;
    std::string unquoted;
    // Quotes are dropped because the saved line puts the parameter between quotes, and decode_cell
    // finds it by them.
    for (const char c : text) {
        if (c != '"') unquoted += c;
    }
    bar.cells[index]->param = std::string(trim(unquoted));
}

BindResult bind_combo(ActionBarConfig& bar, std::size_t index, KeyCombo combo, const hotkey_model::HotkeyConfig& hotkeys) {
    if (index >= kCells) return OutOfRange{};
    // Checked before anything is changed, so a refused combination leaves the bar as it was.
    for (std::size_t line = 0; line < hotkeys.lines.size(); ++line) {
        if (hotkeys.lines[line].combo == combo) return TakenByHotkey{line};
    }
    // Takes the combination away from the other cells; slot_for_combo stops at its first match, so
    // a lower cell still holding it would hide this one.
    for (std::size_t i = 0; i < kCells; ++i) {
        if (i == index) continue;
        auto& key = bar.cells[i] ? bar.cells[i]->key : bar.keys[i];
        if (key == combo) key.reset();
    }
    (bar.cells[index] ? bar.cells[index]->key : bar.keys[index]) = combo;
    return Bound{};
}

std::optional<std::size_t> slot_for_combo(const ActionBarConfig& bar, kemu::platform::Key key,
                                          kemu::platform::Modifiers mods) {
    const KeyCombo pressed{std::uint8_t(mods.ctrl), std::uint8_t(mods.shift), std::uint8_t(mods.alt), key};
    for (std::size_t i = 0; i < kCells; ++i) {
        // A cell without a key cannot match, since an empty optional is unequal to every
        // combination.
        if (bar.key_of(i) == pressed) return i;
    }
    return std::nullopt;
}

void assign_spell(ActionBarConfig& bar, std::size_t index, std::size_t row) {
    const auto table = spell_model::table();
    if (row >= table.size()) return;
    set_payload(bar, index, SpellSlot{std::string(table[row].words), std::string(table[row].name)});
}

bool spell_takes_parameter(std::string_view words) {
    // The mending spells that are cast on another player by name.
    static constexpr std::string_view with_parameter[] = {"asha ula", "brina ula", "sinda ula",
                                                          "duska ula", "emba ula", "fera ula"};
    words = trim(words);
    for (const auto candidate : with_parameter) {
        if (candidate.size() == words.size() &&
            std::equal(candidate.begin(), candidate.end(), words.begin(), [](char a, char b) {
                // Only the given words are folded, so the entries in the list above must be
                // written in lower case.
                return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
            })) {
            return true;
        }
    }
    return false;
}

std::string spell_name_for(std::span<const spell_model::Spell> table, std::string_view words) {
    // The first row wins if two have the same words.
    for (const spell_model::Spell& spell : table) {
        if (equals_ignoring_case(spell.words, words)) return std::string(spell.name);
    }
    return std::string(words);
}

std::string item_label(std::uint16_t id, std::uint8_t count) {
    std::string label = std::to_string(id);
    if (const auto name = kemu::game::catalog::name(id)) {
        std::string_view bare = *name;
        // At most one article is removed: `an apple` with a count of 5 becomes `#apple x5`. Counts
        // 0 and 1 add no suffix.
        for (const std::string_view article : {"a ", "an "}) {
            if (bare.starts_with(article)) {
                bare.remove_prefix(article.size());
                break;
            }
        }
        label = std::string(bare);
    }
    return count <= 1 ? fmt::format("#{}", label) : fmt::format("#{} x{}", label, count);
}

std::string slot_label(const ActionSlot& slot) {
    if (const auto* item = std::get_if<ItemSlot>(&slot)) return item_label(item->id, item->count);
    if (const auto* spell = std::get_if<SpellSlot>(&slot)) return spell->name;
    if (const auto* say = std::get_if<TextSlot>(&slot)) return say->text;
    // The other three kinds have returned by now, so a battle cell is what is left.
    switch (std::get<BattleSlot>(slot).action) {
        case BattleAction::Next: return "Next monster from battle";
        case BattleAction::Prev: return "Previous monster from battle";
        case BattleAction::Stop: return "Stop attack";
    }
    return {};
}

std::string encode_action_bar(const ActionBarConfig& bar) {
    std::string text;
    if (bar.default_keys_filled) text += "# default keys filled\n";
    if (bar.manager_keys_moved) text += "# manager keys moved\n";
    for (std::size_t i = 0; i < kCells; ++i) {
        const auto& cell = bar.cells[i];
        if (!cell) {
            // The payload is empty, but its separator is still written, because the reader skips a
            // line with fewer than three.
            if (bar.keys[i]) text += fmt::format("{}|key|{}|\n", i, hotkey_model::combo_label(*bar.keys[i]));
            continue;
        }
        const std::string key = cell->key ? hotkey_model::combo_label(*cell->key) : "-";
        if (const auto* item = std::get_if<ItemSlot>(&cell->slot)) {
            text += fmt::format("{}|{}|{}|{}:{}\n", i, hotkey_model::item_mode_keyword(cell->mode), key, item->id, item->count);
        } else if (const auto* spell = std::get_if<SpellSlot>(&cell->slot)) {
            const std::string payload = cell->param.empty() ? spell->words : fmt::format("{} \"{}\"", spell->words, cell->param);
            text += fmt::format("{}|spell|{}|{}\n", i, key, payload);
        } else if (const auto* say = std::get_if<TextSlot>(&cell->slot)) {
            // Control characters go because a line break in the text would split the record in
            // two. A `|` can stay, since the reader cuts off only the first three fields.
            text += fmt::format("{}|text|{}|{}:{}\n", i, key, say->send ? '1' : '0', kemu::base::strip_control(say->text));
        } else {
            const auto action = std::get<BattleSlot>(cell->slot).action;
            text += fmt::format("{}|battle|{}|{}\n", i, key, kBattleWords.at(static_cast<std::size_t>(action)));
        }
    }
    return text;
}

ActionBarConfig decode_action_bar(std::string_view text, std::span<const spell_model::Spell> table,
                                  kemu::base::Decoded* lines) {
    ActionBarConfig bar;
    const auto count = [&](bool whole) {
        if (lines != nullptr) lines->count(whole);
    };
    kemu::base::for_each_record_line(text, [&](std::string_view line) {
        // The trimmed copy serves only to recognise flags and blank lines. Fields are cut from the
        // untrimmed line, so this step takes no spaces off the end of a cell's text.
        const std::string_view body = trim(line);
        if (body == "# default keys filled") bar.default_keys_filled = true;
        if (body == "# manager keys moved") bar.manager_keys_moved = true;
        if (body.empty()) return;
        // The writer's only comments are its two flags: any other is one of them cut short.
        if (body.front() == '#') {
            count(body == "# default keys filled" || body == "# manager keys moved");
            return;
        }

        std::string_view fields[3];
        bool complete = true;
        // Cuts three fields off the front and leaves the payload in `line`: `3|text|-|1:a|b` gives
        // `3`, `text`, `-` and the payload `1:a|b`.
        for (std::string_view& field : fields) {
            const std::size_t sep = line.find('|');
            if (sep == std::string_view::npos) {
                complete = false;
                break;
            }
            field = line.substr(0, sep);
            line.remove_prefix(sep + 1);
        }
        const auto index = complete ? parse_unsigned<std::uint8_t>(fields[0]) : std::nullopt;
        if (!index || *index >= kCells) {
            count(false);
            return;
        }
        const std::string_view key_field = trim(fields[2]);
        const std::optional<KeyCombo> key = key_field == "-" ? std::nullopt : hotkey_model::combo_from_label(key_field);
        // A key that does not read leaves the cell without one; the line is still used.
        const bool key_read = key_field == "-" || key.has_value();

        if (fields[1] == "key") {
            // A filled cell already has its key in its binding, so a key line that comes after the
            // cell's own line changes nothing.
            if (!bar.cells[*index]) bar.keys[*index] = key;
            count(key_read);
            return;
        }
        auto binding = decode_cell(fields[1], line, table);
        count(binding && key_read);
        if (!binding) return;
        binding->key = key;
        // Drops the key of an earlier key line, so that the key is not held twice. When two lines
        // fill the same cell, the later one wins, key included.
        bar.keys[*index].reset();
        bar.cells[*index] = std::move(*binding);
    });
    return bar;
}

// The bar being migrated must not be among `bars`, or its own keys would count as taken elsewhere.
std::vector<KeyCombo> other_keys(std::span<const ActionBarConfig> bars) {
    std::vector<KeyCombo> keys;
    for (const ActionBarConfig& bar : bars) {
        for (std::size_t i = 0; i < kCells; ++i) {
            if (const auto key = bar.key_of(i)) keys.push_back(*key);
        }
    }
    return keys;
}

bool fill_default_cell_keys(ActionBarConfig& bar, const hotkey_model::HotkeyConfig& hotkeys, std::span<const KeyCombo> other) {
    if (bar.default_keys_filled) return false;
    for (std::size_t i = 0; i < kCells; ++i) {
        const KeyCombo f = fkey(i);
        const bool by_hotkey = std::any_of(hotkeys.lines.begin(), hotkeys.lines.end(), [&](const auto& l) { return l.combo == f; });
        const bool elsewhere = std::find(other.begin(), other.end(), f) != other.end();
        const bool on_this_bar = slot_for_combo(bar, f.key, {}).has_value();
        // A cell whose F-key is taken goes without instead of getting the next one. If F5 sits on
        // cell 2, cell 4 gets no key and cell 5 still gets F6.
        if (by_hotkey || elsewhere || on_this_bar || bar.key_of(i)) continue;
        (bar.cells[i] ? bar.cells[i]->key : bar.keys[i]) = f;
    }
    // Set even when no key was free, so a key the player removes later is not filled in again.
    bar.default_keys_filled = true;
    return true;
}

ActionBinding binding_from_hotkey(const hotkey_model::Hotkey& line) {
    ActionBinding binding;
    if (const auto* say = std::get_if<hotkey_model::Say>(&line.action)) {
        binding.slot = TextSlot{say_text(say->text), say->send};
    } else {
        // std::get throws for anything but an Item, so a further kind of hotkey action needs its
        // own branch here.
        const auto& item = std::get<hotkey_model::Item>(line.action);
        binding.slot = ItemSlot{item.id, item.count};
        binding.mode = item.mode;
    }
    return binding;
}

bool move_manager_fkeys_to_cells(ActionBarConfig& bar, hotkey_model::HotkeyConfig& hotkeys, std::span<const KeyCombo> other) {
    if (bar.manager_keys_moved) return false;
    for (std::size_t i = 0; i < kCells; ++i) {
        const KeyCombo f = fkey(i);
        bool taken_by_other_cell = false;
        for (std::size_t j = 0; j < kCells; ++j) taken_by_other_cell |= j != i && bar.key_of(j) == f;
        // The cell must be empty, with no key or this very F-key, so the move replaces neither an
        // action nor a different key.
        const bool eligible = !bar.cells[i] && (!bar.keys[i] || bar.keys[i] == f) &&
                              std::find(other.begin(), other.end(), f) == other.end() && !taken_by_other_cell;
        const auto line = std::find_if(hotkeys.lines.begin(), hotkeys.lines.end(), [&](const auto& l) { return l.combo == f; });
        if (!eligible || line == hotkeys.lines.end()) continue;
        // The key goes into `keys` first because put_payload takes it from there. The binding is
        // built before the erase, which makes `line` invalid.
        bar.keys[i] = f;
        bar.put_payload(i, binding_from_hotkey(*line));
        hotkeys.lines.erase(line);
    }
    bar.manager_keys_moved = true;
    return true;
}

}  // namespace vandel::actionbar
