// The sprite file, parsed from memory as the loader does, then every sprite decoded as the atlas asks
// for them.

#include <cstdint>
#include <vector>

#include "dat/spr.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kemu::dat::spr;
    auto sprites = parse_spr(std::vector<std::uint8_t>(data, data + size));
    if (!sprites) {
        (void)to_string(sprites.error());
        return 0;
    }
    for (std::size_t id = 0; id <= sprites->offsets.size() + 1 && id <= 0xFFFF; ++id) {
        auto pixels = sprites->sprite(static_cast<std::uint16_t>(id));
        if (!pixels) (void)to_string(pixels.error());
    }
    return 0;
}
