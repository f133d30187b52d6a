#pragma once
// The network thread's fixed configuration. Tests shorten the durations; nothing else changes them.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/crypto.hpp"

namespace vandel::net {

using namespace std::chrono_literals;

struct NetConfig {
    // A fresh session key per login exchange; nothing when the OS random source fails (the exchange
    // then fails rather than run with a weak key).
    std::function<std::optional<kemu::protocol::SessionKey>()> new_key;
    std::chrono::milliseconds housekeeping = 1000ms;
    std::chrono::milliseconds failing_after = 5000ms;
    std::chrono::milliseconds reconnect_delay = 2500ms;
    std::chrono::milliseconds drop_after = 35000ms;
    std::chrono::milliseconds logout_grace = 2000ms;
    std::chrono::milliseconds ping_interval = 2000ms;
    std::chrono::milliseconds login_timeout = 30000ms;
    // How long the enter burst waits for each further frame.
    std::chrono::milliseconds burst_frame_wait = 500ms;
    // The server's public key (the compiled-in one unless a setting names another).
    kemu::protocol::Rsa rsa = kemu::protocol::Rsa::thornmere();
};

// 16 bytes from the operating system's random source.
std::optional<kemu::protocol::SessionKey> os_random_key();

NetConfig default_config();

// The configuration the client starts its network thread with: the defaults, with the server key of the
// `rsa_modulus` setting when that holds one. A value that is not a 2048-bit modulus in 512 hexadecimal
// digits is logged as an ERROR and the compiled-in key is used.
NetConfig config_for(std::string_view rsa_modulus);

}  // namespace vandel::net
