// The answer a web site gives to the update check, as the check's worker reads the body it received.

#include <cstdint>
#include <string_view>

#include "client/app/update_gate/update_gate.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto answer = vandel::app::update_gate::version_from_body(body);
    if (answer) {
        // What is accepted is a short plain relative name: it can never step out of a directory or carry a
        // control character into a log line or a path.
        const std::string& v = *answer;
        if (v.empty() || v.size() > vandel::app::update_gate::max_version_bytes || v.find("..") != v.npos ||
            v.find("//") != v.npos || v.front() == '/' || v.back() == '/') {
            __builtin_trap();
        }
        for (const char c : v) {
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                  c == '/' || c == '_')) {
                __builtin_trap();
            }
        }
    } else {
        // A refusal quotes the line with every control character escaped.
        for (const char c : answer.error()) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7F) __builtin_trap();
        }
    }
    return 0;
}
