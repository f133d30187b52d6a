#pragma once
// Collects 32 x 32 sprites and writes them as a sprite file: a header, the address table and one
// run-length record per sprite.

#include <cstdint>
#include <span>
#include <vector>

namespace kemu::assetgen {

class SpriteSheet {
public:
    // Adds one 32 x 32 RGBA sprite (4096 bytes; any alpha above 0 counts as opaque) and gives its id.
    // A fully transparent sprite is not stored: its cells use id 0, the empty cell.
    std::uint16_t add(std::span<const std::uint8_t> rgba);

    std::size_t size() const { return m_records.size(); }
    // True once 65535 sprites are stored; further sprites would not have an id.
    bool full() const { return m_records.size() >= 0xFFFF; }

    std::vector<std::uint8_t> encode(std::uint32_t signature) const;

private:
    std::vector<std::vector<std::uint8_t>> m_records;
};

// The run bytes of one sprite record (without colour key and size): pairs of a transparent count and a
// coloured count followed by the coloured pixels' R, G, B. Trailing transparent pixels are left out.
std::vector<std::uint8_t> encode_runs(std::span<const std::uint8_t> rgba);

}  // namespace kemu::assetgen
