#pragma once
// The dock file's text: a "cols L R" line, one "panel ..." line per saved panel and one line per docked
// container window. The writer emits exactly that; each reader walks the whole text on its own, takes
// the lines of its shape whose fields are all valid and skips every other line without a word, so a
// damaged line costs only itself.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "client/dock_model/dock.hpp"

namespace vandel::dock_model {

// The whole file: the column line, the panel lines, then the container lines, each ended by a line feed.
std::string encode_saved_dock(const std::vector<SavedDock>& docks, const std::vector<SavedPanel>& panels,
                              std::uint64_t left, std::uint64_t right);

// The first valid column line's counts, each limited to 1..2.
std::optional<std::pair<std::uint64_t, std::uint64_t>> decode_saved_cols(std::string_view text);
std::vector<SavedPanel> decode_saved_panels(std::string_view text);
std::vector<SavedDock> decode_saved_dock(std::string_view text);
// The lines the three readers take between them, and those none takes; and as missing each saved panel the
// writer would have written that the text lacks (not those an older file lacks: the Vitals, the Map View,
// Equipment and Loot, or all of them beside container windows).
kemu::base::Decoded count_saved_dock_lines(std::string_view text);

// A floating position as two fields ("-" "-" when the item does not float), and back: none when both are
// "-", a position when both are finite numbers, a failure (the outer none) otherwise.
std::pair<std::string, std::string> float_fields(const std::optional<std::pair<float, float>>& position);
std::optional<std::optional<std::pair<float, float>>> parse_float_fields(std::string_view x, std::string_view y);

// A number as the file writes it: the shortest digits that read back to the same value, no exponent, no
// fraction when whole.
std::string format_dock_float(float value);

}  // namespace vandel::dock_model
