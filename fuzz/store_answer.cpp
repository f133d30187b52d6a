// The web store's JSON answer to a session request, as the session worker reads the body it received.

#include <cstdint>
#include <string_view>

#include "client/app/store/store_session.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    // Any bytes give an answer (a failure for what is not JSON); nothing throws, hangs or runs out of stack.
    (void)vandel::app::store::parse_answer(body);
    return 0;
}
