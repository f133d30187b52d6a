#include "client/app/outfit/presets.hpp"

#include <optional>

#include "base/plain_number.hpp"
#include "base/text.hpp"

namespace vandel::app::outfit {

namespace {

// A name as the record holds it, the one cleaning of the reader and the writer: each control character
// becomes one space, so a name never breaks its line and reads back as written.
std::string without_controls(std::string_view name) { return kemu::base::strip_control(name, " "); }

std::optional<OutfitPreset> parse_line(std::string_view line) {
    std::string_view pieces[7];
    for (std::size_t i = 0; i < 6; ++i) {
        const auto space = line.find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        pieces[i] = line.substr(0, space);
        line.remove_prefix(space + 1);
    }
    pieces[6] = line;
    const auto look = kemu::base::parse_plain_unsigned(pieces[0], 0xFFFF);
    if (!look) return std::nullopt;
    std::uint8_t bytes[5];
    for (std::size_t i = 0; i < 5; ++i) {
        const auto v = kemu::base::parse_plain_unsigned(pieces[i + 1], 0xFF);
        if (!v) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(*v);
    }
    return OutfitPreset{without_controls(pieces[6]), static_cast<std::uint16_t>(*look), bytes[0], bytes[1], bytes[2],
                        bytes[3], bytes[4]};
}

}  // namespace

std::string outfit_presets_blob(const std::vector<OutfitPreset>& presets) {
    std::string out;
    for (const auto& p : presets) {
        for (const unsigned v : {unsigned{p.look}, unsigned{p.head}, unsigned{p.body}, unsigned{p.legs},
                                 unsigned{p.feet}, unsigned{p.addons}}) {
            out += std::to_string(v);
            out += ' ';
        }
        out += without_controls(p.name);
        out += '\n';
    }
    return out;
}

std::vector<OutfitPreset> parse_outfit_presets(std::string_view text, kemu::base::Decoded* lines) {
    std::vector<OutfitPreset> presets;
    kemu::base::for_each_record_line(text, [&](std::string_view line) {
        if (kemu::base::trim(line).empty()) return;
        auto preset = parse_line(line);
        // The writer writes no control character: a line holding one is read with spaces, and counted.
        if (lines != nullptr) lines->count(preset && kemu::base::strip_control(line) == line);
        if (preset) presets.push_back(std::move(*preset));
    });
    return presets;
}

}  // namespace vandel::app::outfit
