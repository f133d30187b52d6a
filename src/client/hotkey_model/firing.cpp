/*
 * Answers lookups for key presses and spoken texts without changing any state. Line lookups search
 * the hotkey list in order, spell lookups go through the spell model's table, and the subtype
 * lookup scans what the player carries. The line pointers returned point into the config's own
 * list, so they last only until that list changes.
 */
#include "client/hotkey_model/firing.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "client/spell_model/speech.hpp"
#include "client/spell_model/table.hpp"
#include "game/game_state.hpp"

namespace vandel::hotkey_model {

const Hotkey* exact_line(const HotkeyConfig& config, const KeyCombo& press) {
    const auto it = std::ranges::find(config.lines, press, &Hotkey::combo);
    return it == config.lines.end() ? nullptr : &*it;
}

// An exact Ctrl line yields null here as well, so a caller can tell the fallback from a direct
// match.
const Hotkey* ctrl_less_line(const HotkeyConfig& config, const KeyCombo& press) {
    if (press.ctrl != 1 || exact_line(config, press)) return nullptr;
    return exact_line(config, KeyCombo{0, press.shift, press.alt, press.key});
}

std::string spell_speech(std::string_view words, std::string_view param) {
    std::string text(words);
    if (!param.empty()) {
        text += " \"";
        text += param;
        text += '"';
    }
    return text;
}

std::optional<std::chrono::milliseconds> spell_lock_for(std::string_view text) {
    const auto* spell = spell_model::spell_for_speech(spell_model::table(), text);
    if (!spell) return std::nullopt;
    return std::chrono::milliseconds(spell->kind == 1 ? 1000 : 500);
}

std::optional<SpellPhrase> spell_of_phrase(std::string_view text) {
    const auto table = spell_model::table();
    const auto* spell = spell_model::spell_for_speech(table, text);
    if (!spell) return std::nullopt;
    // The lookup gives a spell, not its index, so the row is found again by its words; if rows
    // shared the same words, the first would be taken.
    const auto row = static_cast<std::size_t>(
        std::ranges::find_if(table, [&](const spell_model::Spell& s) { return s.words == spell->words; }) - table.begin());
    const std::string_view trimmed = kemu::base::trim(text);
    // The words are cut off by byte length: for the words heal, the phrase heal "Ann leaves "Ann
    // with its opening quote.
    const std::size_t cut = spell->words.size();
    // A cut inside a character (a multi-byte sequence continuing) leaves no parameter.
    const bool inside_char = cut < trimmed.size() && (static_cast<unsigned char>(trimmed[cut]) & 0xC0) == 0x80;
    const std::string_view rest = cut >= trimmed.size() || inside_char ? std::string_view{}
                                                                       : kemu::base::trim(trimmed.substr(cut));
    SpellPhrase phrase{row, std::nullopt};
    if (!rest.empty()) phrase.param = std::string(rest);
    return phrase;
}

std::optional<std::uint8_t> carried_item_subtype(const kemu::game::GameState& game, std::uint16_t id,
                                                 std::uint8_t wanted) {
    const auto in_inventory = [&](auto&& accept) -> std::optional<std::uint8_t> {
        for (const auto& slot : game.belongings->inventory) {
            if (slot.item && slot.item->id == id && accept(slot.item->count)) return slot.item->count;
        }
        return std::nullopt;
    };
    const auto in_containers = [&](auto&& accept) -> std::optional<std::uint8_t> {
        for (const auto& container : game.windows->containers) {
            for (const auto& [item, count] : container.items) {
                if (item == id && accept(count)) return count;
            }
        }
        return std::nullopt;
    };
    const auto exact = [&](std::uint8_t count) { return count == wanted; };
    const auto any = [](std::uint8_t) { return true; };
    // An exact match anywhere beats a nearer item of another subtype. Wanting 5 with a 3 in the
    // inventory and a 5 in a container gives 5; without that container it gives 3.
    if (auto s = in_inventory(exact)) return s;
    if (auto s = in_containers(exact)) return s;
    if (auto s = in_inventory(any)) return s;
    return in_containers(any);
}

}  // namespace vandel::hotkey_model
