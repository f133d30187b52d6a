// The per-character interface record as the client reads it over the layout it starts from.

#include <cstdint>
#include <string_view>

#include "client/settings/interface.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto layout = vandel::settings::decode_interface(text, vandel::settings::Interface{});
    (void)vandel::settings::encode_interface(layout);
    return 0;
}
