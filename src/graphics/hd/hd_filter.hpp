#pragma once
// The map's pixel-art upscaling filter: its GPU objects, made once on the first upscaled frame, and the one
// render pass that enlarges the composed map by a whole factor with xBR or OmniScale. Called on the UI thread.

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "graphics/graphics_api.hpp"
#include "graphics/renderer.hpp"
#include "graphics/texture.hpp"

namespace kemu::graphics::gpu {
class Buffer;
class Device;
class Pipeline;
}  // namespace kemu::graphics::gpu

namespace kemu::graphics::hd {

class HdFilter {
public:
    ~HdFilter();
    HdFilter(const HdFilter&) = delete;
    HdFilter& operator=(const HdFilter&) = delete;

    // Builds "hd-filter" with its two pipelines "fs_xbr" and "fs_omni" and the 16-byte "hd-filter-params".
    // The error is the shader compiler's or linker's log.
    static std::expected<std::unique_ptr<HdFilter>, std::string> create(gpu::Device& device);

    // Fills `target`, exactly `scale` times the size of `source` on each side, with the upscaled map.
    // `scale` is 2 to 4 and `mode` is not Off (the caller decides that nothing upscales otherwise).
    void run(const Texture& source, const Texture& target, std::uint32_t scale, HdMode mode);

private:
    HdFilter() = default;
    std::unique_ptr<gpu::Pipeline> m_xbr;
    std::unique_ptr<gpu::Pipeline> m_omni;
    std::unique_ptr<gpu::Buffer> m_params;  // the uniform buffer
};

// The renderer's compose-filter hook: creates the filter on its first call and runs it on every call.
// A filter whose shaders do not build is reported once; its frames show the target cleared to black.
ComposeFilter compose_filter();

}  // namespace kemu::graphics::hd
