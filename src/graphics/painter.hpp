#pragma once
// The one drawing engine of the renderer: every visible thing becomes a textured quad (six vertices) in one
// list per pass; consecutive quads that share a texture, a pipeline and a scissor form one batch. At the end
// of a pass the quads' vertices are written straight into one upload and each batch is one draw call, with the
// tint mode's own shader (once added) when the batch holds nothing but tinted quads.

#include <cstdint>
#include <expected>
#include <string>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "graphics/color.hpp"
#include "graphics/gpu/gpu.hpp"
#include "graphics/texture.hpp"

namespace kemu::graphics {

class Font;

// 36 bytes: clip-space position (y up), texture coordinates, linear colour, fragment mode.
struct Vertex {
    float position[2];
    float uv[2];
    float color[4];
    float mode;
};
static_assert(sizeof(Vertex) == 36);

// Fragment behaviours of the sprite shader.
enum class ShadeMode : std::uint8_t { Tint = 0, Silhouette = 1, Aura = 2, Text = 3 };

enum class PipelineKind : std::uint8_t { Sprite = 0, Multiply = 1 };

using Scissor = gpu::ScissorRect;

// A queued quad: where it lands in the target's pixels, its texture coordinates, colour and mode. Its six
// vertices are made only when the pass is flushed, straight into the upload, so a pass's vertices are
// written once instead of being built in a list and copied.
struct Quad {
    Rect dst;
    float u0, v0, u1, v1;
    Color color;
    ShadeMode mode;
};

// The quad's six vertices in a target of width x height: TL, TR, BR, TL, BR, BL.
void quad_vertices(const Quad& quad, float width, float height, Vertex* out);

struct Batch {
    std::shared_ptr<gpu::TextureObject> bind_group;
    std::uint64_t texture_id = 0;
    std::optional<Scissor> scissor;
    std::uint32_t first_vertex = 0;
    std::uint32_t vertex_count = 0;
    PipelineKind pipeline = PipelineKind::Sprite;
    // Every quad of the batch is ShadeMode::Tint: drawn with the shader of that mode alone. Once that shader is
    // added, a batch is tinted quads only or holds none.
    bool tint_only = true;
};

// How the vertex buffers are sized for a pass of `vertices` vertices when they no longer fit.
struct VertexBufferPlan {
    std::uint64_t chunk;  // vertices per buffer
    std::uint64_t buffers;
};
VertexBufferPlan plan_vertex_buffers(std::uint64_t vertices, std::uint64_t max_buffer_size);

// The quad list's room that is always kept, and how many small passes in a row give back the rest.
inline constexpr std::size_t kept_quad_room = 4096;
inline constexpr std::uint32_t small_passes_before_shrinking = 600;

class Painter {
public:
    // Without a device the painter builds vertices and batches but has nothing to flush into.
    Painter(gpu::Device* device, gpu::TextureFormat surface_format);
    // With a device: the pipelines compiled and the first vertex buffer made; the error is the shader log.
    static std::expected<std::unique_ptr<Painter>, std::string> create(gpu::Device& device,
                                                                       gpu::TextureFormat surface_format);
    ~Painter();
    // Adds the tint mode's own shader, which then draws the tinted quads (most of a frame's pixels) in batches
    // of their own: a software rasteriser runs every branch of the full shader for every pixel. Until then
    // the full shader draws them, with the same pixels, in batches mixed with the other modes. The renderer
    // adds it for the world only: on the login screens its driver code would delay the first frame and cost
    // memory. The error is the shader log; the full shader goes on drawing.
    std::expected<void, std::string> add_tint_shader();
    bool has_tint_shader() const;
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Starts a pass. The quad list keeps its room from pass to pass, but not a passing peak's for ever: once
    // passes have used under a quarter of it for a while, it shrinks to twice what they use.
    void begin(std::uint32_t width, std::uint32_t height);
    void set_clip(std::optional<Scissor> scissor) { m_scissor = scissor; }

    void draw_texture(const Texture& texture, const Rect& dst, const Rect& src, const Color& color);
    void draw_texture_multiply(const Texture& texture, const Rect& dst, const Rect& src);
    void draw_texture_silhouette(const Texture& texture, const Rect& dst, const Rect& src, const Color& color);
    // The uv rectangle is used unscaled (the renderer passes 0, 0, 1, 1).
    void draw_texture_aura_part(const Texture& texture, const Rect& dst, const Rect& uv, const Color& color);
    void fill_rect(const Rect& rect, const Color& color);
    // Draws the glyphs the font has prepared; returns the advance width (0 when the cache is empty).
    float draw_text(const Font& font, std::string_view text, const Color& color, float size, float x, float y);
    // The text's outline glyphs (Font::cached_outline) in the colour: the eight one-pixel offset copies of an
    // outlined text in one quad per glyph.
    void draw_text_outline(const Font& font, std::string_view text, const Color& color, float size, float x, float y);
    void push_quad(std::uint64_t texture_id, const std::shared_ptr<gpu::TextureObject>& bind_group, const Quad& quad,
                   PipelineKind pipeline);

    // Uploads the vertices and replays the batches into the pass. The lists stay until the next begin.
    void flush(gpu::RenderPass& pass);

    // Has the driver make now, on the device thread, its code for drawing `texture` in `mode` with the pipeline
    // into `target` (the frame when none), so that the first pass that draws so does not wait for it (see
    // Device::prepare_draw). The tint mode has a shader of its own once added; the other modes share the full
    // one. Nothing without a device; no pixel changes.
    void prepare(const Texture& texture, PipelineKind pipeline, const Texture* target = nullptr,
                 ShadeMode mode = ShadeMode::Tint);

    const std::vector<Quad>& quads() const { return m_quads; }
    std::uint64_t vertex_count() const { return std::uint64_t{6} * m_quads.size(); }
    // The pass's vertices as flush uploads them (made on each call: for tests and tools).
    std::vector<Vertex> vertices() const;
    const std::vector<Batch>& batches() const { return m_batches; }
    std::uint64_t chunk() const { return m_chunk; }
    std::size_t buffer_count() const { return m_buffers.size(); }
    // For tests: a device whose largest buffer is smaller.
    void set_max_buffer_size(std::uint64_t bytes) { m_max_buffer_size = bytes; }
    const Texture& white() const { return m_white; }
    std::uint32_t target_width() const { return m_width; }
    std::uint32_t target_height() const { return m_height; }

private:
    void quad(const Texture& texture, const Rect& dst, float u0, float v0, float u1, float v1, const Color& color,
              ShadeMode mode, PipelineKind pipeline);
    std::expected<void, std::string> make_pipelines(bool tint_only);
    // The tint mode's own pipeline of the kind when asked for and made, else the full shader's.
    const gpu::Pipeline* pipeline_for(PipelineKind kind, bool tint_only) const;
    float glyph_quads(const Font& font, std::string_view text, const Color& color, float size, float x, float y,
                      bool outline);

    gpu::Device* m_device;
    // By PipelineKind, then the full sprite shader [0] or the tint mode's alone [1].
    std::unique_ptr<gpu::Pipeline> m_pipelines[2][2];
    std::vector<std::unique_ptr<gpu::Buffer>> m_buffers;
    std::uint64_t m_chunk = 1024;
    std::uint64_t m_capacity = 1024;
    std::vector<Quad> m_quads;
    // Passes in a row that used under a quarter of the quad list's room.
    std::uint32_t m_small_passes = 0;
    std::vector<Batch> m_batches;
    Texture m_white;
    std::uint64_t m_max_buffer_size = 268435456;
    std::uint32_t m_width = 1;
    std::uint32_t m_height = 1;
    std::optional<Scissor> m_scissor;
};

}  // namespace kemu::graphics
