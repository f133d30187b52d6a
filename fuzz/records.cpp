// The client's text records (ignore list, outfit presets, tracked quests, VIP list and markers, battle
// list, combat modes, top bar, minimap zoom, the list files and the remembered login): the first byte picks the
// record, the rest is its file. Whatever is read must be written and read again unchanged, or a save would change it.

#include <cstdint>
#include <string_view>

#include "client/support/record_round_trips.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto records = vandel::testing::records();
    if (size == 0) return 0;
    const auto& record = records[data[0] % records.size()];
    if (!record.holds(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1))) __builtin_trap();
    return 0;
}
