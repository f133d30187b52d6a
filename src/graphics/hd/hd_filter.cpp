/*
 * Enlarges one texture into another with a single triangle, through one of two pipelines that
 * differ in their fragment stage. The factory builds both pipelines and a small uniform buffer up
 * front; each run writes the scale into that buffer, then opens the pass that reads it. The hook
 * at the end keeps the filter in shared state, so building is tried once and its outcome holds for
 * later frames.
 */
#include "graphics/hd/hd_filter.hpp"

#include <spdlog/spdlog.h>

#include <array>
#include <cstring>

#include "graphics/gpu/gpu.hpp"
#include "graphics/hd/hd_shader.hpp"

namespace kemu::graphics::hd {
namespace {

// The pipelines' block declaration and the binding in run must agree on this index.
constexpr std::uint32_t kParamsBinding = 1;

std::expected<std::unique_ptr<gpu::Pipeline>, std::string> make_pipeline(gpu::Device& device, const char* label,
                                                                         HdMode mode) {
    return gpu::Pipeline::create(device, {.label = label,
                                  .vertex_source = hd_vertex_source(),
                                  .fragment_source = hd_fragment_source(mode),
                                  .vertex_spirv = hd_vertex_spirv(),
                                  .fragment_spirv = hd_fragment_spirv(mode),
                                  .stride = 0,
                                  .attributes = {},
                                  .blend = gpu::Blend::Replace,
                                  .uniform_blocks = {{"Params", kParamsBinding}}});
}

}  // namespace

// Defined here because the header only forward-declares the GPU types, and unique_ptr needs them
// complete to delete them.
HdFilter::~HdFilter() = default;

std::expected<std::unique_ptr<HdFilter>, std::string> HdFilter::create(gpu::Device& device) {
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<HdFilter> filter(new HdFilter());
    auto xbr = make_pipeline(device, "fs_xbr", HdMode::Xbr);
    if (!xbr) return std::unexpected(xbr.error());
    auto omni = make_pipeline(device, "fs_omni", HdMode::Omni);
    if (!omni) return std::unexpected(omni.error());
    // Stored only once both have built, so run can dereference either pipeline without a check.
    filter->m_xbr = std::move(*xbr);
    filter->m_omni = std::move(*omni);

    // "hd-filter-params": scale and three words of padding, as the std140 block lays them out.
    filter->m_params = std::make_unique<gpu::Buffer>(device, "hd-filter-params", 16);
    return filter;
}

void HdFilter::run(const Texture& source, const Texture& target, std::uint32_t scale, HdMode mode) {
    // Returns before the pass opens, so the target is not even cleared.
    if (!source.bind_group || !target.bind_group || mode == HdMode::Off) return;

    // 1. Parameters.
    const std::array<float, 4> params = {static_cast<float>(scale), 0.0f, 0.0f, 0.0f};
    m_params->write(0, {reinterpret_cast<const std::uint8_t*>(params.data()), sizeof params});

    // 2-4. One pass, cleared to opaque black, one triangle with the mode's pipeline.
    const gpu::Pipeline& pipeline = mode == HdMode::Xbr ? *m_xbr : *m_omni;
    gpu::RenderPass pass("hd-filter-pass", *target.bind_group, gpu::ClearColor{0.0f, 0.0f, 0.0f, 1.0f});
    pass.set_pipeline(pipeline);
    pass.set_texture(*source.bind_group);
    // Taken from the actual formats on each run, since the shader must undo an sRGB conversion
    // only where a load or store makes one.
    pass.set_uniform("u_source_srgb", gpu::is_srgb(source.bind_group->format()) ? 1 : 0);
    pass.set_uniform("u_target_srgb", gpu::is_srgb(target.bind_group->format()) ? 1 : 0);
    pass.set_uniform_buffer(kParamsBinding, m_params.get());
    pass.draw(0, 3);
    pass.set_uniform_buffer(kParamsBinding, nullptr);
}

ComposeFilter compose_filter() {
    struct Slot {
        std::unique_ptr<HdFilter> filter;
        bool failed = false;
    };
    // Copies of the returned callable share this slot, and with it one filter.
    auto slot = std::make_shared<Slot>();
    return [slot](gpu::Device& device, const Texture& source, const Texture& target, std::uint32_t scale,
                  HdMode mode) {
        if (!slot->filter && !slot->failed) {
            auto made = HdFilter::create(device);
            if (made) {
                slot->filter = std::move(*made);
            } else {
                // Without this flag a failed build would be repeated and logged on every frame.
                slot->failed = true;
                spdlog::error("hd: filter unavailable e={}", made.error());
            }
        }
        if (slot->filter) {
            slot->filter->run(source, target, scale, mode);
        } else if (target.bind_group) {
            // Opening the pass with a clear colour and drawing nothing is what blackens the
            // target.
            gpu::RenderPass clear("hd-filter-pass", *target.bind_group, gpu::ClearColor{0.0f, 0.0f, 0.0f, 1.0f});
        }
    };
}

}  // namespace kemu::graphics::hd
