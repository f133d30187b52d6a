// The settings file's text as the loader hands it on (it must be UTF-8; other text is set aside
// before decoding). What decodes must encode and decode to the same settings, or a save would change them.

#include <cstdint>
#include <string_view>

#include "base/text.hpp"
#include "client/settings/settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!kemu::base::is_valid_utf8(text)) return 0;
    const auto settings = vandel::settings::decode_settings(text);
    if (vandel::settings::decode_settings(vandel::settings::encode_settings(settings)) != settings) __builtin_trap();
    return 0;
}
