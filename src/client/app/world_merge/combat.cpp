/*
 * Turns the combat modes into a small key=value record and reads them back tolerantly. Parsing
 * starts from the defaults and lets each acceptable line overwrite its own mode, so a damaged
 * record still yields a full set of modes. Saving encodes the modes currently in memory; a failure
 * is logged and leaves them in use.
 */
#include "client/app/world_merge/combat.hpp"

#include <array>
#include <charconv>
#include <optional>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"

namespace vandel::app::world_merge {

namespace {

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(first, last - first + 1);
}

// A decimal 0-255 with an optional leading '+'.
std::optional<std::uint8_t> byte_value(std::string_view s) {
    // from_chars accepts no '+', so one is stripped here; a second '+' or any '-' then fails to
    // parse.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text has to be one number that fits a byte: "12x" stops at the x and "300" is too
    // large, so both give nothing.
    if (ec != std::errc() || end != s.data() + s.size() || value > 255) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

}  // namespace

std::string encode_combat_modes(const CombatModes& modes) {
    return fmt::format("fight={}\nchase={}\nsecure={}\n", modes.fight, modes.chase, modes.secure);
}

CombatModes parse_combat_modes(std::string_view text, kemu::base::Decoded* lines) {
    // The writer writes all three every time.
    static constexpr std::array<std::string_view, 3> keys = {"fight", "chase", "secure"};
    kemu::base::WrittenKeys written(keys);
    CombatModes modes;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline empties `text`, which ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (trim(line).empty()) continue;
        const auto eq = line.find('=');
        const auto key = eq == std::string_view::npos ? std::string_view{} : trim(line.substr(0, eq));
        const auto value = eq == std::string_view::npos ? std::nullopt : byte_value(trim(line.substr(eq + 1)));
        // The key is noted before its value is judged, so "fight=9" still tells `written` that the
        // mode was present.
        if (eq != std::string_view::npos) written.meet(key);
        bool taken = false;
        // A refused value leaves the mode as it was: "fight=9" alone keeps the default 2. With
        // repeated keys the last acceptable line wins.
        if (value && key == "fight" && *value >= 1 && *value <= 3) {
            modes.fight = *value;
            taken = true;
        } else if (value && key == "chase" && *value <= 1) {
            modes.chase = *value;
            taken = true;
        } else if (value && key == "secure" && *value <= 1) {
            modes.secure = *value;
            taken = true;
        }
        if (lines != nullptr) lines->count(taken);
    }
    written.count_missing(lines);
    return modes;
}

}  // namespace vandel::app::world_merge

namespace vandel::app {

void Core::save_combat_modes() {
    if (auto saved = char_blob_save("combat_modes", world_merge::encode_combat_modes(combat_modes)); !saved) {
        spdlog::error("combat modes: saving failed e={}", saved.error().message());
    }
}

}  // namespace vandel::app
