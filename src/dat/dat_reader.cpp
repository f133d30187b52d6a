// The type-file parser: header, then every record of the four categories in one forward pass.

#include <algorithm>
#include <limits>

#include "base/bytes.hpp"
#include "base/try.hpp"
#include "dat/read_file.hpp"
#include "dat/things.hpp"
#include "base/text.hpp"

namespace kemu::dat {

namespace {

using base::ByteReader;
using base::ReadError;

using Parsed = std::expected<void, DatError>;

DatError end_of_data(const ReadError& e) { return DatError{DatError::UnexpectedEnd{e.offset}}; }

// Every read in this file goes through here so a short file names the offset of the value that did not fit.
#define DAT_READ(expr) KEMU_TRY_MAP(expr, end_of_data)

// File byte 8 is the one flag outside the remapping: it sets the chargeable bit with no payload.
constexpr std::uint8_t chargeable_byte = 8;
constexpr std::uint8_t end_of_flags = 0xFF;

Parsed read_flags(ByteReader& r, ThingType& t) {
    for (;;) {
        const std::uint8_t b = DAT_READ(r.u8());
        if (b == end_of_flags) return {};
        if (b == chargeable_byte) {
            t.flags |= std::uint64_t{1} << flag::chargeable;
            continue;
        }
        const unsigned remapped = b < chargeable_byte ? b : b - 1u;
        if (remapped < 64) t.flags |= std::uint64_t{1} << remapped;
        switch (remapped) {
            case flag::ground: t.ground_speed = DAT_READ(r.u16()); break;
            case flag::writable:
            case flag::writable_once:
            case flag::lens_help:
            case flag::cloth:
            case flag::usable: (void)DAT_READ(r.u16()); break;
            case flag::light: {
                const std::uint16_t level = DAT_READ(r.u16());
                const std::uint16_t color = DAT_READ(r.u16());
                t.light = Light{level, color};
                break;
            }
            case flag::displacement: {
                const std::uint16_t x = DAT_READ(r.u16());
                const std::uint16_t y = DAT_READ(r.u16());
                t.displacement = Displacement{x, y};
                break;
            }
            case flag::elevation: t.elevation = DAT_READ(r.u16()); break;
            case flag::minimap: t.minimap_color = DAT_READ(r.u16()); break;
            case flag::market: {
                for (int i = 0; i < 3; ++i) (void)DAT_READ(r.u16());
                const std::uint16_t length = DAT_READ(r.u16());
                const auto text = DAT_READ(r.bytes(length));
                // A later market flag replaces the name, and clears it when its own text is empty.
                if (text.empty()) {
                    t.market_name.reset();
                } else {
                    t.market_name = base::decode_utf8_lossy({reinterpret_cast<const char*>(text.data()), text.size()});
                }
                for (int i = 0; i < 2; ++i) (void)DAT_READ(r.u16());
                break;
            }
            case flag::default_action:
                // Sixteen bytes read as eight u16 so a short file names the first one that does not fit.
                for (int i = 0; i < 8; ++i) (void)DAT_READ(r.u16());
                break;
            default: break;
        }
    }
}

Parsed read_frame_group(ByteReader& r, ThingType& t) {
    t.width = DAT_READ(r.u8());
    t.height = DAT_READ(r.u8());
    if (t.width > 1 || t.height > 1) (void)DAT_READ(r.u8());  // exact size, not kept
    t.layers = DAT_READ(r.u8());
    t.pattern_x = DAT_READ(r.u8());
    t.pattern_y = DAT_READ(r.u8());
    t.pattern_z = DAT_READ(r.u8());
    t.phases = DAT_READ(r.u8());

    // Seven bytes cannot overflow 64 bits (255^7 < 2^56).
    const std::uint64_t count = std::uint64_t{t.width} * t.height * t.layers * t.pattern_x * t.pattern_y *
                                t.pattern_z * t.phases;
    if (count > max_sprites_per_thing) {
        // The count field carries the all-ones value, not the product, as callers have always seen it.
        return std::unexpected(DatError{DatError::TooManySprites{t.id, std::numeric_limits<std::size_t>::max()}});
    }
    const std::size_t ids_at = r.position();
    const auto raw = r.bytes(static_cast<std::size_t>(count) * 2);
    if (!raw) {
        // Name the first sprite id that does not fit, not the start of the list.
        return std::unexpected(DatError{DatError::UnexpectedEnd{ids_at + (r.remaining() & ~std::size_t{1})}});
    }
    t.sprites.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < t.sprites.size(); ++i) {
        t.sprites[i] = static_cast<std::uint16_t>((*raw)[2 * i] | ((*raw)[2 * i + 1] << 8));
    }
    return {};
}

Parsed read_list(ByteReader& r, ThingCategory category, std::uint16_t max_id, std::vector<ThingType>& list) {
    const std::uint16_t first = first_thing_id(category);
    // The header's count is only a claim: reserve no more than the bytes left could hold (a type takes
    // at least its flag terminator and seven frame-group bytes), so a short file never allocates much.
    constexpr std::size_t min_type_bytes = 8;
    list.reserve(std::min(std::size_t{max_id} + 1, std::size_t{first} + r.remaining() / min_type_bytes));
    for (std::uint32_t id = 0; id <= max_id; ++id) {
        ThingType& t = list.emplace_back();
        t.id = static_cast<std::uint16_t>(id);
        t.category = category;
        if (id < first) {
            t.placeholder = true;
            continue;
        }
        KEMU_TRY(read_flags(r, t));
        KEMU_TRY(read_frame_group(r, t));
    }
    return {};
}

}  // namespace

std::expected<Things, DatError> parse_dat(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    Things things;
    things.signature = DAT_READ(r.u32());
    std::array<std::uint16_t, thing_category_count> max_ids{};
    for (auto& max_id : max_ids) max_id = DAT_READ(r.u16());

    for (std::size_t c = 0; c < thing_category_count; ++c) {
        KEMU_TRY(read_list(r, static_cast<ThingCategory>(c), max_ids[c], things.lists[c]));
    }
    if (!r.at_end()) return std::unexpected(DatError{DatError::TrailingBytes{r.remaining()}});
    return things;
}

std::expected<Things, DatError> load_dat(const std::filesystem::path& path) {
    auto bytes = read_whole_file(path);
    if (!bytes) return std::unexpected(DatError{DatError::Io{std::move(bytes).error()}});
    return parse_dat(*bytes);
}

}  // namespace kemu::dat
