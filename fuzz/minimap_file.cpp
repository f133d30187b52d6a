// The saved minimap file as the client reads it back: whatever the bytes, the decoder keeps only what its
// intact blocks hold, and what it kept survives being written and read again unchanged.

#include <cstdint>
#include <span>

#include "base/bytes.hpp"
#include "game/minimap.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace minimap = kemu::game::minimap;
    const minimap::LoadedMinimap loaded = minimap::load(std::span<const std::uint8_t>(data, size));
    if (!loaded.report.recognised && !loaded.minimap.tiles.empty()) __builtin_trap();

    kemu::base::ByteWriter out;
    minimap::save(loaded.minimap, out);
    const minimap::LoadedMinimap again = minimap::load(out.data());
    if (!again.report.recognised || again.report.bad_blocks != 0 || again.minimap.tiles != loaded.minimap.tiles) {
        __builtin_trap();
    }
    return 0;
}
