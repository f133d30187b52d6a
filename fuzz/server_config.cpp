// The login server's address file (host on the first line, port on the second) as the login screen
// reads it (it must be UTF-8).

#include <cstdint>
#include <string_view>

#include "base/text.hpp"
#include "client/persist/credentials.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!kemu::base::is_valid_utf8(text)) return 0;
    const auto address = vandel::persist::decode_server_config(text);
    if (address.host.empty() || address.port.empty()) __builtin_trap();
    return 0;
}
