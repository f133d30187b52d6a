// A cyclopedia answer as the decoder of the extended message hands its text to the reader: any text gives a
// message or nothing; nothing throws, hangs or runs out of stack, however deep it nests.

#include <cstdint>
#include <string>

#include "base/text.hpp"
#include "game/cyclopedia/message.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The decoder replaces invalid UTF-8 before the reader sees the text.
    const std::string text = kemu::base::decode_utf8_lossy({reinterpret_cast<const char*>(data), size});
    (void)kemu::game::cyclopedia::parse(text);
    return 0;
}
