// The saved window geometry record as the window reads it at start.

#include <cstdint>
#include <string_view>

#include "platform/geometry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kemu::platform::WindowGeometry;
    const auto geometry = WindowGeometry::decode({reinterpret_cast<const char*>(data), size});
    if (geometry) (void)WindowGeometry::encode(*geometry);
    return 0;
}
