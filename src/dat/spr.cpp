/*
 * Loads a sprite file as a signature, an address table and the raw bytes, and decodes single
 * sprites on request. The loader and the other parse overloads all end in the one taking
 * `FileBytes`, which checks the addresses before it keeps the data. Pixel runs are checked only
 * when a sprite is decoded, so a file that parsed can still give an error there.
 */
#include "dat/spr.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/bytes.hpp"
#include "base/try.hpp"
#include "dat/things.hpp"
#include "base/assets_dir.hpp"

namespace kemu::dat::spr {

namespace {

using base::ByteReader;
using base::ReadError;

SprError end_of_data(const ReadError& e) { return SprError{SprError::UnexpectedEnd{e.offset}}; }

#define SPR_READ(expr) KEMU_TRY_MAP(expr, end_of_data)

// Four signature bytes and two count bytes come before the address table.
constexpr std::size_t header_size = 6;

}  // namespace

std::string to_string(const SprError& error) {
    struct Text {
        std::string operator()(const SprError::Io& e) const { return fmt::format("io error: {}", e.message); }
        std::string operator()(const SprError::UnexpectedEnd& e) const {
            return fmt::format("unexpected end of spr data at offset {}", e.offset);
        }
        std::string operator()(const SprError::AddressOutOfBounds& e) const {
            return fmt::format("sprite {} address {} out of bounds (limit {})", e.id, e.address, e.limit);
        }
        std::string operator()(const SprError::RleOverrun& e) const {
            return fmt::format("sprite {} RLE overruns the pixel buffer", e.id);
        }
    };
    return std::visit(Text{}, error.value);
}

std::filesystem::path default_spr_path() { return base::asset_path("things/800/Velka.spr"); }

std::expected<Sprites, SprError> load_spr(const std::filesystem::path& path) {
    auto bytes = FileBytes::open(path);
    if (!bytes) return std::unexpected(SprError{SprError::Io{std::move(bytes).error()}});
    return parse_spr(std::move(*bytes));
}

// The span's bytes are copied because the result must own its data for later decoding.
std::expected<Sprites, SprError> parse_spr(std::span<const std::uint8_t> bytes) {
    return parse_spr(base::ByteBuffer(bytes.begin(), bytes.end()));
}

std::expected<Sprites, SprError> parse_spr(base::ByteBuffer bytes) { return parse_spr(FileBytes(std::move(bytes))); }

std::expected<Sprites, SprError> parse_spr(FileBytes bytes) {
    Sprites sprites;
    ByteReader r(bytes);
    sprites.signature = SPR_READ(r.u32());
    const std::uint16_t count = SPR_READ(r.u16());
    // The count is only a claim: grow the table as its addresses are read, never ahead of the bytes.
    sprites.offsets.reserve(std::min(std::size_t{count}, r.remaining() / 4));
    for (std::size_t i = 0; i < count; ++i) sprites.offsets.push_back(SPR_READ(r.u32()));

    // Every address either is empty, or lies after the table and no further than the end of the file, so
    // decoding only has to keep its own reads inside the file.
    const std::size_t table_end = header_size + 4 * std::size_t{count};
    for (std::size_t i = 0; i < sprites.offsets.size(); ++i) {
        const std::uint32_t a = sprites.offsets[i];
        // Ids start at 1, so table entry 0 belongs to sprite 1.
        const auto id = static_cast<std::uint16_t>(i + 1);
        // With two sprites the table ends at 6 + 8 = 14, so address 10 is refused and 14 is the
        // lowest accepted.
        if (a != 0 && a < table_end) {
            return std::unexpected(SprError{SprError::AddressOutOfBounds{id, a, table_end}});
        }
        if (a > bytes.size()) return std::unexpected(SprError{SprError::AddressOutOfBounds{id, a, bytes.size()}});
    }
    // The reader looks into `bytes`, so they are moved away only after the last read and check.
    sprites.data = std::move(bytes);
    return sprites;
}

std::expected<std::optional<SpritePixels>, SprError> Sprites::sprite(std::uint16_t id) const {
    // Id 0, an id past the table and an address of 0 all mean no sprite, which is not an error.
    if (id == 0 || id > offsets.size()) return std::nullopt;
    const std::uint32_t address = offsets[id - 1u];
    if (address == 0) return std::nullopt;

    ByteReader r(data);
    SPR_READ(r.seek(address));
    SPR_READ(r.skip(1));  // three colour-key bytes, read one by one so a short file names the missing one
    SPR_READ(r.skip(1));
    SPR_READ(r.skip(1));
    const std::uint16_t size = SPR_READ(r.u16());

    // The zero fill is what makes skipped pixels transparent, since runs write only coloured ones.
    SpritePixels pixels{};
    std::size_t p = 0;
    std::size_t consumed = 0;
    while (consumed < size) {
        const std::uint16_t transparent = SPR_READ(r.u16());
        const std::uint16_t coloured = SPR_READ(r.u16());
        p += 4 * std::size_t{transparent};
        // p counts bytes and may equal `sprite_bytes` here, because a transparent run may end
        // exactly at the last pixel.
        if (p > sprite_bytes) return std::unexpected(SprError{SprError::RleOverrun{id}});
        for (std::uint16_t k = 0; k < coloured; ++k) {
            if (p > sprite_bytes - 4) return std::unexpected(SprError{SprError::RleOverrun{id}});
            pixels[p] = SPR_READ(r.u8());
            pixels[p + 1] = SPR_READ(r.u8());
            pixels[p + 2] = SPR_READ(r.u8());
            pixels[p + 3] = 255;
            p += 4;
        }
        // `size` counts file bytes: two u16 lengths plus three bytes per coloured pixel, so a run
        // of 5 adds 4 + 15 = 19. Even an empty run adds 4, so the loop ends.
        consumed += 4 + 3 * std::size_t{coloured};
    }
    return pixels;
}

}  // namespace kemu::dat::spr
