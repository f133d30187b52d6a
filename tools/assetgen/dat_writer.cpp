/*
 * Builds the type file from the inside out: encode_dat writes the signature and the four maximum
 * ids, then appends encode_record for each definition, and encode_record opens with the bytes of
 * encode_flags. Records carry neither id nor length, so a record's place in its list is what gives
 * it its id, and one wrong byte count shifts everything after it.
 */
#include "assetgen/dat_writer.hpp"

#include <cassert>

#include "base/bytes.hpp"

namespace kemu::assetgen {

namespace {

constexpr unsigned chargeable_bit = 39;

// The file byte that sets reader bit `bit` (below 39; bit 39 is written as byte 8).
std::uint8_t file_byte(unsigned bit) { return static_cast<std::uint8_t>(bit < 8 ? bit : bit + 1); }

void write_payload(base::ByteWriter& w, const ThingDef& d, unsigned bit) {
    switch (bit) {
        case 0: w.u16(d.ground_speed); break;
        case 8:
        case 9: w.u16(d.max_text_length); break;
        case 21: w.u16(d.light_level), w.u16(d.light_color); break;
        case 24: w.u16(d.displacement_x), w.u16(d.displacement_y); break;
        case 25: w.u16(d.elevation); break;
        case 28: w.u16(d.minimap_color); break;
        case 29: w.u16(d.lens_help); break;
        case 32: w.u16(d.cloth_slot); break;
        case 33: {
            w.u16(d.market_category), w.u16(d.market_trade_as), w.u16(d.market_show_as);
            // Called outside the assert so that the name is still written when NDEBUG removes the
            // check.
            [[maybe_unused]] auto written = w.string_u16(d.market_name);
            assert(written);
            w.u16(d.market_vocation), w.u16(d.market_level);
            break;
        }
        case 34: w.u16(d.usable_action); break;
        case 38:
            for (auto v : d.default_action) w.u16(v);
            break;
        default: break;
    }
}

}  // namespace

std::vector<std::uint8_t> encode_flags(const ThingDef& d) {
    base::ByteWriter w;
    for (unsigned bit = 0; bit < 64; ++bit) {
        if (!d.has(bit)) continue;
        // file_byte would turn 39 into 40, which belongs to no other bit; byte 8 is free because
        // bit 8 becomes 9.
        if (bit == chargeable_bit) {
            w.u8(8);
            continue;
        }
        w.u8(file_byte(bit));
        write_payload(w, d, bit);
    }
    for (auto b : d.extra_flag_bytes) {
        // Bit 63 becomes byte 64, so 65 is the first free value, and 255 would end the list early.
        assert(b >= 65 && b <= 254);
        w.u8(b);
    }
    w.u8(0xFF);
    return w.take();
}

std::vector<std::uint8_t> encode_record(const ThingDef& d) {
    base::ByteWriter w;
    w.bytes(encode_flags(d));
    w.u8(d.width);
    w.u8(d.height);
    if (d.width > 1 || d.height > 1) w.u8(d.exact_size);
    w.u8(d.layers), w.u8(d.pattern_x), w.u8(d.pattern_y), w.u8(d.pattern_z), w.u8(d.phases);
    // A 2 by 1 type with 3 phases and single layers and patterns needs 6 ids.
    assert(d.sprites.size() == std::size_t{d.width} * d.height * d.layers * d.pattern_x * d.pattern_y *
                                   d.pattern_z * d.phases);
    for (auto id : d.sprites) w.u16(id);
    return w.take();
}

std::vector<std::uint8_t> encode_dat(const DatContent& content) {
    base::ByteWriter w;
    w.u32(content.signature);
    for (std::size_t c = 0; c < 4; ++c) {
        // Five items take ids 100 to 104, so the header gets 104.
        const std::size_t first = c == 0 ? 100 : 1;
        // An empty list still has the ids below the first one (all placeholders).
        w.u16(static_cast<std::uint16_t>(first + content.lists[c].size() - 1));
    }
    for (const auto& list : content.lists)
        for (const auto& def : list) w.bytes(encode_record(def));
    return w.take();
}

}  // namespace kemu::assetgen
