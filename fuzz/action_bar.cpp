// An action bar's record as the loader reads it: any bytes, decoded as text. What decodes must survive
// being written and read again unchanged, or a save would lose the bar's cells.

#include <cstdint>
#include <string_view>

#include "base/text.hpp"
#include "client/actionbar/action_bar.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        kemu::base::decode_utf8_or_latin1(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto bar = vandel::actionbar::decode_action_bar(text);
    if (vandel::actionbar::decode_action_bar(vandel::actionbar::encode_action_bar(bar)) != bar) __builtin_trap();
    return 0;
}
