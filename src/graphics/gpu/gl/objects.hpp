#pragma once
// The GL ES back end's objects: what the device thread holds for each (its GL names, read and written there) and
// each GPU object's GL side, which records the object's GL work on the device thread. Included by the back
// end's sources only.

#include <GLES3/gl3.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "graphics/gpu/backend_objects.hpp"
#include "graphics/gpu/gl/device_thread.hpp"
#include "graphics/gpu/gpu.hpp"

namespace kemu::graphics::gpu::gl {

// ---- What the device thread holds for each object ----

struct TextureNames {
    GLuint texture = 0;
    GLuint framebuffer = 0;
    bool in_window = false;
    // The window's drawable height, which its rows are counted from (it may differ from the frame's while the
    // window is being resized).
    std::uint32_t window_height = 0;
};

struct BufferNames {
    GLuint buffer = 0;
};

struct PipelineState {
    // Shared by the pipelines made with_blend from one another; deleted with the last of them.
    std::shared_ptr<const GLuint> program;
    GLuint vertex_array = 0;
    GLint clip_y_location = -1;
    Blend blend = Blend::Alpha;
    GLsizei stride = 0;
    std::vector<VertexAttribute> attributes;
};

template <class F>
void record_on(DeviceThread* device, const F& command) {
    if (device != nullptr && device->open()) device->record(command);
}

// ---- Each object's GL side ----

class GlTexture final : public TextureBackend {
public:
    // Takes `names` (its GL objects made by commands recorded before, or none for the window).
    GlTexture(std::shared_ptr<DeviceThread> thread, TextureNames* names);
    ~GlTexture() override;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    // A texture of `info`'s size, format and filtering; its GL objects are made on the device thread.
    static std::unique_ptr<GlTexture> make(std::shared_ptr<DeviceThread> thread, const TextureInfo& info);

    void write(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
               std::span<const std::uint8_t> pixels) override;
    void clear() override;
    void set_filter(Filter filter) override;
    void copy_to(TextureBackend& target, std::uint32_t w, std::uint32_t h) override;
    std::unique_ptr<PassBackend> begin_pass(TextureObject& target, std::optional<ClearColor> clear) override;
    std::unique_ptr<ReadbackBackend> read_back(const TextureObject& texture, std::uint32_t x, std::uint32_t y,
                                               std::uint32_t w, std::uint32_t h, std::uint32_t row_bytes) override;

    // On the device thread only.
    TextureNames& names() const { return *m_names; }

private:
    std::shared_ptr<DeviceThread> m_thread;
    // Read and written on the device thread; freed there after the commands that use them.
    TextureNames* m_names;
};

class GlBuffer final : public BufferBackend {
public:
    GlBuffer(std::shared_ptr<DeviceThread> thread, std::uint64_t size);
    ~GlBuffer() override;
    GlBuffer(const GlBuffer&) = delete;
    GlBuffer& operator=(const GlBuffer&) = delete;

    std::span<std::uint8_t> write_in_place(std::uint64_t offset, std::uint64_t size) override;
    BufferNames& names() const { return *m_names; }

private:
    std::shared_ptr<DeviceThread> m_thread;
    BufferNames* m_names;
};

class GlPipeline final : public PipelineBackend {
public:
    // Compiled and linked on the device thread; the caller waits for the log.
    static std::expected<std::unique_ptr<GlPipeline>, std::string> create(std::shared_ptr<DeviceThread> thread,
                                                                          const PipelineDesc& desc);
    ~GlPipeline() override;
    GlPipeline(const GlPipeline&) = delete;
    GlPipeline& operator=(const GlPipeline&) = delete;

    std::unique_ptr<PipelineBackend> with_blend(const PipelineDesc& desc) const override;
    PipelineState& state() const { return *m_state; }

private:
    GlPipeline(std::shared_ptr<DeviceThread> thread, const PipelineDesc& desc);
    std::shared_ptr<DeviceThread> m_thread;
    // Program, vertex array and blend, on the device thread; the program is shared by the pipelines made
    // with_blend from one another and deleted with the last of them.
    PipelineState* m_state;
};

// The GL side of objects made by a GL device.
inline GlTexture& gl_side(const TextureObject& texture) { return static_cast<GlTexture&>(texture.backend()); }
inline GlBuffer& gl_side(const Buffer& buffer) { return static_cast<GlBuffer&>(buffer.backend()); }
inline GlPipeline& gl_side(const Pipeline& pipeline) { return static_cast<GlPipeline&>(pipeline.backend()); }

}  // namespace kemu::graphics::gpu::gl
