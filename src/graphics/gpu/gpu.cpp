#include "graphics/gpu/gpu.hpp"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>

#include "graphics/gpu/device_thread.hpp"
#include "graphics/gpu/vulkan/access.hpp"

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

struct ReadbackState {
    GLuint buffer = 0;
    GLsync fence = nullptr;
    bool bottom_up = false;
};

struct Device::Shared {
    SDL_GLContext context = nullptr;
};

namespace {

// The device new objects are made on, per calling thread (Device::make_current).
thread_local std::shared_ptr<DeviceThread> current_device;

template <class F>
void record_on(DeviceThread* device, const F& command) {
    if (device != nullptr && device->open()) device->record(command);
}

// Frees an object's device-side state after every command recorded before, on the device thread; directly
// when the device is gone (its context took the GL objects with it).
template <class State, class Release>
void release_on_device(const std::shared_ptr<DeviceThread>& device, State* state, Release) {
    static_assert(std::is_empty_v<Release>, "the release step captures nothing");
    if (device && device->open()) {
        device->record([state](const CommandList&) {
            Release{}(*state);
            delete state;
        });
    } else {
        delete state;
    }
}

// The framebuffer object drawing into a texture; made on first use. The window's is 0.
GLuint framebuffer_of(TextureNames& texture) {
    if (texture.framebuffer == 0 && !texture.in_window) {
        glGenFramebuffers(1, &texture.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, texture.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.texture, 0);
    }
    return texture.framebuffer;
}

// The GL row of the lowest of the h rows that start y rows from the top: y in a texture, counted from the
// bottom in the window.
GLint gl_row_of(const TextureNames& texture, std::uint32_t y, std::uint32_t h) {
    if (!texture.in_window) return static_cast<GLint>(y);
    // Below 0 while the window is smaller than the frame: those rows are simply not there.
    return static_cast<GLint>(static_cast<std::int64_t>(texture.window_height) - y - h);
}

void make_vertex_array(PipelineState& state) {
    glGenVertexArrays(1, &state.vertex_array);
    glBindVertexArray(state.vertex_array);
    for (const VertexAttribute& a : state.attributes) glEnableVertexAttribArray(a.location);
    glBindVertexArray(0);
}

std::shared_ptr<const GLuint> owned_program(GLuint program) {
    return std::shared_ptr<const GLuint>(new GLuint(program), [](const GLuint* p) {
        glDeleteProgram(*p);
        delete p;
    });
}

}  // namespace

// ---- TextureObject ----

TextureObject::TextureObject() : m_device(current_device), m_names(new TextureNames()) {}

TextureObject::TextureObject(std::string label, std::uint32_t width, std::uint32_t height, TextureFormat format,
                             Filter filter, bool render_target)
    : m_label(std::move(label)),
      m_width(std::max<std::uint32_t>(width, 1)),
      m_height(std::max<std::uint32_t>(height, 1)),
      m_format(format),
      m_filter(filter),
      m_render_target(render_target),
      m_device(current_device),
      m_names(new TextureNames()) {
    if (vulkan::current() != nullptr) {
        vulkan::Access::create(*this);
        return;
    }
    const auto w = static_cast<GLsizei>(m_width);
    const auto h = static_cast<GLsizei>(m_height);
    const GLenum internal = internal_format(format);
    const GLint f = filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
    record_on(m_device.get(), [n = m_names, w, h, internal, f](const CommandList&) {
        glGenTextures(1, &n->texture);
        glBindTexture(GL_TEXTURE_2D, n->texture);
        glTexStorage2D(GL_TEXTURE_2D, 1, internal, w, h);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    });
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
    // Set before any command of the device reads it.
    window->m_names->in_window = true;
    window->m_names->window_height = window->m_height;
    return window;
}

TextureObject::~TextureObject() {
    if (m_vk != nullptr) vulkan::Access::destroy(*this);
    struct Release {
        void operator()(TextureNames& n) const {
            if (n.framebuffer != 0) glDeleteFramebuffers(1, &n.framebuffer);
            if (n.texture != 0) glDeleteTextures(1, &n.texture);
        }
    };
    release_on_device(m_device, m_names, Release{});
}

std::uint32_t TextureObject::gl_name() const { return m_names->texture; }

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
    const std::size_t size = static_cast<std::size_t>(w) * h * 4;
    if (m_vk != nullptr) return pixels.size() < size ? void() : vulkan::Access::write(*this, x, y, w, h, pixels);
    if (pixels.size() < size || m_in_window || !m_device || !m_device->open()) return;
    const std::size_t staged = m_device->stage(pixels.first(size));
    m_device->record([n = m_names, x, y, w, h, staged](const CommandList& list) {
        glBindTexture(GL_TEXTURE_2D, n->texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(w),
                        static_cast<GLsizei>(h), GL_RGBA, GL_UNSIGNED_BYTE, list.staged(staged));
    });
}

void TextureObject::clear() {
    if (m_vk != nullptr) return vulkan::Access::clear(*this);
    record_on(m_device.get(), [n = m_names](const CommandList&) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_of(*n));
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        static constexpr GLfloat zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glClearBufferfv(GL_COLOR, 0, zero);
    });
}

void copy_texture(TextureObject& source, TextureObject& target, std::uint32_t w, std::uint32_t h) {
    if (source.format() != target.format() || w > source.width() || w > target.width() || h > source.height() ||
        h > target.height() || w == 0 || h == 0 || source.in_window() || target.in_window()) {
        return;
    }
    if (source.vulkan_state() != nullptr) return vulkan::Access::copy(source, target, w, h);
    const auto sw = static_cast<GLint>(w);
    const auto sh = static_cast<GLint>(h);
    record_on(source.device_thread().get(), [from = &source.names(), to = &target.names(), sw, sh](const CommandList&) {
        // Same format, same size, nearest: the blit moves the stored bytes as they are.
        const GLuint read = framebuffer_of(*from);
        const GLuint draw = framebuffer_of(*to);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    });
}

// ---- Buffer ----

Buffer::Buffer(std::string label, std::uint64_t size)
    : m_label(std::move(label)), m_size(size), m_device(current_device), m_names(new BufferNames()) {
    if (vulkan::current() != nullptr) {
        vulkan::Access::create(*this);
        return;
    }
    record_on(m_device.get(), [n = m_names, size = static_cast<GLsizeiptr>(size)](const CommandList&) {
        glGenBuffers(1, &n->buffer);
        glBindBuffer(GL_ARRAY_BUFFER, n->buffer);
        glBufferData(GL_ARRAY_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
    });
}

Buffer::~Buffer() {
    if (m_vk != nullptr) vulkan::Access::destroy(*this);
    struct Release {
        void operator()(BufferNames& n) const {
            if (n.buffer != 0) glDeleteBuffers(1, &n.buffer);
        }
    };
    release_on_device(m_device, m_names, Release{});
}

void Buffer::write(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    const std::span<std::uint8_t> room = write_in_place(offset, bytes.size());
    if (!room.empty()) std::memcpy(room.data(), bytes.data(), bytes.size());
}

std::span<std::uint8_t> Buffer::write_in_place(std::uint64_t offset, std::uint64_t size) {
    if (m_vk != nullptr) return vulkan::Access::write_in_place(*this, offset, size);
    if (size == 0 || offset > m_size || size > m_size - offset || !m_device || !m_device->open()) return {};
    std::uint8_t* room = nullptr;
    const std::size_t staged = m_device->stage_room(static_cast<std::size_t>(size), room);
    m_device->record([n = m_names, offset = static_cast<GLintptr>(offset), size = static_cast<GLsizeiptr>(size),
                      staged](const CommandList& list) {
        glBindBuffer(GL_ARRAY_BUFFER, n->buffer);
        glBufferSubData(GL_ARRAY_BUFFER, offset, size, list.staged(staged));
    });
    return {room, static_cast<std::size_t>(size)};
}

// ---- Pipeline ----

Pipeline::Pipeline(PipelineDesc desc)
    : m_desc(std::move(desc)), m_device(current_device), m_state(new PipelineState()) {
    m_state->blend = m_desc.blend;
    m_state->stride = static_cast<GLsizei>(m_desc.stride);
    m_state->attributes = m_desc.attributes;
}

Pipeline::~Pipeline() {
    if (m_vk != nullptr) vulkan::Access::destroy(*this);
    struct Release {
        void operator()(PipelineState& s) const {
            if (s.vertex_array != 0) glDeleteVertexArrays(1, &s.vertex_array);
        }
    };
    release_on_device(m_device, m_state, Release{});
}

std::expected<std::unique_ptr<Pipeline>, std::string> Pipeline::create(PipelineDesc desc) {
    std::unique_ptr<Pipeline> pipeline(new Pipeline(std::move(desc)));
    if (vulkan::current() != nullptr) {
        auto made = vulkan::Access::create(*pipeline);
        if (!made) return std::unexpected(made.error());
        return pipeline;
    }
    if (!pipeline->m_device || !pipeline->m_device->open()) {
        return std::unexpected(pipeline->m_desc.label + ": no device");
    }
    // Compiled and linked on the device thread; the caller waits for the log.
    std::optional<std::string> error;
    const PipelineDesc& d = pipeline->m_desc;
    PipelineState& state = *pipeline->m_state;
    pipeline->m_device->call([&] {
        auto vs = compile(GL_VERTEX_SHADER, d.vertex_source);
        if (!vs) {
            error = d.label + ": vertex stage: " + vs.error();
            return;
        }
        auto fs = compile(GL_FRAGMENT_SHADER, d.fragment_source);
        if (!fs) {
            glDeleteShader(*vs);
            error = d.label + ": fragment stage: " + fs.error();
            return;
        }
        GLuint program = glCreateProgram();
        state.program = owned_program(program);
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
            error = d.label + ": link: " + log;
            return;
        }
        glUseProgram(program);
        if (GLint at = glGetUniformLocation(program, "u_texture"); at >= 0) glUniform1i(at, 0);
        for (const UniformBlock& block : d.uniform_blocks) {
            const GLuint index = glGetUniformBlockIndex(program, block.name.c_str());
            if (index != GL_INVALID_INDEX) glUniformBlockBinding(program, index, block.binding);
        }
        state.clip_y_location = glGetUniformLocation(program, "u_clip_y");
        make_vertex_array(state);
    });
    if (error) return std::unexpected(std::move(*error));
    return pipeline;
}

std::unique_ptr<Pipeline> Pipeline::with_blend(const Pipeline& base, std::string label, Blend blend) {
    PipelineDesc desc = base.m_desc;
    desc.label = std::move(label);
    desc.blend = blend;
    std::unique_ptr<Pipeline> pipeline(new Pipeline(std::move(desc)));
    if (base.m_vk != nullptr) {
        vulkan::Access::share_program(base, *pipeline);
        return pipeline;
    }
    record_on(pipeline->m_device.get(), [from = base.m_state, to = pipeline->m_state](const CommandList&) {
        to->program = from->program;
        to->clip_y_location = from->clip_y_location;
        make_vertex_array(*to);
    });
    return pipeline;
}

// ---- RenderPass ----

RenderPass::RenderPass(std::string label, TextureObject& target, std::optional<ClearColor> clear)
    : m_target(target),
      m_device(target.device_thread().get()),
      m_label(std::move(label)),
      m_width(target.width()),
      m_height(target.height()) {
    if (target.vulkan_state() != nullptr) {
        vulkan::Access::begin(*this, clear);
        return;
    }
    const bool cleared = clear.has_value();
    const ClearColor c = clear.value_or(ClearColor{0, 0, 0, 0});
    record_on(m_device, [t = &target.names(), w = m_width, h = m_height, cleared, c](const CommandList&) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_of(*t));
        // In the window the frame's top row is the drawable's top row, whatever their heights.
        glViewport(0, gl_row_of(*t, 0, h), static_cast<GLsizei>(w), static_cast<GLsizei>(h));
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (cleared) {
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    });
}

RenderPass::~RenderPass() {
    if (m_vk != nullptr) {
        vulkan::Access::end(*this);
        return;
    }
    if (m_device != nullptr && m_device->open()) m_device->flush();
}

void RenderPass::set_pipeline(const Pipeline& pipeline) {
    if (m_vk != nullptr) return vulkan::Access::set_pipeline(*this, pipeline);
    m_pipeline = &pipeline;
    m_attributes_stale = true;
    const float clip_y = m_target.in_window() ? 1.0f : -1.0f;
    record_on(m_device, [p = &pipeline.state(), clip_y](const CommandList&) {
        if (!p->program) return;
        glUseProgram(*p->program);
        glBindVertexArray(p->vertex_array);
        if (p->clip_y_location >= 0) glUniform1f(p->clip_y_location, clip_y);
        switch (p->blend) {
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
    });
}

void RenderPass::set_scissor(std::optional<ScissorRect> scissor) {
    if (m_vk != nullptr) return vulkan::Access::set_scissor(*this, scissor);
    const bool on = scissor.has_value();
    const ScissorRect r = scissor.value_or(ScissorRect{0, 0, 0, 0});
    record_on(m_device, [t = &m_target.names(), on, r](const CommandList&) {
        if (!on) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(r.x), gl_row_of(*t, r.y, r.h), static_cast<GLsizei>(r.w),
                  static_cast<GLsizei>(r.h));
    });
}

void RenderPass::set_texture(const TextureObject& texture) {
    if (m_vk != nullptr) return vulkan::Access::set_texture(*this, texture);
    record_on(m_device, [n = &texture.names()](const CommandList&) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, n->texture);
    });
}

void RenderPass::set_vertex_buffer(const Buffer& buffer) {
    if (m_vk != nullptr) return vulkan::Access::set_vertex_buffer(*this, buffer);
    m_vertex_buffer = &buffer;
    m_attributes_stale = true;
}

void RenderPass::set_uniform(const char* name, std::int32_t value) {
    if (m_vk != nullptr) return vulkan::Access::set_uniform(*this, name, value);
    if (m_pipeline == nullptr) return;
    record_on(m_device, [p = &m_pipeline->state(), name, value](const CommandList&) {
        if (p->program) glUniform1i(glGetUniformLocation(*p->program, name), value);
    });
}

void RenderPass::set_uniform_buffer(std::uint32_t binding, const Buffer* buffer) {
    if (m_vk != nullptr) return vulkan::Access::set_uniform_buffer(*this, binding, buffer);
    record_on(m_device, [binding, n = buffer != nullptr ? &buffer->names() : nullptr](const CommandList&) {
        glBindBufferBase(GL_UNIFORM_BUFFER, binding, n != nullptr ? n->buffer : 0);
    });
}

void RenderPass::apply_attributes() {
    if (m_pipeline == nullptr) return;
    const BufferNames* buffer = m_vertex_buffer != nullptr ? &m_vertex_buffer->names() : nullptr;
    record_on(m_device, [buffer, p = &m_pipeline->state()](const CommandList&) {
        if (buffer != nullptr) glBindBuffer(GL_ARRAY_BUFFER, buffer->buffer);
        for (const VertexAttribute& a : p->attributes) {
            glVertexAttribPointer(a.location, static_cast<GLint>(a.components), GL_FLOAT, GL_FALSE, p->stride,
                                  reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a.offset)));
        }
    });
    m_attributes_stale = false;
}

void RenderPass::draw(std::uint32_t first_vertex, std::uint32_t vertex_count) {
    if (m_vk != nullptr) return vulkan::Access::draw(*this, first_vertex, vertex_count);
    if (m_pipeline == nullptr || vertex_count == 0) return;
    if (m_attributes_stale) apply_attributes();
    record_on(m_device, [first = static_cast<GLint>(first_vertex),
                         count = static_cast<GLsizei>(vertex_count)](const CommandList&) {
        glDrawArrays(GL_TRIANGLES, first, count);
    });
}

// ---- Device ----

Device::~Device() {
    if (m_vk != nullptr) {
        vulkan::Access::destroy(*this);
        return;
    }
    if (!m_thread) return;
    // The device's own objects go first, their deletions queued before the context's.
    m_frame.reset();
    m_present_pipeline.reset();
    if (m_shared->context != nullptr) {
        m_thread->call([window = m_window, context = m_shared->context] {
            SDL_GL_MakeCurrent(window, nullptr);
            SDL_GL_DeleteContext(context);
        });
    }
    m_thread->stop();
    if (current_device == m_thread) current_device.reset();
}

std::expected<std::unique_ptr<Device>, std::string> Device::open(SDL_Window* window) {
    if (window == nullptr) return std::unexpected(std::string("no window"));
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0) {
        return std::unexpected(std::string("the window was not made for OpenGL"));
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);

    std::unique_ptr<Device> device(new Device());
    device->m_window = window;
    device->m_shared = std::make_shared<Shared>();
    device->m_thread = std::make_shared<DeviceThread>();
    // The context is made and stays current on the device thread; the caller waits for what it reports.
    std::optional<std::string> error;
    Device& d = *device;
    d.m_thread->call([&] {
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context == nullptr) {
            error = std::string(SDL_GetError());
            return;
        }
        d.m_shared->context = context;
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
        d.m_srgb_decode = has_extension("GL_EXT_texture_sRGB_decode");
    });
    if (error) return std::unexpected(std::move(*error));
    device->make_current();
    if (device->m_window_srgb) return device;
    auto present = present_pipeline(device->m_srgb_decode);
    if (!present) return std::unexpected(present.error());
    device->m_present_pipeline = std::move(*present);
    return device;
}

void Device::make_current() {
    vulkan::make_current(m_vk.get());
    current_device = m_thread;
}

void Device::call(const std::function<void()>& work) {
    if (m_vk != nullptr) {
        finish();
        return work();
    }
    m_thread->call(work);
}

void Device::finish() {
    if (m_vk != nullptr) return vulkan::Access::finish(*this);
    m_thread->call([] {});
}

void Device::submit(std::function<void()> work) {
    if (m_vk != nullptr) return vulkan::Access::submit(*this, std::move(work));
    if (!m_thread->open()) return;
    auto* task = new std::function<void()>(std::move(work));
    m_thread->record([task](const CommandList&) {
        (*task)();
        delete task;
    });
    m_thread->flush();
}

std::uint64_t Device::frames_in_flight() const {
    if (m_vk != nullptr) return vulkan::Access::frames_in_flight(*this);
    return m_thread->frames_in_flight();
}

SurfaceCapabilities Device::surface_capabilities() const {
    if (m_vk != nullptr) return vulkan::Access::surface_capabilities(*this);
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
    if (m_vk != nullptr) return vulkan::Access::configure_surface(*this, config);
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
            m_frame = TextureObject::window_target(m_config.width, m_config.height, TextureFormat::Rgba8UnormSrgb);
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
        m_frame = std::make_shared<TextureObject>("surface-texture", m_config.width, m_config.height,
                                                  m_config.format, Filter::Nearest, true);
    }
}

std::expected<TextureObject*, AcquireStatus> Device::acquire() {
    make_current();
    if (m_vk != nullptr) return vulkan::Access::acquire(*this);
    if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0) return std::unexpected(AcquireStatus::Occluded);
    if (!m_frame) return std::unexpected(AcquireStatus::Outdated);
    // Frame pacing: never further ahead of the device thread than the surface allows.
    m_thread->wait_for_frames(std::max<std::uint32_t>(m_config.desired_maximum_frame_latency, 1));
    if (m_frame->in_window()) {
        m_thread->record([window = m_window, n = &m_frame->names()](const CommandList&) {
            int w = 0;
            int h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            n->window_height = static_cast<std::uint32_t>(std::max(h, 1));
        });
    }
    return m_frame.get();
}

void Device::present() {
    if (m_vk != nullptr) return vulkan::Access::present(*this);
    if (!m_frame) return;
    DeviceThread* thread = m_thread.get();
    if (m_frame->in_window()) {
        thread->record([window = m_window, thread](const CommandList&) {
            SDL_GL_SwapWindow(window);
            thread->frame_done();
        });
    } else {
        // Only this pass reads the frame undecoded; every other reader sees it as before.
        const bool copy = m_present_pipeline->desc().label == present_copy_label;
        thread->record([window = m_window, thread, frame = &m_frame->names(), p = &m_present_pipeline->state(),
                        copy](const CommandList&) {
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
            SDL_GL_SwapWindow(window);
            thread->frame_done();
        });
    }
    thread->frame_presented();
    thread->flush();
}

void Device::prepare_draw(const Pipeline& pipeline, const TextureObject& texture, TextureObject* target) {
    if (m_vk == nullptr && !m_thread->open()) return;
    make_current();
    // On Vulkan the frame's target is a swapchain image, which cannot be drawn into before it is acquired.
    std::shared_ptr<TextureObject> stand_in;
    if (target == nullptr) {
        if (m_vk != nullptr) stand_in = vulkan::Access::frame_stand_in(*this);
        target = m_vk != nullptr ? stand_in.get() : m_frame.get();
    }
    if (target == nullptr) return;
    // Three vertices of zeros (one point, a triangle with no area) under an empty scissor: nothing is written
    // even by a pipeline that places its vertices without reading them.
    Buffer vertices("prepare-draw-vertices", std::uint64_t{std::max<std::uint32_t>(pipeline.desc().stride, 4)} * 3);
    vertices.write(0, std::vector<std::uint8_t>(vertices.size(), 0));
    {
        RenderPass pass("prepare-draw-pass", *target, std::nullopt);
        pass.set_pipeline(pipeline);
        pass.set_scissor(ScissorRect{0, 0, 0, 0});
        pass.set_texture(texture);
        pass.set_vertex_buffer(vertices);
        pass.draw(0, 3);
    }
    // The driver makes its code when the draw runs: on Vulkan that is when the recorded work is submitted.
    if (m_vk != nullptr) vulkan::Access::flush(*this);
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

Readback::Readback(TextureObject& texture, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                   std::uint32_t row_bytes)
    : m_width(w), m_height(h), m_device(texture.device_thread()) {
    if (texture.vulkan_state() != nullptr) {
        vulkan::Access::create(*this, texture, x, y, row_bytes);
        return;
    }
    if (w == 0 || h == 0 || x > texture.width() || w > texture.width() - x || y > texture.height() ||
        h > texture.height() - y || !m_device || !m_device->open()) {
        m_width = 0;
        m_height = 0;
        return;
    }
    const std::uint32_t tight = w * 4;
    m_row_bytes = row_bytes < tight || row_bytes % 4 != 0 ? tight : row_bytes;
    m_state = new ReadbackState();
    m_device->record([s = m_state, t = &texture.names(), x, y, w, h, row = m_row_bytes](const CommandList&) {
        glGenBuffers(1, &s->buffer);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, s->buffer);
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(static_cast<std::size_t>(row) * h), nullptr,
                     GL_STREAM_READ);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_of(*t));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, row == w * 4 ? 0 : static_cast<GLint>(row / 4));
        glReadPixels(static_cast<GLint>(x), gl_row_of(*t, y, h), static_cast<GLsizei>(w), static_cast<GLsizei>(h),
                     GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        s->bottom_up = t->in_window;
        s->fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
    });
}

Readback::~Readback() {
    if (m_vk != nullptr) {
        vulkan::Access::destroy(*this);
        return;
    }
    struct Release {
        void operator()(ReadbackState& s) const {
            if (s.fence != nullptr) glDeleteSync(s.fence);
            if (s.buffer != 0) glDeleteBuffers(1, &s.buffer);
        }
    };
    if (m_state != nullptr) release_on_device(m_device, m_state, Release{});
}

std::optional<std::vector<std::uint8_t>> Readback::try_map(bool wait) {
    if (m_vk != nullptr) return vulkan::Access::try_map(*this, wait);
    if (m_state == nullptr || !m_device->open()) return std::vector<std::uint8_t>{};
    std::optional<std::vector<std::uint8_t>> pixels;
    bool failed = false;
    const ReadbackState& s = *m_state;
    const std::size_t row = m_row_bytes;
    const std::size_t size = row * m_height;
    m_device->call([&] {
        if (s.fence != nullptr) {
            const GLuint64 timeout = wait ? 10'000'000'000ULL : 0;
            const GLenum status = glClientWaitSync(s.fence, wait ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, timeout);
            if (status == GL_TIMEOUT_EXPIRED) return;
            if (status == GL_WAIT_FAILED) {
                failed = true;
                return;
            }
        }
        glBindBuffer(GL_PIXEL_PACK_BUFFER, s.buffer);
        const void* mapped =
            glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(size), GL_MAP_READ_BIT);
        if (mapped != nullptr) {
            pixels.emplace(size);
            std::memcpy(pixels->data(), mapped, size);
            glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        } else {
            failed = true;
        }
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        if (!pixels) return;
        // Rows come out lowest index first: our textures hold their top row there, the window its bottom row.
        if (s.bottom_up) flip_rows(*pixels, row);
    });
    m_failed = m_failed || failed;
    return pixels;
}

}  // namespace kemu::graphics::gpu
