#pragma once
// Our narrow GPU layer, shaped after the WebGPU-style interface the renderer is written against: a device on the
// window, textures, vertex and uniform buffers, pipelines (shaders, vertex layout and blend state), render passes
// with scissors, the window surface, and read-back of pixels.
//
// Two back ends implement it, each in a folder of its own: Vulkan 1.3 (vulkan/vulkan_backend.hpp) and OpenGL ES
// 3.0 (gl/gl_backend.hpp). The back end is chosen once, when its device is opened (graphics/backend.hpp): the
// device is that back end's, and every object it makes carries that back end's side with it
// (backend_objects.hpp), so nothing here asks which back end it runs on. Nothing of Vulkan, GL or SDL leaks out
// of this header.
//
// Orientation: every texture holds its top row first, render targets included, and read-back yields rows top to
// bottom whatever the target; a back end whose window counts rows from the bottom turns them itself.
//
// The interface is called from the UI thread. A back end may run the GPU's work on threads of its own, in the
// order it was asked for; calls that return something wait for everything asked before them. An object
// dropped while work that uses it is still queued keeps what the GPU needs until that work has run, and an
// object may outlive its device.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kemu::graphics::gpu {

class Device;
// The back end's side of each object (backend_objects.hpp).
class TextureBackend;
class BufferBackend;
class PipelineBackend;
class PassBackend;
class ReadbackBackend;

enum class TextureFormat : std::uint8_t {
    Rgba8Unorm,
    Rgba8UnormSrgb,
};

bool is_srgb(TextureFormat format);
std::string_view to_string(TextureFormat format);

enum class Filter : std::uint8_t { Nearest, Linear };

enum class PresentMode : std::uint8_t { Fifo, Mailbox, Immediate };

// What the adapter is: the back end's name ("Vulkan" or "Gl"), the adapter's own name, and whether it is a
// software rasteriser.
struct AdapterInfo {
    std::string backend;
    std::string name;
    bool software = false;
    // Textures can be viewed in their format's linear twin (see Texture::raw_view in the renderer).
    bool view_formats = true;
};

struct Limits {
    std::uint32_t max_texture_dimension_2d = 2048;
    std::uint64_t max_buffer_size = 268435456;
};

// What a texture is. Sides are at least 1.
struct TextureInfo {
    std::string label;
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    TextureFormat format = TextureFormat::Rgba8UnormSrgb;
    Filter filter = Filter::Nearest;
    bool render_target = false;
    // The window's own image as the frame's target: nothing to sample or write.
    bool in_window = false;
};

// A texture and the sampler state it is read with (the "bind group" of the renderer's terms). Made by a device
// (Device::create_texture, or the surface for its frame targets); deleting it releases what its back end made.
class TextureObject {
public:
    TextureObject(TextureInfo info, std::unique_ptr<TextureBackend> backend);
    ~TextureObject();
    TextureObject(const TextureObject&) = delete;
    TextureObject& operator=(const TextureObject&) = delete;

    std::uint32_t width() const { return m_info.width; }
    std::uint32_t height() const { return m_info.height; }
    TextureFormat format() const { return m_info.format; }
    Filter filter() const { return m_info.filter; }
    bool in_window() const { return m_info.in_window; }

    // Writes a block of RGBA8 pixels (rows top first, width x 4 bytes each) at (x, y).
    void write(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
               std::span<const std::uint8_t> pixels);
    // Sets every texel to zero on the GPU, so an empty texture costs no buffer of zeros on the CPU side.
    void clear();
    // Samples it with `filter` in the draws recorded from now on.
    void set_filter(Filter filter);

    // The back end's side, for the back end that made it.
    TextureBackend& backend() const { return *m_backend; }

private:
    TextureInfo m_info;
    std::unique_ptr<TextureBackend> m_backend;
};

// Copies the top-left w x h block of `source` into `target` unchanged, on the GPU (a grown texture keeps
// what its smaller predecessor held). Both must hold the same format and the block must fit both.
void copy_texture(TextureObject& source, TextureObject& target, std::uint32_t w, std::uint32_t h);

// A vertex (or uniform) buffer of a fixed size, on the device that makes it.
class Buffer {
public:
    Buffer(Device& device, std::string label, std::uint64_t size);
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    std::uint64_t size() const { return m_size; }
    void write(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // Queues a write of `size` bytes at `offset` whose bytes the caller puts straight into the upload, with
    // no copy: fill the span before anything else is written or recorded on this device. Empty when the
    // write does not fit (or the device has stopped), and then nothing is queued.
    std::span<std::uint8_t> write_in_place(std::uint64_t offset, std::uint64_t size);

    BufferBackend& backend() const { return *m_backend; }

private:
    std::string m_label;
    std::uint64_t m_size;
    std::unique_ptr<BufferBackend> m_backend;
};

enum class Blend : std::uint8_t {
    // colour: src * src.a + dst * (1 - src.a); alpha: src + dst * (1 - src.a)
    Alpha,
    // colour: src * dst; alpha: dst kept
    Multiply,
    // no blending: the source replaces the target
    Replace,
};

// One vertex attribute: `components` f32 at `offset` bytes into each vertex.
struct VertexAttribute {
    std::uint32_t location;
    std::uint32_t components;
    std::uint32_t offset;
};

// A uniform block of the shaders and the buffer binding it reads (see RenderPass::set_uniform_buffer).
struct UniformBlock {
    std::string name;
    std::uint32_t binding;
};

struct PipelineDesc {
    std::string label;
    // GLSL ES 3.00, for the GL ES back end. A `uniform float u_clip_y` is set to the target's clip-space y
    // factor on every pass: -1 into a texture (stored top row first), 1 into GL's window.
    std::string vertex_source;
    std::string fragment_source;  // GLSL ES 3.00; samples `u_texture` (unit 0)
    // The same two stages compiled to SPIR-V at build time, for the Vulkan back end (graphics/shaders). The
    // plain uniforms are push constants there, set by name as on GL.
    std::span<const std::uint32_t> vertex_spirv = {};
    std::span<const std::uint32_t> fragment_spirv = {};
    std::uint32_t stride = 0;
    std::vector<VertexAttribute> attributes;
    Blend blend = Blend::Alpha;
    std::vector<UniformBlock> uniform_blocks = {};
};

// Compiled shaders, their vertex layout and their blend state.
class Pipeline {
public:
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // Compiles and links on `device`; the error is the compiler's or linker's log.
    static std::expected<std::unique_ptr<Pipeline>, std::string> create(Device& device, PipelineDesc desc);
    // The same shaders and vertex layout with another label and blend state, sharing the compiled program:
    // blending is not part of the shaders, so nothing is compiled again.
    static std::unique_ptr<Pipeline> with_blend(const Pipeline& base, std::string label, Blend blend);

    const PipelineDesc& desc() const { return m_desc; }
    PipelineBackend& backend() const { return *m_backend; }

private:
    Pipeline(PipelineDesc desc, std::unique_ptr<PipelineBackend> backend);
    PipelineDesc m_desc;
    std::unique_ptr<PipelineBackend> m_backend;
};

struct ClearColor {
    float r, g, b, a;
};

struct ScissorRect {
    std::uint32_t x, y, w, h;
};

// A render pass into one texture: cleared on begin, drawn into until it is destroyed. Its end hands the
// recorded work to the device.
class RenderPass {
public:
    RenderPass(std::string label, TextureObject& target, std::optional<ClearColor> clear);
    ~RenderPass();
    RenderPass(const RenderPass&) = delete;
    RenderPass& operator=(const RenderPass&) = delete;

    std::uint32_t width() const { return m_width; }
    std::uint32_t height() const { return m_height; }

    void set_pipeline(const Pipeline& pipeline);
    // None turns the scissor test off.
    void set_scissor(std::optional<ScissorRect> scissor);
    void set_texture(const TextureObject& texture);
    void set_vertex_buffer(const Buffer& buffer);
    // Sets an int uniform of the current pipeline's program; `name` is a string literal (read when the
    // command runs).
    void set_uniform(const char* name, std::int32_t value);
    // Binds a buffer to a uniform block binding; none unbinds it.
    void set_uniform_buffer(std::uint32_t binding, const Buffer* buffer);
    void draw(std::uint32_t first_vertex, std::uint32_t vertex_count);

private:
    std::string m_label;
    std::uint32_t m_width;
    std::uint32_t m_height;
    std::unique_ptr<PassBackend> m_backend;
};

// Surface configuration, as the renderer keeps it.
struct SurfaceConfig {
    TextureFormat format = TextureFormat::Rgba8UnormSrgb;
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    PresentMode present_mode = PresentMode::Fifo;
    std::uint32_t desired_maximum_frame_latency = 1;
    bool copy_source = true;
    friend bool operator==(const SurfaceConfig&, const SurfaceConfig&) = default;
};

struct SurfaceCapabilities {
    std::vector<TextureFormat> formats;
    std::vector<PresentMode> present_modes;
    bool copy_source = true;
};

enum class AcquireStatus : std::uint8_t { Success, Suboptimal, Timeout, Occluded, Outdated, Lost, Validation };

// The device on the window, plus the window surface, as one back end opens it (gl/gl_backend.hpp,
// vulkan/vulkan_backend.hpp). Blending happens in linear light whatever the surface's format.
class Device {
public:
    virtual ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const AdapterInfo& adapter() const { return m_adapter; }
    const Limits& limits() const { return m_limits; }
    // Runs `work` after everything recorded before it, with the back end's GPU context current (on GL's device
    // thread), and waits for it (for tests and tools that call the GPU themselves).
    virtual void call(const std::function<void()>& work) = 0;
    // Waits until everything recorded so far has run on the GPU, the last presentation included.
    virtual void finish() = 0;
    // Queues `work` to run after everything recorded before it, without waiting.
    virtual void submit(std::function<void()> work) = 0;
    // Presented frames the GPU has not finished yet.
    virtual std::uint64_t frames_in_flight() const = 0;
    // Frames are drawn straight into the window (GL's sRGB-capable window framebuffer) rather than into a
    // frame texture or a swapchain image.
    virtual bool draws_into_window() const = 0;

    virtual SurfaceCapabilities surface_capabilities() const = 0;
    virtual void configure_surface(const SurfaceConfig& config) = 0;
    // The target to draw this frame into; valid until present. Waits while more than the surface's
    // desired_maximum_frame_latency presented frames are still being run (on GL without vertical sync: have
    // not begun their swap), so the caller is never further ahead than that. A swap that failed is reported
    // here as Lost.
    virtual std::expected<TextureObject*, AcquireStatus> acquire() = 0;
    // Queues the present.
    virtual void present() = 0;
    // Queues a draw of nothing with `pipeline` and `texture` into `target`, or into a target in the frame's
    // format (after configure_surface) when none is given, without waiting. A software rasteriser generates the
    // code for a combination of shaders, texture, blending and target format at its first draw; made here, that
    // work runs while the caller goes on, instead of falling on the frame that first needs it. No pixel changes.
    void prepare_draw(const Pipeline& pipeline, const TextureObject& texture, TextureObject* target = nullptr);

    std::shared_ptr<TextureObject> create_texture(std::string label, std::uint32_t width, std::uint32_t height,
                                                  TextureFormat format, Filter filter, bool render_target,
                                                  std::span<const std::uint8_t> pixels = {});

    // Reads a rectangle of a texture as RGBA8 rows, top first (blocking; for tests and tools).
    std::vector<std::uint8_t> read_pixels(TextureObject& texture, std::uint32_t x, std::uint32_t y,
                                          std::uint32_t w, std::uint32_t h);

protected:
    Device() = default;
    AdapterInfo m_adapter;
    Limits m_limits;

private:
    friend class Buffer;
    friend class Pipeline;
    // The back end's side of each new object; `info` has sides of at least 1.
    virtual std::unique_ptr<TextureBackend> make_texture(const TextureInfo& info) = 0;
    virtual std::unique_ptr<BufferBackend> make_buffer(std::uint64_t size) = 0;
    virtual std::expected<std::unique_ptr<PipelineBackend>, std::string> make_pipeline(const PipelineDesc& desc) = 0;
    // Where prepare_draw draws when it is named no target: a target in the frame's format that can be drawn into
    // now; null before the surface is configured.
    virtual std::shared_ptr<TextureObject> preparation_target() = 0;
    // Hands what was recorded so far to the GPU without waiting (the driver makes its code when the work runs),
    // unless it belongs to the frame being drawn.
    virtual void flush() = 0;
};

// A pixel read-back that never stalls the frame: the constructor records the copy into a buffer the CPU can
// read, and try_map() a frame or more later hands the rows over (top first) once the GPU is done with them.
class Readback {
public:
    // Rows are `row_bytes` apart in the result (at least w x 4; 0 means exactly that).
    Readback(TextureObject& texture, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
             std::uint32_t row_bytes = 0);
    ~Readback();
    Readback(const Readback&) = delete;
    Readback& operator=(const Readback&) = delete;

    std::uint32_t width() const { return m_width; }
    std::uint32_t height() const { return m_height; }
    // The pixels when the copy has finished; none while it is still in flight. Waits for the device to run
    // what was recorded before; `wait` also blocks until the GPU is done.
    std::optional<std::vector<std::uint8_t>> try_map(bool wait = false);
    // Waiting for the copy or mapping it failed: it will never be mapped.
    bool failed() const;

private:
    std::uint32_t m_width;
    std::uint32_t m_height;
    // None for a block outside the texture or a device that has stopped: it maps to no pixels.
    std::unique_ptr<ReadbackBackend> m_backend;
};

}  // namespace kemu::graphics::gpu
