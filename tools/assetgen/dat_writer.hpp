#pragma once
// Writes the type file: the header with the four maximum ids, then every record of the four categories
// as a flag list ended by 0xFF followed by the frame group and its sprite ids.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kemu::assetgen {

// One type as the generator describes it. Flags are the reader's bit numbers; the writer turns them into
// file bytes (bit 39 as byte 8, bits 8 and up as their number plus one) and writes each payload.
struct ThingDef {
    std::string name;  // for the id table only; not written to the type file
    std::uint64_t flags = 0;
    std::uint16_t ground_speed = 0;
    std::uint16_t light_level = 0, light_color = 0;
    std::uint16_t displacement_x = 0, displacement_y = 0;
    std::uint16_t elevation = 0;
    std::uint16_t minimap_color = 0;
    // Payloads the reader discards but the format carries.
    std::uint16_t max_text_length = 0;  // writable, writable once
    std::uint16_t lens_help = 0;
    std::uint16_t cloth_slot = 0;
    std::uint16_t usable_action = 0;
    std::uint16_t market_category = 0, market_trade_as = 0, market_show_as = 0;
    std::uint16_t market_vocation = 0, market_level = 0;
    std::string market_name;
    std::array<std::uint16_t, 8> default_action{};
    // File bytes from 65 to 254 that carry nothing; written after the known flags.
    std::vector<std::uint8_t> extra_flag_bytes;

    std::uint8_t width = 1, height = 1, exact_size = 32;
    std::uint8_t layers = 1, pattern_x = 1, pattern_y = 1, pattern_z = 1, phases = 1;
    std::vector<std::uint16_t> sprites;

    ThingDef& set(unsigned bit) {
        flags |= std::uint64_t{1} << bit;
        return *this;
    }
    bool has(unsigned bit) const { return (flags >> bit) & 1u; }
};

// The four lists hold the records from each category's first id (100 for items, 1 for the others) up.
struct DatContent {
    std::uint32_t signature = 0;
    std::array<std::vector<ThingDef>, 4> lists;
};

// The flag bytes and payloads of one record, without the frame group (exposed for layout tests).
std::vector<std::uint8_t> encode_flags(const ThingDef& def);
std::vector<std::uint8_t> encode_record(const ThingDef& def);
std::vector<std::uint8_t> encode_dat(const DatContent& content);

}  // namespace kemu::assetgen
