// The dock file as the loader reads it: any bytes. Whatever the readers take must be written and read
// again unchanged, or each save would move the player's panels.

#include <cstdint>
#include <string_view>

#include "client/dock_model/saved_dock.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vandel::dock_model;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto cols = decode_saved_cols(text).value_or(std::pair<std::uint64_t, std::uint64_t>{1, 1});
    const auto docks = decode_saved_dock(text);
    const auto panels = decode_saved_panels(text);
    const std::string again = encode_saved_dock(docks, panels, cols.first, cols.second);
    if (decode_saved_cols(again) != cols || decode_saved_dock(again) != docks || decode_saved_panels(again) != panels) {
        __builtin_trap();
    }
    return 0;
}
