#pragma once
// Which GPU back ends the renderer may use, and the map's upscaling filter (hd/hd_mode.hpp), as chosen in the
// settings.

#include <cstdint>
#include <string_view>

#include "graphics/hd/hd_mode.hpp"

namespace kemu::graphics {

enum class GraphicsApi : std::uint8_t {
    Auto = 0,
    Vulkan = 1,
    DirectX12 = 2,
    OpenGl = 3,
};

// The variant's name, as logged in the field `api`.
std::string_view to_string(GraphicsApi api);

// Whether this build has a back end for the choice: the automatic one, Vulkan and OpenGL ES; Direct3D 12 never
// on this platform. A choice without one falls back to the automatic choice.
constexpr bool api_available(GraphicsApi api) { return api != GraphicsApi::DirectX12; }

}  // namespace kemu::graphics
