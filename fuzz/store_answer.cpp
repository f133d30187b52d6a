// The web store's JSON bodies as the workers read them: the answer to a POST and the offer list.

#include <cstdint>
#include <string_view>

#include "client/app/store/store_web.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    // Any bytes give an answer or a list (a failure for what is not JSON); nothing throws, hangs or runs out
    // of stack.
    (void)vandel::app::store::parse_answer(body);
    (void)vandel::app::store::parse_offers(body);
    return 0;
}
