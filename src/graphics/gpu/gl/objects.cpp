// The GL ES back end's objects: textures, buffers, pipelines, render passes and read-backs, each recording its
// GL work on the device thread.

#include "graphics/gpu/gl/objects.hpp"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "graphics/gpu/gl/gl_backend.hpp"

namespace kemu::graphics::gpu::gl {

namespace {

// Both formats take 4 bytes per texel, so uploads and read-backs size rows as w * 4 for either. GL
// converts sRGB texels to linear when sampling and back when drawing, which keeps blending in
// linear light.
GLenum internal_format(TextureFormat format) { return is_srgb(format) ? GL_SRGB8_ALPHA8 : GL_RGBA8; }

// Frees an object's device-side state after every command recorded before, on the device thread; directly
// when the device is gone (its context took the GL objects with it).
template <class State, class Release>
void release_on_device(const std::shared_ptr<DeviceThread>& device, State* state, Release) {
    // A recorded command may hold plain values only, so the release step travels as a type: the
    // closure builds a fresh Release{} on the device thread, which works because the type has no
    // members to lose.
    static_assert(std::is_empty_v<Release>, "the release step captures nothing");
    // A command recorded after stop() would not run and the state would leak, hence the direct
    // delete once the thread is closed.
    if (device && device->open()) {
        // Earlier commands hold this raw pointer. They run in recorded order, so queuing the
        // delete behind them keeps the state alive for as long as they need it; nothing recorded
        // afterwards may use it.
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
    // Making the framebuffer also binds it to GL_FRAMEBUFFER, which replaces both the read and the
    // draw binding. Callers therefore ask for the name first and bind afterwards.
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
    // With a window 720 rows high, y = 10 and h = 20 give 720 - 10 - 20 = 690: the rows cover GL
    // rows 690 to 709, and row 10 from the top is GL row 709. The sum is done in signed 64 bits so
    // that it can go negative instead of wrapping.
    if (!texture.in_window) return static_cast<GLint>(y);
    // Below 0 while the window is smaller than the frame: those rows are simply not there.
    return static_cast<GLint>(static_cast<std::int64_t>(texture.window_height) - y - h);
}

// Reverses the order of the rows of `pixels` in place: the window's rows come out of GL bottom first.
void flip_rows(std::span<std::uint8_t> pixels, std::size_t row_bytes) {
    // Guards the division below; bytes after the last whole row are left where they are.
    if (row_bytes == 0) return;
    const std::size_t rows = pixels.size() / row_bytes;
    // `bottom` is one past the last row not yet swapped. With 5 rows, rows 0 and 4 swap, then 1
    // and 3, and the loop stops at the middle row; with 0 or 1 rows it does not start.
    for (std::size_t top = 0, bottom = rows; top + 1 < bottom; ++top) {
        --bottom;
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * row_bytes),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row_bytes),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row_bytes));
    }
}

// Enables the attribute arrays but sets no pointers: those depend on the vertex buffer and are
// filled in by GlPass::apply_attributes. Must run on the device thread.
void make_vertex_array(PipelineState& state) {
    glGenVertexArrays(1, &state.vertex_array);
    glBindVertexArray(state.vertex_array);
    for (const VertexAttribute& a : state.attributes) glEnableVertexAttribArray(a.location);
    // Unbound so that later attribute calls do not change this pipeline's array.
    glBindVertexArray(0);
}

// Lets a pipeline and its with_blend variants hold the same linked program, which is deleted when
// the last holder lets go of it.
std::shared_ptr<const GLuint> owned_program(GLuint program) {
    return std::shared_ptr<const GLuint>(new GLuint(program), [](const GLuint* p) {
        glDeleteProgram(*p);
        delete p;
    });
}

// Returns a shader the caller must delete, or the compile log as the error, in which case the
// shader is already deleted. Must run on the device thread.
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
    // GL's length includes the terminating NUL and may be 0 when there is no log, so the buffer is
    // kept at one byte or more.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    return std::unexpected(log);
}

// A render pass into one texture (or the window): cleared on begin; its end hands the recorded commands to the
// device thread.
class GlPass final : public PassBackend {
public:
    GlPass(const TextureObject& target, DeviceThread* device, std::optional<ClearColor> clear);
    void end() override;
    void set_pipeline(const Pipeline& pipeline) override;
    void set_scissor(std::optional<ScissorRect> scissor) override;
    void set_texture(const TextureObject& texture) override;
    void set_vertex_buffer(const Buffer& buffer) override;
    void set_uniform(const char* name, std::int32_t value) override;
    void set_uniform_buffer(std::uint32_t binding, const Buffer* buffer) override;
    void draw(std::uint32_t first_vertex, std::uint32_t vertex_count) override;

private:
    void apply_attributes();
    // Held by reference, and the device by bare pointer: both must outlive the pass.
    const TextureObject& m_target;
    DeviceThread* m_device;
    // The pipeline and vertex buffer last set, tracked on the recording side so that draw() can
    // tell what it needs without asking the device thread.
    const GlPipeline* m_pipeline = nullptr;
    const GlBuffer* m_vertex_buffer = nullptr;
    // Set when the pipeline or the vertex buffer changes; the next draw then sets the attribute
    // pointers again.
    bool m_attributes_stale = true;
};

// Written by the constructor's command and read inside try_map's call, both on the device thread,
// so it needs no lock.
struct ReadbackState {
    GLuint buffer = 0;
    GLsync fence = nullptr;
    bool bottom_up = false;
};

// glReadPixels into a pixel-pack buffer, fenced; mapped once the fence has passed.
class GlReadback final : public ReadbackBackend {
public:
    GlReadback(std::shared_ptr<DeviceThread> device, TextureNames& texture, std::uint32_t x, std::uint32_t y,
               std::uint32_t w, std::uint32_t h, std::uint32_t row_bytes);
    ~GlReadback() override;
    // Gives no value while the GPU is still working or when mapping failed; failed() tells the two
    // apart. A closed device gives an empty vector.
    std::optional<std::vector<std::uint8_t>> try_map(bool wait) override;
    bool failed() const override { return m_failed; }

private:
    std::shared_ptr<DeviceThread> m_device;
    ReadbackState* m_state;
    std::uint32_t m_height;
    std::uint32_t m_row_bytes;
    bool m_failed = false;
};

}  // namespace

// The name is written by a command on the device thread, so elsewhere it may not be there yet.
std::uint32_t texture_name(const TextureObject& texture) { return gl_side(texture).names().texture; }

// ---- Textures ----

GlTexture::GlTexture(std::shared_ptr<DeviceThread> thread, TextureNames* names)
    : m_thread(std::move(thread)), m_names(names) {}

// Returns before the GL texture exists. The object holds a heap-allocated TextureNames whose
// address is stable, and the recorded command fills it in; later commands capture the same pointer
// and find the name because they run after it.
std::unique_ptr<GlTexture> GlTexture::make(std::shared_ptr<DeviceThread> thread, const TextureInfo& info) {
    auto texture = std::make_unique<GlTexture>(std::move(thread), new TextureNames());
    const auto w = static_cast<GLsizei>(info.width);
    const auto h = static_cast<GLsizei>(info.height);
    const GLenum internal = internal_format(info.format);
    const GLint f = info.filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
    record_on(texture->m_thread.get(), [n = texture->m_names, w, h, internal, f](const CommandList&) {
        glGenTextures(1, &n->texture);
        glBindTexture(GL_TEXTURE_2D, n->texture);
        // Immutable storage with a single level: size and format are fixed from here on, and new
        // contents go in through write().
        glTexStorage2D(GL_TEXTURE_2D, 1, internal, w, h);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    });
    return texture;
}

GlTexture::~GlTexture() {
    struct Release {
        void operator()(TextureNames& n) const {
            // The framebuffer is made on first use, so a texture that was not drawn into, cleared,
            // copied or read has none to delete.
            if (n.framebuffer != 0) glDeleteFramebuffers(1, &n.framebuffer);
            if (n.texture != 0) glDeleteTextures(1, &n.texture);
        }
    };
    release_on_device(m_thread, m_names, Release{});
}

// `pixels` must hold at least w * h * 4 tightly packed bytes, for example 512 for a 16 by 8 area.
// They are copied before this returns, so the caller may reuse its memory at once. The upload
// binds the texture on the active unit, so a write recorded between a pass's set_texture and its
// draw would replace the texture being drawn with.
void GlTexture::write(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                      std::span<const std::uint8_t> pixels) {
    if (!m_thread || !m_thread->open()) return;
    const std::size_t staged = m_thread->stage(pixels.first(std::size_t{w} * h * 4));
    // Record straight after staging. Staging may hand over the current list and go on in another,
    // and the offset is valid only in the list that was recording when stage() returned.
    m_thread->record([n = m_names, x, y, w, h, staged](const CommandList& list) {
        glBindTexture(GL_TEXTURE_2D, n->texture);
        // Staged rows follow each other without padding. Unpack settings belong to the whole
        // context, so they are set for the upload rather than assumed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(w),
                        static_cast<GLsizei>(h), GL_RGBA, GL_UNSIGNED_BYTE, list.staged(staged));
    });
}

void GlTexture::clear() {
    record_on(m_thread.get(), [n = m_names](const CommandList&) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_of(*n));
        // The scissor and the colour mask also limit clears, so a leftover of either would clear
        // just part of the texture. This leaves the framebuffer bound and the scissor off, so it
        // must not be recorded in the middle of a pass, which binds its target once at the start.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        static constexpr GLfloat zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glClearBufferfv(GL_COLOR, 0, zero);
    });
}

void GlTexture::set_filter(Filter filter) {
    const GLint f = filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
    record_on(m_thread.get(), [n = m_names, f](const CommandList&) {
        glBindTexture(GL_TEXTURE_2D, n->texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    });
}

// Copies the w by h area at the origin. `target` must be a GL texture of the same device. Like
// clear(), it changes the bound framebuffers and must stay out of a running pass.
void GlTexture::copy_to(TextureBackend& target, std::uint32_t w, std::uint32_t h) {
    const auto sw = static_cast<GLint>(w);
    const auto sh = static_cast<GLint>(h);
    TextureNames* to = static_cast<GlTexture&>(target).m_names;
    record_on(m_thread.get(), [from = m_names, to, sw, sh](const CommandList&) {
        // Same format, same size, nearest: the blit moves the stored bytes as they are.
        const GLuint read = framebuffer_of(*from);
        // Both names are fetched before either is bound: making a framebuffer here would otherwise
        // displace the read binding.
        const GLuint draw = framebuffer_of(*to);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
        // The scissor applies to blits too and would cut the copy short.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    });
}

std::unique_ptr<PassBackend> GlTexture::begin_pass(TextureObject& target, std::optional<ClearColor> clear) {
    return std::make_unique<GlPass>(target, m_thread.get(), clear);
}

std::unique_ptr<ReadbackBackend> GlTexture::read_back(const TextureObject&, std::uint32_t x, std::uint32_t y,
                                                      std::uint32_t w, std::uint32_t h, std::uint32_t row_bytes) {
    // GlReadback records through the device without checking it, so this test has to come first.
    if (!m_thread || !m_thread->open()) return nullptr;
    return std::make_unique<GlReadback>(m_thread, *m_names, x, y, w, h, row_bytes);
}

// ---- Buffers ----

GlBuffer::GlBuffer(std::shared_ptr<DeviceThread> thread, std::uint64_t size)
    : m_thread(std::move(thread)), m_names(new BufferNames()) {
    // Created through GL_ARRAY_BUFFER whatever its later use; the same name can be bound as a
    // uniform buffer. The contents are undefined until written.
    record_on(m_thread.get(), [n = m_names, size = static_cast<GLsizeiptr>(size)](const CommandList&) {
        glGenBuffers(1, &n->buffer);
        glBindBuffer(GL_ARRAY_BUFFER, n->buffer);
        glBufferData(GL_ARRAY_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
    });
}

GlBuffer::~GlBuffer() {
    struct Release {
        void operator()(BufferNames& n) const {
            if (n.buffer != 0) glDeleteBuffers(1, &n.buffer);
        }
    };
    release_on_device(m_thread, m_names, Release{});
}

// Returns staging memory to fill, 16-byte aligned, or an empty span once the device is closed. The
// upload is recorded before the caller has written anything, so the bytes must be filled in before
// the next flush, pass end or staged upload: after that the device thread may be reading them or
// the arena may have moved. Writing 48 bytes at offset 96 replaces bytes 96 to 143 of the buffer.
std::span<std::uint8_t> GlBuffer::write_in_place(std::uint64_t offset, std::uint64_t size) {
    if (!m_thread || !m_thread->open()) return {};
    std::uint8_t* room = nullptr;
    const std::size_t staged = m_thread->stage_room(static_cast<std::size_t>(size), room);
    m_thread->record([n = m_names, offset = static_cast<GLintptr>(offset), size = static_cast<GLsizeiptr>(size),
                      staged](const CommandList& list) {
        glBindBuffer(GL_ARRAY_BUFFER, n->buffer);
        glBufferSubData(GL_ARRAY_BUFFER, offset, size, list.staged(staged));
    });
    return {room, static_cast<std::size_t>(size)};
}

// ---- Pipelines ----

GlPipeline::GlPipeline(std::shared_ptr<DeviceThread> thread, const PipelineDesc& desc)
    : m_thread(std::move(thread)), m_state(new PipelineState()) {
    // Copied into the device-side state because commands reach the layout and blend mode through a
    // pointer to it, after the description may be gone. The program and vertex array are added
    // later on the device thread.
    m_state->blend = desc.blend;
    m_state->stride = static_cast<GLsizei>(desc.stride);
    m_state->attributes = desc.attributes;
}

GlPipeline::~GlPipeline() {
    struct Release {
        void operator()(PipelineState& s) const {
            // The program is not deleted here: deleting the state drops its share, and another
            // blend variant may still hold one.
            if (s.vertex_array != 0) glDeleteVertexArrays(1, &s.vertex_array);
        }
    };
    release_on_device(m_thread, m_state, Release{});
}

// Waits for the device thread, since compile and link errors must be returned; everything recorded
// earlier runs first. with_blend avoids that wait when just the fixed state differs.
std::expected<std::unique_ptr<GlPipeline>, std::string> GlPipeline::create(std::shared_ptr<DeviceThread> thread,
                                                                           const PipelineDesc& d) {
    if (!thread || !thread->open()) return std::unexpected(d.label + ": no device");
    std::unique_ptr<GlPipeline> pipeline(new GlPipeline(std::move(thread), d));
    std::optional<std::string> error;
    PipelineState& state = *pipeline->m_state;
    // Capturing locals by reference works because call() does not return until the closure has
    // run.
    pipeline->m_thread->call([&] {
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
        // Owned before linking, so a failed link needs no cleanup of its own: the program goes
        // with the pipeline when the error is returned.
        state.program = owned_program(program);
        glAttachShader(program, *vs);
        glAttachShader(program, *fs);
        glLinkProgram(program);
        // Deleting an attached shader only marks it; GL frees it together with the program.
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
        // Points the sampler at unit 0, the one set_texture binds. The value is stored in the
        // program, so once is enough, for blend variants too.
        if (GLint at = glGetUniformLocation(program, "u_texture"); at >= 0) glUniform1i(at, 0);
        for (const UniformBlock& block : d.uniform_blocks) {
            const GLuint index = glGetUniformBlockIndex(program, block.name.c_str());
            // A block the linker dropped as unused has no index and is skipped. The binding
            // numbers are the ones set_uniform_buffer takes.
            if (index != GL_INVALID_INDEX) glUniformBlockBinding(program, index, block.binding);
        }
        // -1 when the program has no such uniform; set_pipeline then leaves it alone.
        state.clip_y_location = glGetUniformLocation(program, "u_clip_y");
        make_vertex_array(state);
    });
    if (error) return std::unexpected(std::move(*error));
    return pipeline;
}

// Takes blend mode, stride and attributes from `desc` but reuses the compiled program, so the
// shader sources in `desc` are not looked at.
std::unique_ptr<PipelineBackend> GlPipeline::with_blend(const PipelineDesc& desc) const {
    std::unique_ptr<GlPipeline> pipeline(new GlPipeline(m_thread, desc));
    // The program is copied on the device thread, in order: after this pipeline's state was filled
    // in and before any later release of it can run.
    record_on(m_thread.get(), [from = m_state, to = pipeline->m_state](const CommandList&) {
        to->program = from->program;
        to->clip_y_location = from->clip_y_location;
        make_vertex_array(*to);
    });
    return pipeline;
}

// ---- Render passes ----

GlPass::GlPass(const TextureObject& target, DeviceThread* device, std::optional<ClearColor> clear)
    : m_target(target), m_device(device) {
    const bool cleared = clear.has_value();
    // The fallback colour is just a filler; without a clear the pass draws over what the target
    // already holds.
    const ClearColor c = clear.value_or(ClearColor{0, 0, 0, 0});
    record_on(m_device, [t = &gl_side(target).names(), w = target.width(), h = target.height(), cleared,
                         c](const CommandList&) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_of(*t));
        // In the window the frame's top row is the drawable's top row, whatever their heights.
        glViewport(0, gl_row_of(*t, 0, h), static_cast<GLsizei>(w), static_cast<GLsizei>(h));
        // Resets what an earlier pass may have left behind. The scissor and the colour mask must
        // be reset before glClear, which obeys both; with depth test and culling off, triangles of
        // either winding are painted in draw order.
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

// Does not wait for the drawing. The commands may also have started earlier, when a large upload
// handed the list over.
void GlPass::end() {
    if (m_device != nullptr && m_device->open()) m_device->flush();
}

void GlPass::set_pipeline(const Pipeline& pipeline) {
    m_pipeline = &gl_side(pipeline);
    // Each pipeline has its own vertex array and layout, so pointers set for the previous one do
    // not carry over.
    m_attributes_stale = true;
    // In a texture 100 rows high, a point at clip y 0.9 is flipped to -0.9 and lands at row 5,
    // near the first row stored; in a window of that height it stays at 0.9 and lands at row 95,
    // near the top of the screen.
    const float clip_y = m_target.in_window() ? 1.0f : -1.0f;
    record_on(m_device, [p = &m_pipeline->state(), clip_y](const CommandList&) {
        if (!p->program) return;
        glUseProgram(*p->program);
        glBindVertexArray(p->vertex_array);
        // Set on every bind because the value lives in the program, which blend variants share and
        // which may last have drawn to the other kind of target.
        if (p->clip_y_location >= 0) glUniform1f(p->clip_y_location, clip_y);
        switch (p->blend) {
            case Blend::Alpha:
                glEnable(GL_BLEND);
                glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
                // Colours are weighted by source alpha, but alpha itself uses a factor of one so
                // that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where
                // weighting it as well would give 0.5.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case Blend::Multiply:
                glEnable(GL_BLEND);
                glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
                // Colour becomes source times destination, so 0.5 over 0.8 gives 0.4; the target's
                // alpha is kept.
                glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
                break;
            case Blend::Replace: glDisable(GL_BLEND); break;
        }
    });
}

// The rectangle counts rows from the top for both kinds of target. It stays in force until changed
// or until the next pass begins.
void GlPass::set_scissor(std::optional<ScissorRect> scissor) {
    const bool on = scissor.has_value();
    const ScissorRect r = scissor.value_or(ScissorRect{0, 0, 0, 0});
    record_on(m_device, [t = &gl_side(m_target).names(), on, r](const CommandList&) {
        if (!on) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(r.x), gl_row_of(*t, r.y, r.h), static_cast<GLsizei>(r.w),
                  static_cast<GLsizei>(r.h));
    });
}

void GlPass::set_texture(const TextureObject& texture) {
    record_on(m_device, [n = &gl_side(texture).names()](const CommandList&) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, n->texture);
    });
}

// Records nothing yet: the pointers also depend on the pipeline, so draw() sets them once both are
// known, and the two may be set in either order.
void GlPass::set_vertex_buffer(const Buffer& buffer) {
    m_vertex_buffer = &gl_side(buffer);
    m_attributes_stale = true;
}

// Applies to the pipeline set last, whose program is the current one. `name` is kept as a pointer
// and read later on the device thread, so it must stay valid until then, as a string literal does.
// A name the program lacks is ignored by GL.
void GlPass::set_uniform(const char* name, std::int32_t value) {
    if (m_pipeline == nullptr) return;
    record_on(m_device, [p = &m_pipeline->state(), name, value](const CommandList&) {
        if (p->program) glUniform1i(glGetUniformLocation(*p->program, name), value);
    });
}

// `binding` must match a number given in the pipeline's uniform_blocks; a null buffer unbinds it.
void GlPass::set_uniform_buffer(std::uint32_t binding, const Buffer* buffer) {
    record_on(m_device, [binding, n = buffer != nullptr ? &gl_side(*buffer).names() : nullptr](const CommandList&) {
        glBindBufferBase(GL_UNIFORM_BUFFER, binding, n != nullptr ? n->buffer : 0);
    });
}

void GlPass::apply_attributes() {
    if (m_pipeline == nullptr) return;
    const BufferNames* buffer = m_vertex_buffer != nullptr ? &m_vertex_buffer->names() : nullptr;
    record_on(m_device, [buffer, p = &m_pipeline->state()](const CommandList&) {
        // glVertexAttribPointer ties each attribute to the buffer bound at that moment, and
        // uploads in between leave their own buffer bound, so the vertex buffer is bound first.
        if (buffer != nullptr) glBindBuffer(GL_ARRAY_BUFFER, buffer->buffer);
        for (const VertexAttribute& a : p->attributes) {
            // The offset is in bytes from the start of a vertex, passed as a pointer as GL
            // expects: with stride 20 and offset 8, vertex 3 is read from byte 68.
            glVertexAttribPointer(a.location, static_cast<GLint>(a.components), GL_FLOAT, GL_FALSE, p->stride,
                                  reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a.offset)));
        }
    });
    m_attributes_stale = false;
}

void GlPass::draw(std::uint32_t first_vertex, std::uint32_t vertex_count) {
    if (m_pipeline == nullptr || vertex_count == 0) return;
    // The vertex array remembers the pointers, so consecutive draws with the same pipeline and
    // buffer set them once.
    if (m_attributes_stale) apply_attributes();
    record_on(m_device, [first = static_cast<GLint>(first_vertex),
                         count = static_cast<GLsizei>(vertex_count)](const CommandList&) {
        glDrawArrays(GL_TRIANGLES, first, count);
    });
}

// ---- Read-back ----

GlReadback::GlReadback(std::shared_ptr<DeviceThread> device, TextureNames& texture, std::uint32_t x,
                       std::uint32_t y, std::uint32_t w, std::uint32_t h, std::uint32_t row_bytes)
    : m_device(std::move(device)), m_state(new ReadbackState()), m_height(h), m_row_bytes(row_bytes) {
    // Captures the picture as it stands after the commands recorded so far, without waiting for
    // it. `texture` is not needed once this command has run.
    m_device->record([s = m_state, t = &texture, x, y, w, h, row = m_row_bytes](const CommandList&) {
        glGenBuffers(1, &s->buffer);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, s->buffer);
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(static_cast<std::size_t>(row) * h), nullptr,
                     GL_STREAM_READ);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_of(*t));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // GL counts the row length in pixels: 200 pixels in rows of 1024 bytes give 1024 / 4 =
        // 256, while rows of exactly 800 bytes use 0, meaning tightly packed. `row_bytes` must be
        // a multiple of 4 and at least w * 4.
        glPixelStorei(GL_PACK_ROW_LENGTH, row == w * 4 ? 0 : static_cast<GLint>(row / 4));
        glReadPixels(static_cast<GLint>(x), gl_row_of(*t, y, h), static_cast<GLsizei>(w), static_cast<GLsizei>(h),
                     GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        // With the buffer left bound, a later glReadPixels would write into it rather than into
        // memory.
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        s->bottom_up = t->in_window;
        s->fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // Sends the fence to the GPU. A poll with wait == false does not flush, so without this it
        // might not see the fence pass.
        glFlush();
    });
}

GlReadback::~GlReadback() {
    struct Release {
        void operator()(ReadbackState& s) const {
            if (s.fence != nullptr) glDeleteSync(s.fence);
            if (s.buffer != 0) glDeleteBuffers(1, &s.buffer);
        }
    };
    release_on_device(m_device, m_state, Release{});
}

std::optional<std::vector<std::uint8_t>> GlReadback::try_map(bool wait) {
    if (!m_device->open()) return std::vector<std::uint8_t>{};
    std::optional<std::vector<std::uint8_t>> pixels;
    bool failed = false;
    const ReadbackState& s = *m_state;
    const std::size_t row = m_row_bytes;
    const std::size_t size = row * m_height;
    // Even with wait == false this blocks until the device thread has run everything recorded
    // before; `wait` decides only whether it then waits for the GPU.
    m_device->call([&] {
        if (s.fence != nullptr) {
            // In nanoseconds: up to ten seconds, or just a look at the fence.
            const GLuint64 timeout = wait ? 10'000'000'000ULL : 0;
            const GLenum status = glClientWaitSync(s.fence, wait ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, timeout);
            // Not a failure: the fence and buffer are kept, so the caller can try again.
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
            // Copied out because the mapping ends with glUnmapBuffer, before the caller sees the
            // pixels.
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
    // Once set, the failure stays set, even if a later attempt gets the pixels.
    m_failed = m_failed || failed;
    return pixels;
}

}  // namespace kemu::graphics::gpu::gl
