#pragma once
// Our narrow GPU layer over OpenGL ES 3.0, shaped after the WebGPU-style interface the renderer is written
// against: a device (the GL context SDL creates on the window), textures, vertex buffers, pipelines (a shader
// program plus its blend state), render passes with scissors, the window surface, and read-back of pixels.
// Nothing of GL or SDL leaks out of this header: GL object names are plain integers.
//
// Orientation: every texture holds its top row first, render targets included. Passes flip clip-space y so
// that drawing into a texture stores the picture top row first, and the surface's present step flips it back
// for the window. A frame drawn straight into the window (an sRGB window) keeps GL's bottom row first: its
// passes leave y as it is and its scissors and read-backs count rows from the bottom. Read-back therefore
// yields rows top to bottom whatever the target.
//
// The interface is called from the UI thread. The GL context lives on the device's own thread (see
// device_thread.hpp), which makes every GL call: calls that only change GPU state are recorded and run there
// later, in the order made; calls that return something wait for that thread after everything recorded
// before them. Objects are made on the device last made current (Device::make_current); an object dropped
// while its commands are still queued keeps its GL names until those commands have run.
//
// The same interface has a Vulkan 1.3 back end (vulkan/vulkan.hpp): a device opened there makes every object
// made while it is current a Vulkan one, and each operation below hands such an object to that back end.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;

namespace kemu::graphics::gpu {

class DeviceThread;
struct TextureNames;
struct BufferNames;
struct PipelineState;
struct ReadbackState;

namespace vulkan {
// The Vulkan back end's side of each object, and the one door through which it reaches their insides.
struct Context;
struct TextureState;
struct BufferState;
struct ProgramState;
struct PassState;
struct ReadbackState;
struct Access;
}  // namespace vulkan

enum class TextureFormat : std::uint8_t {
    Rgba8Unorm,
    Rgba8UnormSrgb,
};

bool is_srgb(TextureFormat format);
// The format with sRGB decoding removed; a linear format stays as it is.
TextureFormat linear_twin(TextureFormat format);
std::string_view to_string(TextureFormat format);

enum class Filter : std::uint8_t { Nearest, Linear };

enum class PresentMode : std::uint8_t { Fifo, Mailbox, Immediate };

// What the adapter is: the back end's name, the GL_RENDERER string, and whether it is a software rasteriser.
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

// A texture and the sampler state it is read with (the "bind group" of the renderer's terms).
// Deleting it releases the GL objects.
class TextureObject {
public:
    TextureObject(std::string label, std::uint32_t width, std::uint32_t height, TextureFormat format,
                  Filter filter, bool render_target);
    ~TextureObject();
    TextureObject(const TextureObject&) = delete;
    TextureObject& operator=(const TextureObject&) = delete;
    // The window's own framebuffer as the frame's target: no texture behind it, nothing to sample or write.
    static std::shared_ptr<TextureObject> window_target(std::uint32_t width, std::uint32_t height,
                                                        TextureFormat format);

    const std::string& label() const { return m_label; }
    std::uint32_t width() const { return m_width; }
    std::uint32_t height() const { return m_height; }
    TextureFormat format() const { return m_format; }
    Filter filter() const { return m_filter; }
    bool render_target() const { return m_render_target; }
    bool in_window() const { return m_in_window; }
    // The GL texture; on the device thread only (inside Device::call).
    std::uint32_t gl_name() const;
    TextureNames& names() const { return *m_names; }
    // The Vulkan back end's image; null on GL.
    vulkan::TextureState* vulkan_state() const { return m_vk; }

    // Writes a block of RGBA8 pixels (rows top first, width x 4 bytes each) at (x, y).
    void write(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
               std::span<const std::uint8_t> pixels);
    // Sets every texel to zero on the GPU, so an empty texture costs no buffer of zeros on the CPU side.
    void clear();

    const std::shared_ptr<DeviceThread>& device_thread() const { return m_device; }

private:
    TextureObject();
    std::string m_label;
    std::uint32_t m_width = 1;
    std::uint32_t m_height = 1;
    TextureFormat m_format = TextureFormat::Rgba8UnormSrgb;
    Filter m_filter = Filter::Nearest;
    bool m_render_target = false;
    bool m_in_window = false;
    std::shared_ptr<DeviceThread> m_device;
    // The GL names, read and written on the device thread; freed there after the commands that use them.
    TextureNames* m_names;
    vulkan::TextureState* m_vk = nullptr;
    friend struct vulkan::Access;
};

// Reverses the order of the rows of `pixels` in place: the window's rows come out of GL bottom first.
void flip_rows(std::span<std::uint8_t> pixels, std::size_t row_bytes);

// Copies the top-left w x h block of `source` into `target` unchanged, on the GPU (a grown texture keeps
// what its smaller predecessor held). Both must hold the same format and the block must fit both.
void copy_texture(TextureObject& source, TextureObject& target, std::uint32_t w, std::uint32_t h);

// A vertex buffer of a fixed size.
class Buffer {
public:
    Buffer(std::string label, std::uint64_t size);
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    const std::string& label() const { return m_label; }
    std::uint64_t size() const { return m_size; }
    void write(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // Queues a write of `size` bytes at `offset` whose bytes the caller puts straight into the upload, with
    // no copy: fill the span before anything else is written or recorded on this device. Empty when the
    // write does not fit (or the device has stopped), and then nothing is queued.
    std::span<std::uint8_t> write_in_place(std::uint64_t offset, std::uint64_t size);
    BufferNames& names() const { return *m_names; }

private:
    std::string m_label;
    std::uint64_t m_size;
    std::shared_ptr<DeviceThread> m_device;
    BufferNames* m_names;
    vulkan::BufferState* m_vk = nullptr;
    friend struct vulkan::Access;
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
    // GLSL ES 3.00. A `uniform float u_clip_y` is set to the target's clip-space y factor on every pass:
    // -1 into a texture (stored top row first), 1 into the window.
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

// A linked program, its vertex layout and its blend state.
class Pipeline {
public:
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // Compiles and links; the error is the compiler's or linker's log.
    static std::expected<std::unique_ptr<Pipeline>, std::string> create(PipelineDesc desc);
    // The same shaders and vertex layout with another label and blend state, sharing the linked program:
    // blending is not part of a GL program, so nothing is compiled again.
    static std::unique_ptr<Pipeline> with_blend(const Pipeline& base, std::string label, Blend blend);

    const PipelineDesc& desc() const { return m_desc; }
    PipelineState& state() const { return *m_state; }

private:
    explicit Pipeline(PipelineDesc desc);
    PipelineDesc m_desc;
    std::shared_ptr<DeviceThread> m_device;
    // Program, vertex array and blend, on the device thread; the program is shared by the pipelines made
    // with_blend from one another and deleted with the last of them.
    PipelineState* m_state;
    vulkan::ProgramState* m_vk = nullptr;
    friend struct vulkan::Access;
};

struct ClearColor {
    float r, g, b, a;
};

struct ScissorRect {
    std::uint32_t x, y, w, h;
};

// A render pass into one texture: cleared on begin, drawn into until it is destroyed. Its end hands the
// recorded commands to the device thread.
class RenderPass {
public:
    RenderPass(std::string label, TextureObject& target, std::optional<ClearColor> clear);
    ~RenderPass();
    RenderPass(const RenderPass&) = delete;
    RenderPass& operator=(const RenderPass&) = delete;

    const std::string& label() const { return m_label; }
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
    void apply_attributes();
    const TextureObject& m_target;
    DeviceThread* m_device;
    std::string m_label;
    std::uint32_t m_width;
    std::uint32_t m_height;
    const Pipeline* m_pipeline = nullptr;
    const Buffer* m_vertex_buffer = nullptr;
    bool m_attributes_stale = true;
    vulkan::PassState* m_vk = nullptr;
    friend struct vulkan::Access;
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

// The GL context on the window, plus the window surface. Blending happens in linear light: on an sRGB window
// the frame is drawn straight into it; otherwise into an sRGB texture, copied to the window when presented
// with the sRGB encoding done in the shader.
class Device {
public:
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Starts the device thread and creates the context on the window there (made with SDL_WINDOW_OPENGL and
    // a GL ES 3.0 profile); a context that cannot be made or made current is the error.
    static std::expected<std::unique_ptr<Device>, std::string> open(SDL_Window* window);

    const AdapterInfo& adapter() const { return m_adapter; }
    bool is_vulkan() const { return m_vk != nullptr; }
    const Limits& limits() const { return m_limits; }
    // Objects made from here on, on this thread, belong to this device.
    void make_current();
    // Runs `work` on the device thread with the context current, after everything recorded before it, and
    // waits for it (for tests and tools that call GL themselves).
    void call(const std::function<void()>& work);
    // Waits until everything recorded so far has run, the last swap included.
    void finish();
    // Queues `work` to run on the device thread after everything recorded before it, without waiting.
    void submit(std::function<void()> work);
    // Presented frames the device thread has not finished yet.
    std::uint64_t frames_in_flight() const;
    // The window's framebuffer is sRGB-capable, so frames are drawn straight into it.
    bool draws_into_window() const { return m_window_srgb; }

    SurfaceCapabilities surface_capabilities() const;
    void configure_surface(const SurfaceConfig& config);
    // The target to draw this frame into (the window itself on an sRGB window); valid until present. Waits
    // while more than the surface's desired_maximum_frame_latency presented frames are still being run, so
    // the caller is never further ahead than that. A swap that failed is reported here as Lost.
    std::expected<TextureObject*, AcquireStatus> acquire();
    // Queues the present and the swap.
    void present();
    // Queues a draw of nothing with `pipeline` and `texture` into `target`, or into the frame target (after
    // configure_surface) when none is given, without waiting. A software rasteriser generates the code for a
    // combination of shaders, texture, blending and target format at its first draw; made here, that work runs
    // on the device thread while the caller goes on, instead of falling on the frame that first needs it. No
    // pixel changes.
    void prepare_draw(const Pipeline& pipeline, const TextureObject& texture, TextureObject* target = nullptr);

    std::shared_ptr<TextureObject> create_texture(std::string label, std::uint32_t width, std::uint32_t height,
                                                  TextureFormat format, Filter filter, bool render_target,
                                                  std::span<const std::uint8_t> pixels = {});

    // Reads a rectangle of a texture as RGBA8 rows, top first (blocking; for tests and tools).
    std::vector<std::uint8_t> read_pixels(TextureObject& texture, std::uint32_t x, std::uint32_t y,
                                          std::uint32_t w, std::uint32_t h);

private:
    Device() = default;
    SDL_Window* m_window = nullptr;
    std::shared_ptr<DeviceThread> m_thread;
    // Written on the device thread: the context, and whether the last swap failed.
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    AdapterInfo m_adapter;
    Limits m_limits;
    SurfaceConfig m_config;
    std::shared_ptr<TextureObject> m_frame;
    std::unique_ptr<Pipeline> m_present_pipeline;
    int m_swap_interval = -2;
    bool m_window_srgb = false;
    bool m_srgb_decode = false;
    // The Vulkan back end's instance, device and surface; null on GL.
    std::shared_ptr<vulkan::Context> m_vk;
    friend struct vulkan::Access;
};

// A pixel read-back that never stalls the frame: the constructor records the copy into a pixel-pack
// buffer, and try_map() a frame or more later hands the rows over (top first) once the GPU is done with them.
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
    // The pixels when the copy has finished; none while it is still in flight. Waits for the device thread
    // to run what was recorded before; `wait` also blocks until the GPU is done.
    std::optional<std::vector<std::uint8_t>> try_map(bool wait = false);
    // Waiting for the copy or mapping it failed: it will never be mapped.
    bool failed() const { return m_failed; }

private:
    std::uint32_t m_width;
    std::uint32_t m_height;
    std::uint32_t m_row_bytes = 0;
    std::shared_ptr<DeviceThread> m_device;
    ReadbackState* m_state = nullptr;
    bool m_failed = false;
    vulkan::ReadbackState* m_vk = nullptr;
    friend struct vulkan::Access;
};

}  // namespace kemu::graphics::gpu
