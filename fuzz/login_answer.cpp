// The login server's answer: one frame, parsed into the character list or a refusal.

#include <cstdint>

#include "protocol/login.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kemu::protocol::InputMessage message(kemu::protocol::Bytes(data, data + size));
    auto answer = kemu::protocol::login::parse_character_list(message);
    if (answer) {
        for (const auto& character : answer->characters) (void)kemu::protocol::login::dotted_address(character.ip);
    } else {
        (void)kemu::protocol::login::to_string(answer.error());
    }
    return 0;
}
