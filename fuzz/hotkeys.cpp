// The hotkeys file as the loader reads it: any bytes, decoded as text. What decodes must survive being
// written and read again unchanged, or a save would lose the player's hotkeys.

#include <cstdint>
#include <string_view>

#include "base/text.hpp"
#include "client/hotkey_model/hotkeys_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        kemu::base::decode_utf8_or_latin1(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto config = vandel::hotkey_model::decode_hotkeys(text);
    if (vandel::hotkey_model::decode_hotkeys(vandel::hotkey_model::encode_hotkeys(config)) != config) __builtin_trap();
    return 0;
}
