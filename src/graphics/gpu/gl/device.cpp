// The GL ES back end's device: the context on the window (made and kept current on the device thread), the
// window surface, presentation and frame pacing.

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "graphics/gpu/gl/gl_backend.hpp"
#include "graphics/gpu/gl/objects.hpp"

namespace kemu::graphics::gpu::gl {

namespace {

bool names_software_rasteriser(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software"}) {
        if (name.find(soft) != std::string::npos) return true;
    }
    return false;
}

std::string gl_string(GLenum which) {
    const auto* s = reinterpret_cast<const char*>(glGetString(which));
    return s ? std::string(s) : std::string();
}

// Draws the frame texture onto the window, flipped to the window's bottom-up rows.
constexpr const char* present_vertex = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The frame's stored bytes already are the sRGB encoding of its linear light: with the texture's decoding
// switched off the present pass copies them as they are, with no per-pixel arithmetic.
constexpr const char* present_copy_fragment = R"(#version 300 es
precision highp float;
uniform highp sampler2D u_texture;
out vec4 out_color;
void main() {
    ivec2 size = textureSize(u_texture, 0);
    ivec2 at = ivec2(int(gl_FragCoord.x), size.y - 1 - int(gl_FragCoord.y));
    at = clamp(at, ivec2(0), size - 1);
    out_color = texture(u_texture, (vec2(at) + 0.5) / vec2(size));
}
)";

// Where the texture's decoding cannot be switched off: decode on the fetch, encode again here.
constexpr const char* present_encode_fragment = R"(#version 300 es
precision highp float;
uniform highp sampler2D u_texture;
out vec4 out_color;
vec3 encode(vec3 c) {
    vec3 lo = c * 12.92;
    vec3 hi = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
    return mix(hi, lo, vec3(lessThanEqual(c, vec3(0.0031308))));
}
void main() {
    ivec2 size = textureSize(u_texture, 0);
    ivec2 at = ivec2(int(gl_FragCoord.x), size.y - 1 - int(gl_FragCoord.y));
    at = clamp(at, ivec2(0), size - 1);
    vec4 c = texelFetch(u_texture, at, 0);
    out_color = vec4(encode(clamp(c.rgb, 0.0, 1.0)), c.a);
}
)";

bool has_gl_extension(std::string_view name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e != nullptr && name == e) return true;
    }
    return false;
}

constexpr GLenum texture_srgb_decode = 0x8A48;  // GL_TEXTURE_SRGB_DECODE_EXT
constexpr GLenum skip_decode = 0x8A4A;          // GL_SKIP_DECODE_EXT
constexpr GLenum decode = 0x8A49;               // GL_DECODE_EXT

constexpr std::string_view present_copy_label = "present-copy-pipeline";
constexpr std::string_view present_encode_label = "present-pipeline";

// The context on the window plus the window surface: an sRGB window takes the frame directly; otherwise the
// frame is an sRGB texture that presenting copies to the window.
class GlDevice final : public Device {
public:
    ~GlDevice() override;
    static std::expected<std::unique_ptr<Device>, std::string> open(SDL_Window* window);

    void call(const std::function<void()>& work) override;
    void finish() override;
    void submit(std::function<void()> work) override;
    std::uint64_t frames_in_flight() const override;
    bool draws_into_window() const override { return m_window_srgb; }
    SurfaceCapabilities surface_capabilities() const override;
    void configure_surface(const SurfaceConfig& config) override;
    std::expected<TextureObject*, AcquireStatus> acquire() override;
    void present() override;

private:
    GlDevice() = default;
    std::unique_ptr<TextureBackend> make_texture(const TextureInfo& info) override;
    std::unique_ptr<BufferBackend> make_buffer(std::uint64_t size) override;
    std::expected<std::unique_ptr<PipelineBackend>, std::string> make_pipeline(const PipelineDesc& desc) override;
    // The frame target itself: GL draws into it at any time.
    std::shared_ptr<TextureObject> preparation_target() override;
    void flush() override;

    std::expected<std::unique_ptr<Pipeline>, std::string> present_pipeline(bool copy);
    // The window's own framebuffer as the frame's target: no texture behind it, nothing to sample or write.
    std::shared_ptr<TextureObject> window_target(std::uint32_t width, std::uint32_t height);

    SDL_Window* m_window = nullptr;
    std::shared_ptr<DeviceThread> m_thread;
    // Made on the device thread.
    SDL_GLContext m_context = nullptr;
    SurfaceConfig m_config;
    std::shared_ptr<TextureObject> m_frame;
    std::unique_ptr<Pipeline> m_present_pipeline;
    int m_swap_interval = -2;
    bool m_window_srgb = false;
    bool m_srgb_decode = false;
};

GlDevice::~GlDevice() {
    if (!m_thread) return;
    // The device's own objects go first, their deletions queued before the context's.
    m_frame.reset();
    m_present_pipeline.reset();
    if (m_context != nullptr) {
        m_thread->call([window = m_window, context = m_context] {
            SDL_GL_MakeCurrent(window, nullptr);
            SDL_GL_DeleteContext(context);
        });
    }
    m_thread->stop();
}

std::expected<std::unique_ptr<Device>, std::string> GlDevice::open(SDL_Window* window) {
    if (window == nullptr) return std::unexpected(std::string("no window"));
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0) {
        return std::unexpected(std::string("the window was not made for OpenGL"));
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);

    std::unique_ptr<GlDevice> device(new GlDevice());
    device->m_window = window;
    device->m_thread = std::make_shared<DeviceThread>();
    // The context is made and stays current on the device thread; the caller waits for what it reports.
    std::optional<std::string> error;
    GlDevice& d = *device;
    d.m_thread->call([&] {
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context == nullptr) {
            error = std::string(SDL_GetError());
            return;
        }
        d.m_context = context;
        if (SDL_GL_MakeCurrent(window, context) != 0) {
            error = std::string(SDL_GetError());
            return;
        }
        GLint major = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        const std::string version = gl_string(GL_VERSION);
        if (major < 3 || version.find("OpenGL ES") == std::string::npos) {
            error = "OpenGL ES 3.0 is not available (got " + version + ")";
            return;
        }
        d.m_adapter.backend = "Gl";
        d.m_adapter.name = gl_string(GL_RENDERER);
        d.m_adapter.software = names_software_rasteriser(d.m_adapter.name);
        GLint max_texture = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture);
        d.m_limits.max_texture_dimension_2d = static_cast<std::uint32_t>(std::max(max_texture, 1));

        // The window's framebuffer decides the form: an sRGB one takes the frame directly, with no texture and
        // no present pass; otherwise the surface is an sRGB texture wherever the driver offers it (see
        // configure_surface).
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint encoding = GL_LINEAR;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING,
                                              &encoding);
        d.m_window_srgb = encoding == GL_SRGB;
        d.m_srgb_decode = has_gl_extension("GL_EXT_texture_sRGB_decode");
    });
    if (error) return std::unexpected(std::move(*error));
    if (device->m_window_srgb) return device;
    auto present = device->present_pipeline(device->m_srgb_decode);
    if (!present) return std::unexpected(present.error());
    device->m_present_pipeline = std::move(*present);
    return device;
}

std::expected<std::unique_ptr<Pipeline>, std::string> GlDevice::present_pipeline(bool copy) {
    return Pipeline::create(*this, {.label = std::string(copy ? present_copy_label : present_encode_label),
                                    .vertex_source = present_vertex,
                                    .fragment_source = copy ? present_copy_fragment : present_encode_fragment,
                                    .stride = 0,
                                    .attributes = {},
                                    .blend = Blend::Replace});
}

std::shared_ptr<TextureObject> GlDevice::window_target(std::uint32_t width, std::uint32_t height) {
    TextureInfo info{.label = "window-surface",
                     .width = std::max<std::uint32_t>(width, 1),
                     .height = std::max<std::uint32_t>(height, 1),
                     .format = TextureFormat::Rgba8UnormSrgb,
                     .filter = Filter::Nearest,
                     .render_target = true,
                     .in_window = true};
    // Set before any command of the device reads it.
    auto* names = new TextureNames();
    names->in_window = true;
    names->window_height = info.height;
    return std::make_shared<TextureObject>(std::move(info), std::make_unique<GlTexture>(m_thread, names));
}

std::unique_ptr<TextureBackend> GlDevice::make_texture(const TextureInfo& info) {
    return GlTexture::make(m_thread, info);
}

std::unique_ptr<BufferBackend> GlDevice::make_buffer(std::uint64_t size) {
    return std::make_unique<GlBuffer>(m_thread, size);
}

std::expected<std::unique_ptr<PipelineBackend>, std::string> GlDevice::make_pipeline(const PipelineDesc& desc) {
    return GlPipeline::create(m_thread, desc);
}

std::shared_ptr<TextureObject> GlDevice::preparation_target() { return m_thread->open() ? m_frame : nullptr; }

void GlDevice::flush() { m_thread->flush(); }

void GlDevice::call(const std::function<void()>& work) { m_thread->call(work); }

void GlDevice::finish() {
    m_thread->call([] {});
}

void GlDevice::submit(std::function<void()> work) {
    if (!m_thread->open()) return;
    auto* task = new std::function<void()>(std::move(work));
    m_thread->record([task](const CommandList&) {
        (*task)();
        delete task;
    });
    m_thread->flush();
}

std::uint64_t GlDevice::frames_in_flight() const { return m_thread->frames_in_flight(); }

SurfaceCapabilities GlDevice::surface_capabilities() const {
    // GL swaps either wait for vertical blank (interval 1) or do not (interval 0). An sRGB window encodes
    // every write, so it has no linear format.
    if (m_window_srgb) {
        return {.formats = {TextureFormat::Rgba8UnormSrgb},
                .present_modes = {PresentMode::Fifo, PresentMode::Immediate},
                .copy_source = true};
    }
    return {.formats = {TextureFormat::Rgba8UnormSrgb, TextureFormat::Rgba8Unorm},
            .present_modes = {PresentMode::Fifo, PresentMode::Immediate},
            .copy_source = true};
}

void GlDevice::configure_surface(const SurfaceConfig& config) {
    m_config = config;
    m_config.width = std::max<std::uint32_t>(config.width, 1);
    m_config.height = std::max<std::uint32_t>(config.height, 1);
    const int interval = config.present_mode == PresentMode::Fifo ? 1 : 0;
    if (interval != m_swap_interval) {
        // A driver that refuses the interval keeps its own; that is not worth failing a frame for.
        m_thread->record([interval](const CommandList&) { SDL_GL_SetSwapInterval(interval); });
        m_swap_interval = interval;
    }
    if (m_window_srgb) {
        if (!m_frame || m_frame->width() != m_config.width || m_frame->height() != m_config.height) {
            m_frame = window_target(m_config.width, m_config.height);
        }
        return;
    }
    // An sRGB frame holds the window's bytes already: copied as they are where the driver can skip the
    // decoding, else decoded on the fetch and encoded again. A linear frame is always encoded on the way.
    const bool copy = is_srgb(m_config.format) && m_srgb_decode;
    const std::string_view wanted = copy ? present_copy_label : present_encode_label;
    if (!m_present_pipeline || m_present_pipeline->desc().label != wanted) {
        auto present = present_pipeline(copy);
        if (present) m_present_pipeline = std::move(*present);
    }
    if (!m_frame || m_frame->width() != m_config.width || m_frame->height() != m_config.height ||
        m_frame->format() != m_config.format) {
        m_frame = create_texture("surface-texture", m_config.width, m_config.height, m_config.format,
                                 Filter::Nearest, true);
    }
}

std::expected<TextureObject*, AcquireStatus> GlDevice::acquire() {
    if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0) return std::unexpected(AcquireStatus::Occluded);
    if (!m_frame) return std::unexpected(AcquireStatus::Outdated);
    // Frame pacing: never further ahead of the device thread than the surface allows.
    m_thread->wait_for_frames(std::max<std::uint32_t>(m_config.desired_maximum_frame_latency, 1));
    if (m_frame->in_window()) {
        m_thread->record([window = m_window, n = &gl_side(*m_frame).names()](const CommandList&) {
            int w = 0;
            int h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            n->window_height = static_cast<std::uint32_t>(std::max(h, 1));
        });
    }
    return m_frame.get();
}

void GlDevice::present() {
    if (!m_frame) return;
    DeviceThread* thread = m_thread.get();
    // Without vertical sync the caller may build its next frame as soon as this one's swap begins: there the
    // device thread mostly waits (a software rasteriser draws the frame, the window system takes it), while
    // after the swap the caller's work would run beside the device thread's draw calls of the next frame and
    // slow them (about 5 % of the frame rate under Mesa's software rasteriser). With vertical sync the caller
    // waits for the swap, so that it never runs further ahead of the display.
    const bool pace_at_swap = m_config.present_mode != PresentMode::Fifo;
    if (m_frame->in_window()) {
        thread->record([window = m_window, thread, pace_at_swap](const CommandList&) {
            if (pace_at_swap) thread->frame_presenting();
            SDL_GL_SwapWindow(window);
            thread->frame_done();
        });
    } else {
        // Only this pass reads the frame undecoded; every other reader sees it as before.
        const bool copy = m_present_pipeline->desc().label == present_copy_label;
        thread->record([window = m_window, thread, frame = &gl_side(*m_frame).names(),
                        p = &gl_side(*m_present_pipeline).state(), copy, pace_at_swap](const CommandList&) {
            int w = 0;
            int h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, std::max(w, 1), std::max(h, 1));
            glDisable(GL_SCISSOR_TEST);
            glDisable(GL_BLEND);
            glUseProgram(*p->program);
            glBindVertexArray(p->vertex_array);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, frame->texture);
            if (copy) glTexParameteri(GL_TEXTURE_2D, texture_srgb_decode, static_cast<GLint>(skip_decode));
            glDrawArrays(GL_TRIANGLES, 0, 3);
            if (copy) glTexParameteri(GL_TEXTURE_2D, texture_srgb_decode, static_cast<GLint>(decode));
            if (pace_at_swap) thread->frame_presenting();
            SDL_GL_SwapWindow(window);
            thread->frame_done();
        });
    }
    thread->frame_presented();
    thread->flush();
}

}  // namespace

std::expected<std::unique_ptr<Device>, std::string> open_device(SDL_Window* window) { return GlDevice::open(window); }

}  // namespace kemu::graphics::gpu::gl
