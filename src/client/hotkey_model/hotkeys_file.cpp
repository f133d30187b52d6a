/*
 * Reads and writes the hotkeys text, one record per line. Decoding drops comments first, then
 * splits each remaining line into a combination, a kind, a third field and the rest, and keeps
 * those that parse in file order. Encoding writes the same four fields back; comments and refused
 * lines are not kept in the config, so they are lost on a rewrite.
 */
#include "client/hotkey_model/hotkeys_file.hpp"

#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "base/text.hpp"

namespace vandel::hotkey_model {
namespace {

using kemu::base::parse_unsigned;

bool blank_or_comment(std::string_view line) {
    const std::string_view body = kemu::base::trim(line);
    return body.empty() || body.front() == '#';
}

std::optional<Hotkey> decode_line(std::string_view line) {
    std::string_view fields[3];
    // Three bars are required, though a field may be empty here; a line with fewer is refused.
    for (std::string_view& field : fields) {
        const std::size_t bar = line.find('|');
        if (bar == std::string_view::npos) return std::nullopt;
        field = line.substr(0, bar);
        line.remove_prefix(bar + 1);
    }
    const std::string_view rest = line;  // the fourth field may hold '|'
    const auto combo = combo_from_label(fields[0]);
    if (!combo) return std::nullopt;
    const std::string_view kind = fields[1];
    // A line break or other control character in a text would break the file's lines when written back.
    if (kind == "say") return Hotkey{*combo, Say{kemu::base::strip_control(rest), fields[2] == "1"}};
    const auto mode = item_mode_from_keyword(kind);
    if (!mode) return std::nullopt;
    // The item id comes last and the count third, the order encode_hotkeys writes.
    const auto id = parse_unsigned<std::uint16_t>(rest);
    if (!id || *id == 0) return std::nullopt;
    // A bad count does not cost the player the line: an unreadable one and 0 both become 1.
    const std::uint8_t count = parse_unsigned<std::uint8_t>(fields[2]).value_or(1);
    return Hotkey{*combo, Item{*id, count == 0 ? std::uint8_t{1} : count, *mode}};
}

}  // namespace

HotkeyConfig decode_hotkeys(std::string_view text, kemu::base::Decoded* lines) {
    HotkeyConfig config;
    kemu::base::for_each_record_line(text, [&](std::string_view line) {
        // Returns before the count below, so comments and blank lines do not show up as failures.
        if (blank_or_comment(line)) return;
        auto hotkey = decode_line(line);
        if (lines != nullptr) lines->count(hotkey.has_value());
        if (hotkey) config.lines.push_back(std::move(*hotkey));
    });
    return config;
}

std::string encode_hotkeys(const HotkeyConfig& config) {
    std::string text;
    for (const Hotkey& line : config.lines) {
        text += combo_label(line.combo);
        if (const auto* say = std::get_if<Say>(&line.action)) {
            // Stripped here too, since a text set after loading has not passed through decode_line
            // and a line break in it would split the record.
            text += fmt::format("|say|{}|{}\n", say->send ? '1' : '0', kemu::base::strip_control(say->text));
        } else {
            const auto& item = std::get<Item>(line.action);
            text += fmt::format("|{}|{}|{}\n", item_mode_keyword(item.mode), item.count, item.id);
        }
    }
    return text;
}

}  // namespace vandel::hotkey_model
