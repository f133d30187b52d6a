/*
 * Turns RGBA sprites into run-length records and packs them into one sprite file. SpriteSheet::add
 * compresses and stores a sprite at once, handing back its id, and encode later writes the stored
 * records in id order behind their address table.
 */
#include "assetgen/spr_writer.hpp"

#include <cassert>
#include <stdexcept>

#include "base/bytes.hpp"

namespace kemu::assetgen {

namespace {
constexpr std::size_t pixels_per_sprite = 32 * 32;
// Written before each record's size; readers never use it.
constexpr std::uint8_t colour_key[3] = {0xFF, 0x00, 0xFF};
}  // namespace

// Three clear pixels, two coloured ones and a clear rest give the counts 3 and 2, then six colour
// bytes: 10 bytes in all.
std::vector<std::uint8_t> encode_runs(std::span<const std::uint8_t> rgba) {
    assert(rgba.size() == pixels_per_sprite * 4);
    base::ByteWriter w;
    std::size_t p = 0;
    const auto coloured = [&](std::size_t i) { return rgba[i * 4 + 3] != 0; };
    while (p < pixels_per_sprite) {
        std::size_t transparent = 0;
        while (p + transparent < pixels_per_sprite && !coloured(p + transparent)) ++transparent;
        // Stopping here leaves a fully clear sprite with no bytes, which is how add recognises it.
        if (p + transparent == pixels_per_sprite) break;
        std::size_t count = 0;
        while (p + transparent + count < pixels_per_sprite && coloured(p + transparent + count)) ++count;
        w.u16(static_cast<std::uint16_t>(transparent));
        w.u16(static_cast<std::uint16_t>(count));
        for (std::size_t i = p + transparent; i < p + transparent + count; ++i) {
            w.u8(rgba[i * 4]), w.u8(rgba[i * 4 + 1]), w.u8(rgba[i * 4 + 2]);
        }
        p += transparent + count;
    }
    return w.take();
}

std::uint16_t SpriteSheet::add(std::span<const std::uint8_t> rgba) {
    auto runs = encode_runs(rgba);
    if (runs.empty()) return 0;
    if (full()) throw std::length_error("sprite sheet holds 65535 sprites already");
    m_records.push_back(std::move(runs));
    // Taken after the push, so ids start at 1 and 0 stays free for the empty cell.
    return static_cast<std::uint16_t>(m_records.size());
}

std::vector<std::uint8_t> SpriteSheet::encode(std::uint32_t signature) const {
    base::ByteWriter w;
    w.u32(signature);
    w.u16(static_cast<std::uint16_t>(m_records.size()));
    const std::size_t table_at = w.size();
    for (std::size_t i = 0; i < m_records.size(); ++i) w.u32(0);
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        // The address counts from the file start: with two sprites the table begins at byte 6 and
        // the first record at 14.
        w.patch_u32(table_at + 4 * i, static_cast<std::uint32_t>(w.size()));
        for (auto b : colour_key) w.u8(b);
        w.u16(static_cast<std::uint16_t>(m_records[i].size()));
        w.bytes(m_records[i]);
    }
    return w.take();
}

}  // namespace kemu::assetgen
