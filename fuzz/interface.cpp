// The per-character interface record as the client reads it over the layout it starts from: any bytes,
// decoded as text. What decodes must be written and read again unchanged, or a save would move the layout.

#include <cstdint>
#include <string_view>

#include "base/text.hpp"
#include "client/settings/interface.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vandel::settings::Interface;
    const std::string text =
        kemu::base::decode_utf8_or_latin1(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto layout = vandel::settings::decode_interface(text, Interface{});
    if (vandel::settings::decode_interface(vandel::settings::encode_interface(layout), Interface{}) != layout) {
        __builtin_trap();
    }
    return 0;
}
