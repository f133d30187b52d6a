/*
 * Splits a widget path into bar and cell numbers, and shortens a cell's text by characters rather
 * than bytes.
 */
#include "client/app/hotkeys/hotkey_bar.hpp"

#include "client/settings/value_text.hpp"

namespace vandel::app::hotkeys {

std::optional<std::pair<std::uint64_t, std::uint64_t>> parse_action_cell(std::string_view path) {
    // The slash test turns away the bare root and longer names such as "hud/actionbars2/1/4". The
    // prefix test must come first, since substr throws when it starts past the end of a shorter
    // path.
    if (!path.starts_with(kActionBarsRoot) || path.substr(kActionBarsRoot.size()).substr(0, 1) != "/") {
        return std::nullopt;
    }
    path.remove_prefix(kActionBarsRoot.size() + 1);
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto bar = vandel::settings::parse_unsigned(path.substr(0, slash));
    const auto cell = vandel::settings::parse_unsigned(path.substr(slash + 1));
    if (!bar || !cell) return std::nullopt;
    return std::pair{*bar, *cell};
}

std::string hotkey_slot_label(std::string_view text, std::size_t max_chars) {
    // Characters are counted as UTF-8 sequences, so a cut never splits one.
    std::size_t chars = 0;
    std::size_t keep = 0;  // bytes of the first max_chars - 1 characters
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!starts_character(text[i])) continue;
        // With max_chars 5, "Fireball" sets keep to 4 at its fifth character and is returned as
        // "Fire.".
        if (chars + 1 == max_chars) keep = i;
        ++chars;
    }
    if (chars <= max_chars) return std::string(text);
    if (max_chars == 0) return ".";
    return std::string(text.substr(0, keep)) + '.';
}

}  // namespace vandel::app::hotkeys
