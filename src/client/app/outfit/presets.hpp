#pragma once
// Outfit presets: named looks a character keeps and puts on again, and their record, one line per preset:
// look type, head, body, legs, feet and addons in decimal, then the name, separated by single spaces.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.hpp"

namespace vandel::app::outfit {

struct OutfitPreset {
    std::string name;  // may be empty and hold spaces
    std::uint16_t look = 0;
    std::uint8_t head = 0, body = 0, legs = 0, feet = 0;
    std::uint8_t addons = 0;
    bool operator==(const OutfitPreset&) const = default;
};

// The record text; control characters in a name are written as spaces so a name never breaks its line.
std::string outfit_presets_blob(const std::vector<OutfitPreset>& presets);
// The presets of a record, in order; a line that is not seven well-formed fields is skipped. Control
// characters in a name are read as spaces, as the record text writes them. `lines`, when given, counts the
// lines taken and those skipped (or read with a control character).
std::vector<OutfitPreset> parse_outfit_presets(std::string_view text, kemu::base::Decoded* lines = nullptr);

// The preset page shows this many rows.
inline constexpr std::size_t preset_rows = 5;

}  // namespace vandel::app::outfit
