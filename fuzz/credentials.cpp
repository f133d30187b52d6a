// The remembered-login file's text as the login screen reads it (it must be UTF-8; other text is set
// aside before decoding).

#include <cstdint>
#include <string_view>

#include "base/text.hpp"
#include "client/persist/credentials.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!kemu::base::is_valid_utf8(text)) return 0;
    const auto decoded = vandel::persist::decode_login(text);
    // A password is only ever kept together with its account.
    if (decoded && !decoded->login.save_account && !decoded->login.password.expose().empty()) __builtin_trap();
    return 0;
}
