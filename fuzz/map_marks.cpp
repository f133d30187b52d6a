// The character's map-marks file as the minimap reads it: the bytes as they are on disk. The marks it
// holds must survive being written and read again unchanged, or a save would lose or alter the player's marks.

#include <cstdint>
#include <string_view>

#include "client/mapmarks/map_marks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto marks = vandel::mapmarks::decode_map_marks(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto again = vandel::mapmarks::decode_map_marks(vandel::mapmarks::encode_map_marks(marks));
    if (again.marks != marks.marks) __builtin_trap();
    return 0;
}
