#include "graphics/gpu/gpu.hpp"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace kemu::graphics::gpu {

bool is_srgb(TextureFormat format) { return format == TextureFormat::Rgba8UnormSrgb; }

TextureFormat linear_twin(TextureFormat format) {
    return format == TextureFormat::Rgba8UnormSrgb ? TextureFormat::Rgba8Unorm : format;
}

std::string_view to_string(TextureFormat format) {
    return format == TextureFormat::Rgba8UnormSrgb ? "Rgba8UnormSrgb" : "Rgba8Unorm";
}

namespace {

GLenum internal_format(TextureFormat format) { return is_srgb(format) ? GL_SRGB8_ALPHA8 : GL_RGBA8; }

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

std::expected<GLuint, std::string> compile(GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    return std::unexpected(log);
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

bool has_extension(std::string_view name) {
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

std::expected<std::unique_ptr<Pipeline>, std::string> present_pipeline(bool copy) {
    return Pipeline::create({.label = std::string(copy ? present_copy_label : present_encode_label),
                             .vertex_source = present_vertex,
                             .fragment_source = copy ? present_copy_fragment : present_encode_fragment,
                             .stride = 0,
                             .attributes = {},
                             .blend = Blend::Replace});
}

}  // namespace

// ---- TextureObject ----

TextureObject::TextureObject(std::string label, std::uint32_t width, std::uint32_t height, TextureFormat format,
                             Filter filter, bool render_target)
    : m_label(std::move(label)),
      m_width(std::max<std::uint32_t>(width, 1)),
      m_height(std::max<std::uint32_t>(height, 1)),
      m_format(format),
      m_filter(filter),
      m_render_target(render_target) {
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, internal_format(format), static_cast<GLsizei>(m_width),
                   static_cast<GLsizei>(m_height));
    const GLint f = filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

std::shared_ptr<TextureObject> TextureObject::window_target(std::uint32_t width, std::uint32_t height,
                                                            TextureFormat format) {
    std::shared_ptr<TextureObject> window(new TextureObject());
    window->m_label = "window-surface";
    window->m_width = std::max<std::uint32_t>(width, 1);
    window->m_height = std::max<std::uint32_t>(height, 1);
    window->m_format = format;
    window->m_filter = Filter::Nearest;
    window->m_render_target = true;
    window->m_in_window = true;
    window->m_window_height = window->m_height;
    return window;
}

TextureObject::~TextureObject() {
    if (m_framebuffer != 0) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_texture != 0) glDeleteTextures(1, &m_texture);
}

std::uint32_t TextureObject::framebuffer() {
    if (m_framebuffer == 0 && !m_in_window) {
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    }
    return m_framebuffer;
}

std::int32_t TextureObject::gl_row(std::uint32_t y, std::uint32_t h) const {
    if (!m_in_window) return static_cast<std::int32_t>(y);
    // Below 0 while the window is smaller than the frame: those rows are simply not there.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(m_window_height) - y - h);
}

void flip_rows(std::span<std::uint8_t> pixels, std::size_t row_bytes) {
    if (row_bytes == 0) return;
    const std::size_t rows = pixels.size() / row_bytes;
    for (std::size_t top = 0, bottom = rows; top + 1 < bottom; ++top) {
        --bottom;
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * row_bytes),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row_bytes),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row_bytes));
    }
}

void TextureObject::write(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                          std::span<const std::uint8_t> pixels) {
    // A block that does not lie inside the texture or lacks bytes is a caller bug; never let GL read past it.
    if (w == 0 || h == 0 || x > m_width || w > m_width - x || y > m_height || h > m_height - y) return;
    if (pixels.size() < static_cast<std::size_t>(w) * h * 4 || m_in_window) return;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(w),
                    static_cast<GLsizei>(h), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

void TextureObject::clear() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer());
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    static constexpr GLfloat zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glClearBufferfv(GL_COLOR, 0, zero);
}

void copy_texture(TextureObject& source, TextureObject& target, std::uint32_t w, std::uint32_t h) {
    if (source.format() != target.format() || w > source.width() || w > target.width() || h > source.height() ||
        h > target.height() || w == 0 || h == 0 || source.in_window() || target.in_window()) {
        return;
    }
    // Same format, same size, nearest: the blit moves the stored bytes as they are.
    const GLuint read = source.framebuffer();
    const GLuint draw = target.framebuffer();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const auto sw = static_cast<GLint>(w);
    const auto sh = static_cast<GLint>(h);
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// ---- Buffer ----

Buffer::Buffer(std::string label, std::uint64_t size) : m_label(std::move(label)), m_size(size) {
    glGenBuffers(1, &m_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), nullptr, GL_DYNAMIC_DRAW);
}

Buffer::~Buffer() {
    if (m_buffer != 0) glDeleteBuffers(1, &m_buffer);
}

void Buffer::write(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (offset > m_size || bytes.size() > m_size - offset) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes.size()),
                    bytes.data());
}

// ---- Pipeline ----

Pipeline::~Pipeline() {
    if (m_vertex_array != 0) glDeleteVertexArrays(1, &m_vertex_array);
}

namespace {
std::shared_ptr<const GLuint> owned_program(GLuint program) {
    return std::shared_ptr<const GLuint>(new GLuint(program), [](const GLuint* p) {
        glDeleteProgram(*p);
        delete p;
    });
}
}  // namespace

void Pipeline::make_vertex_array() {
    glGenVertexArrays(1, &m_vertex_array);
    glBindVertexArray(m_vertex_array);
    for (const VertexAttribute& a : m_desc.attributes) glEnableVertexAttribArray(a.location);
    glBindVertexArray(0);
}

std::expected<std::unique_ptr<Pipeline>, std::string> Pipeline::create(PipelineDesc desc) {
    auto vs = compile(GL_VERTEX_SHADER, desc.vertex_source);
    if (!vs) return std::unexpected(desc.label + ": vertex stage: " + vs.error());
    auto fs = compile(GL_FRAGMENT_SHADER, desc.fragment_source);
    if (!fs) {
        glDeleteShader(*vs);
        return std::unexpected(desc.label + ": fragment stage: " + fs.error());
    }
    std::unique_ptr<Pipeline> pipeline(new Pipeline(std::move(desc)));
    GLuint program = glCreateProgram();
    pipeline->m_program = owned_program(program);
    glAttachShader(program, *vs);
    glAttachShader(program, *fs);
    glLinkProgram(program);
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        return std::unexpected(pipeline->m_desc.label + ": link: " + log);
    }
    glUseProgram(program);
    if (GLint at = glGetUniformLocation(program, "u_texture"); at >= 0) glUniform1i(at, 0);
    pipeline->m_clip_y_location = glGetUniformLocation(program, "u_clip_y");
    pipeline->make_vertex_array();
    return pipeline;
}

std::unique_ptr<Pipeline> Pipeline::with_blend(const Pipeline& base, std::string label, Blend blend) {
    PipelineDesc desc = base.m_desc;
    desc.label = std::move(label);
    desc.blend = blend;
    std::unique_ptr<Pipeline> pipeline(new Pipeline(std::move(desc)));
    pipeline->m_program = base.m_program;
    pipeline->m_clip_y_location = base.m_clip_y_location;
    pipeline->make_vertex_array();
    return pipeline;
}

// ---- RenderPass ----

RenderPass::RenderPass(std::string label, TextureObject& target, std::optional<ClearColor> clear)
    : m_target(target), m_label(std::move(label)), m_width(target.width()), m_height(target.height()) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    // In the window the frame's top row is the drawable's top row, whatever their heights.
    glViewport(0, target.gl_row(0, m_height), static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height));
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (clear) {
        glClearColor(clear->r, clear->g, clear->b, clear->a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

void RenderPass::set_pipeline(const Pipeline& pipeline) {
    m_pipeline = &pipeline;
    glUseProgram(pipeline.gl_program());
    glBindVertexArray(pipeline.gl_vertex_array());
    if (pipeline.clip_y_location() >= 0) {
        glUniform1f(pipeline.clip_y_location(), m_target.in_window() ? 1.0f : -1.0f);
    }
    switch (pipeline.desc().blend) {
        case Blend::Alpha:
            glEnable(GL_BLEND);
            glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::Multiply:
            glEnable(GL_BLEND);
            glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
            break;
        case Blend::Replace: glDisable(GL_BLEND); break;
    }
    m_attributes_stale = true;
}

void RenderPass::set_scissor(std::optional<ScissorRect> scissor) {
    if (!scissor) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(scissor->x), m_target.gl_row(scissor->y, scissor->h),
              static_cast<GLsizei>(scissor->w), static_cast<GLsizei>(scissor->h));
}

void RenderPass::set_texture(const TextureObject& texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.gl_name());
}

void RenderPass::set_vertex_buffer(const Buffer& buffer) {
    m_vertex_buffer = &buffer;
    m_attributes_stale = true;
}

void RenderPass::apply_attributes() {
    if (m_pipeline == nullptr) return;
    if (m_vertex_buffer != nullptr) glBindBuffer(GL_ARRAY_BUFFER, m_vertex_buffer->gl_name());
    const PipelineDesc& d = m_pipeline->desc();
    for (const VertexAttribute& a : d.attributes) {
        glVertexAttribPointer(a.location, static_cast<GLint>(a.components), GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(d.stride),
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a.offset)));
    }
    m_attributes_stale = false;
}

void RenderPass::draw(std::uint32_t first_vertex, std::uint32_t vertex_count) {
    if (m_pipeline == nullptr || vertex_count == 0) return;
    if (m_attributes_stale) apply_attributes();
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first_vertex), static_cast<GLsizei>(vertex_count));
}

// ---- Device ----

Device::~Device() {
    if (m_context != nullptr) {
        SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
        m_frame.reset();
        m_present_pipeline.reset();
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    }
}

std::expected<std::unique_ptr<Device>, std::string> Device::open(SDL_Window* window) {
    if (window == nullptr) return std::unexpected(std::string("no window"));
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0) {
        return std::unexpected(std::string("the window was not made for OpenGL"));
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) return std::unexpected(std::string(SDL_GetError()));

    std::unique_ptr<Device> device(new Device());
    device->m_window = window;
    device->m_context = context;
    device->make_current();

    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    const std::string version = gl_string(GL_VERSION);
    if (major < 3 || version.find("OpenGL ES") == std::string::npos) {
        return std::unexpected("OpenGL ES 3.0 is not available (got " + version + ")");
    }
    device->m_adapter.backend = "Gl";
    device->m_adapter.name = gl_string(GL_RENDERER);
    device->m_adapter.software = names_software_rasteriser(device->m_adapter.name);
    GLint max_texture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture);
    device->m_limits.max_texture_dimension_2d = static_cast<std::uint32_t>(std::max(max_texture, 1));

    // The window's framebuffer decides the form: an sRGB one takes the frame directly, with no texture and no
    // present pass; otherwise the surface is an sRGB texture wherever the driver offers it (see
    // configure_surface).
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint encoding = GL_LINEAR;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING,
                                          &encoding);
    device->m_window_srgb = encoding == GL_SRGB;
    if (device->m_window_srgb) return device;
    auto present = present_pipeline(has_extension("GL_EXT_texture_sRGB_decode"));
    if (!present) return std::unexpected(present.error());
    device->m_present_pipeline = std::move(*present);
    return device;
}

void Device::make_current() { SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context)); }

SurfaceCapabilities Device::surface_capabilities() const {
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

void Device::configure_surface(const SurfaceConfig& config) {
    make_current();
    m_config = config;
    m_config.width = std::max<std::uint32_t>(config.width, 1);
    m_config.height = std::max<std::uint32_t>(config.height, 1);
    const int interval = config.present_mode == PresentMode::Fifo ? 1 : 0;
    if (interval != m_swap_interval) {
        // A driver that refuses the interval keeps its own; that is not worth failing a frame for.
        SDL_GL_SetSwapInterval(interval);
        m_swap_interval = interval;
    }
    if (m_window_srgb) {
        if (!m_frame || m_frame->width() != m_config.width || m_frame->height() != m_config.height) {
            m_frame = TextureObject::window_target(m_config.width, m_config.height, TextureFormat::Rgba8UnormSrgb);
        }
        return;
    }
    // An sRGB frame holds the window's bytes already: copied as they are where the driver can skip the
    // decoding, else decoded on the fetch and encoded again. A linear frame is always encoded on the way.
    const bool copy = is_srgb(m_config.format) && has_extension("GL_EXT_texture_sRGB_decode");
    const std::string_view wanted = copy ? present_copy_label : present_encode_label;
    if (!m_present_pipeline || m_present_pipeline->desc().label != wanted) {
        auto present = present_pipeline(copy);
        if (present) m_present_pipeline = std::move(*present);
    }
    if (!m_frame || m_frame->width() != m_config.width || m_frame->height() != m_config.height ||
        m_frame->format() != m_config.format) {
        m_frame = std::make_shared<TextureObject>("surface-texture", m_config.width, m_config.height,
                                                  m_config.format, Filter::Nearest, true);
    }
}

std::expected<TextureObject*, AcquireStatus> Device::acquire() {
    make_current();
    if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0) return std::unexpected(AcquireStatus::Occluded);
    if (!m_frame) return std::unexpected(AcquireStatus::Outdated);
    if (m_frame->in_window()) {
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(m_window, &w, &h);
        m_frame->set_window_height(static_cast<std::uint32_t>(std::max(h, 1)));
    }
    return m_frame.get();
}

void Device::present() {
    if (!m_frame) return;
    if (m_frame->in_window()) {
        SDL_GL_SwapWindow(m_window);
        return;
    }
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, std::max(w, 1), std::max(h, 1));
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glUseProgram(m_present_pipeline->gl_program());
    glBindVertexArray(m_present_pipeline->gl_vertex_array());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_frame->gl_name());
    // Only this pass reads the frame undecoded; every other reader sees it as before.
    const bool copy = m_present_pipeline->desc().label == present_copy_label;
    if (copy) glTexParameteri(GL_TEXTURE_2D, texture_srgb_decode, static_cast<GLint>(skip_decode));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (copy) glTexParameteri(GL_TEXTURE_2D, texture_srgb_decode, static_cast<GLint>(decode));
    SDL_GL_SwapWindow(m_window);
}

std::shared_ptr<TextureObject> Device::create_texture(std::string label, std::uint32_t width, std::uint32_t height,
                                                      TextureFormat format, Filter filter, bool render_target,
                                                      std::span<const std::uint8_t> pixels) {
    auto texture = std::make_shared<TextureObject>(std::move(label), width, height, format, filter, render_target);
    if (!pixels.empty()) texture->write(0, 0, texture->width(), texture->height(), pixels);
    return texture;
}

std::vector<std::uint8_t> Device::read_pixels(TextureObject& texture, std::uint32_t x, std::uint32_t y,
                                              std::uint32_t w, std::uint32_t h) {
    Readback readback(texture, x, y, w, h);
    return readback.try_map(true).value_or(std::vector<std::uint8_t>{});
}

// ---- Readback ----

Readback::Readback(TextureObject& texture, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h)
    : m_width(w), m_height(h), m_bottom_up(texture.in_window()) {
    if (w == 0 || h == 0 || x > texture.width() || w > texture.width() - x || y > texture.height() ||
        h > texture.height() - y) {
        m_width = 0;
        m_height = 0;
        return;
    }
    glGenBuffers(1, &m_buffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, m_buffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(static_cast<std::size_t>(w) * h * 4), nullptr,
                 GL_STREAM_READ);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, texture.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(static_cast<GLint>(x), texture.gl_row(y, h), static_cast<GLsizei>(w), static_cast<GLsizei>(h),
                 GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    m_fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

Readback::~Readback() {
    if (m_fence != nullptr) glDeleteSync(static_cast<GLsync>(m_fence));
    if (m_buffer != 0) glDeleteBuffers(1, &m_buffer);
}

std::optional<std::vector<std::uint8_t>> Readback::try_map(bool wait) {
    if (m_buffer == 0) return std::vector<std::uint8_t>{};
    if (m_fence != nullptr) {
        const GLuint64 timeout = wait ? 10'000'000'000ULL : 0;
        const GLenum status =
            glClientWaitSync(static_cast<GLsync>(m_fence), wait ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, timeout);
        if (status == GL_TIMEOUT_EXPIRED || status == GL_WAIT_FAILED) return std::nullopt;
    }
    const std::size_t size = static_cast<std::size_t>(m_width) * m_height * 4;
    std::vector<std::uint8_t> pixels(size);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, m_buffer);
    const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(size), GL_MAP_READ_BIT);
    if (mapped != nullptr) {
        std::memcpy(pixels.data(), mapped, size);
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // Rows come out lowest index first: our textures hold their top row there, the window its bottom row.
    if (m_bottom_up) flip_rows(pixels, static_cast<std::size_t>(m_width) * 4);
    return pixels;
}

}  // namespace kemu::graphics::gpu
