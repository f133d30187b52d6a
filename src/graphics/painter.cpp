#include "graphics/painter.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "graphics/font.hpp"
#include "graphics/shaders/sprite_frag.hpp"
#include "graphics/shaders/sprite_tint_frag.hpp"
#include "graphics/shaders/sprite_vert.hpp"
#include "graphics/utf8.hpp"

namespace kemu::graphics {

namespace {

// The sprite shader's sources live in shaders/sprite.vert and shaders/sprite.frag; the tint mode's own fragment
// shader in shaders/sprite_tint.frag.
constexpr const char* vertex_source = shaders::sprite_vert_glsl;
constexpr const char* fragment_source = shaders::sprite_frag_glsl;

gpu::PipelineDesc sprite_pipeline_desc(std::string label, gpu::Blend blend, bool tint_only) {
    return {.label = std::move(label),
            .vertex_source = vertex_source,
            .fragment_source = tint_only ? shaders::sprite_tint_frag_glsl : fragment_source,
            .vertex_spirv = shaders::sprite_vert_spirv,
            .fragment_spirv = tint_only ? std::span<const std::uint32_t>(shaders::sprite_tint_frag_spirv)
                                        : std::span<const std::uint32_t>(shaders::sprite_frag_spirv),
            .stride = sizeof(Vertex),
            .attributes = {{0, 2, 0}, {1, 2, 8}, {2, 4, 16}, {3, 1, 32}},
            .blend = blend};
}

std::uint64_t next_power_of_two(std::uint64_t n) { return std::bit_ceil(std::max<std::uint64_t>(n, 1)); }

}  // namespace

VertexBufferPlan plan_vertex_buffers(std::uint64_t vertices, std::uint64_t max_buffer_size) {
    std::uint64_t m = std::min<std::uint64_t>(max_buffer_size / sizeof(Vertex), 4294967295ULL);
    m -= m % 6;  // whole quads, so a quad never straddles two buffers
    const std::uint64_t chunk = m < 7 ? 6 : m;
    if (vertices > chunk) return {chunk, (vertices + chunk - 1) / chunk};
    if (vertices == 1) return {1, 1};
    return {std::min(chunk, next_power_of_two(vertices)), 1};
}

Painter::Painter(gpu::Device* device, gpu::TextureFormat surface_format) : m_device(nullptr) {
    static constexpr std::uint8_t white_texel[4] = {255, 255, 255, 255};
    // Linear at first, like the glyph atlases and the background picture (a texture of powers of two, as they
    // are): a software rasteriser makes the fragment stage's code once for each kind of texture it samples (its
    // filtering, and whether its sides are powers of two), and the login screen's first frame, which samples
    // only these, then waits for one such compilation rather than two. The renderer samples it nearest in the
    // frames without the background; a single texel reads the same either way.
    m_white = Texture::build(device, 1, 1, white_texel, gpu::TextureFormat::Rgba8UnormSrgb, true);
    (void)surface_format;  // every target of ours takes the same blend and write mask whatever its format
}

std::expected<std::unique_ptr<Painter>, std::string> Painter::create(gpu::Device& device,
                                                                     gpu::TextureFormat surface_format) {
    auto painter = std::make_unique<Painter>(&device, surface_format);
    painter->m_device = &device;
    if (auto made = painter->make_pipelines(false); !made) return std::unexpected(made.error());
    painter->m_max_buffer_size = device.limits().max_buffer_size;
    painter->m_buffers.push_back(std::make_unique<gpu::Buffer>(device, "sprite-vertices", 1024 * sizeof(Vertex)));
    // The first frame's quads draw the white texel with the sprite pipeline: the driver's code for them is made
    // now, while the caller loads fonts and art.
    painter->prepare(painter->m_white, PipelineKind::Sprite);
    return painter;
}

std::expected<void, std::string> Painter::make_pipelines(bool tint_only) {
    if (m_device == nullptr || m_pipelines[static_cast<int>(PipelineKind::Sprite)][tint_only]) return {};
    const std::string name = tint_only ? "sprite-tint" : "sprite";
    auto sprite = gpu::Pipeline::create(*m_device, sprite_pipeline_desc(name + "-pipeline", gpu::Blend::Alpha, tint_only));
    if (!sprite) return std::unexpected(sprite.error());
    // The two kinds run one shader and differ only in blending: it is compiled once.
    auto multiply = gpu::Pipeline::with_blend(**sprite, name + "-multiply-pipeline", gpu::Blend::Multiply);
    m_pipelines[static_cast<int>(PipelineKind::Sprite)][tint_only] = std::move(*sprite);
    m_pipelines[static_cast<int>(PipelineKind::Multiply)][tint_only] = std::move(multiply);
    return {};
}

std::expected<void, std::string> Painter::add_tint_shader() { return make_pipelines(true); }

bool Painter::has_tint_shader() const { return m_pipelines[static_cast<int>(PipelineKind::Sprite)][1] != nullptr; }

const gpu::Pipeline* Painter::pipeline_for(PipelineKind kind, bool tint_only) const {
    const auto& made = m_pipelines[static_cast<int>(kind)];
    return (tint_only && made[1] ? made[1] : made[0]).get();
}

void Painter::prepare(const Texture& texture, PipelineKind pipeline, const Texture* target, ShadeMode mode) {
    const gpu::Pipeline* made = pipeline_for(pipeline, mode == ShadeMode::Tint);
    if (m_device == nullptr || made == nullptr || !texture.bind_group || (target != nullptr && !target->bind_group)) {
        return;
    }
    m_device->prepare_draw(*made, *texture.bind_group, target != nullptr ? target->bind_group.get() : nullptr);
}

Painter::~Painter() = default;

void quad_vertices(const Quad& q, float w, float h, Vertex* out) {
    const auto vertex = [&](float px, float py, float u, float v) {
        return Vertex{{2.0f * px / w - 1.0f, 1.0f - 2.0f * py / h},
                      {u, v},
                      {q.color.r, q.color.g, q.color.b, q.color.a},
                      static_cast<float>(q.mode)};
    };
    const Rect& dst = q.dst;
    out[0] = vertex(dst.x, dst.y, q.u0, q.v0);
    out[1] = vertex(dst.x + dst.w, dst.y, q.u1, q.v0);
    out[2] = vertex(dst.x + dst.w, dst.y + dst.h, q.u1, q.v1);
    out[3] = out[0];
    out[4] = out[2];
    out[5] = vertex(dst.x, dst.y + dst.h, q.u0, q.v1);
}

void Painter::begin(std::uint32_t width, std::uint32_t height) {
    m_width = std::max<std::uint32_t>(width, 1);
    m_height = std::max<std::uint32_t>(height, 1);
    const std::size_t used = m_quads.size();
    if (m_quads.capacity() > kept_quad_room && used < m_quads.capacity() / 4) {
        if (++m_small_passes >= small_passes_before_shrinking) {
            std::vector<Quad> smaller;
            smaller.reserve(std::max(used * 2, kept_quad_room));
            m_quads.swap(smaller);
            m_small_passes = 0;
        }
    } else {
        m_small_passes = 0;
    }
    m_quads.clear();
    m_batches.clear();
    m_scissor.reset();
}

std::vector<Vertex> Painter::vertices() const {
    std::vector<Vertex> vertices(6 * m_quads.size());
    for (std::size_t i = 0; i < m_quads.size(); ++i) {
        quad_vertices(m_quads[i], static_cast<float>(m_width), static_cast<float>(m_height), &vertices[6 * i]);
    }
    return vertices;
}

void Painter::quad(const Texture& texture, const Rect& dst, float u0, float v0, float u1, float v1,
                   const Color& color, ShadeMode mode, PipelineKind pipeline) {
    push_quad(texture.id, texture.bind_group, Quad{dst, u0, v0, u1, v1, color, mode}, pipeline);
}

namespace {
struct Uv {
    float u0, v0, u1, v1;
};
Uv source_uv(const Texture& texture, const Rect& src) {
    const float tw = texture.width == 0 ? 1.0f : static_cast<float>(texture.width);
    const float th = texture.height == 0 ? 1.0f : static_cast<float>(texture.height);
    return {src.x / tw, src.y / th, (src.x + src.w) / tw, (src.y + src.h) / th};
}
}  // namespace

void Painter::draw_texture(const Texture& texture, const Rect& dst, const Rect& src, const Color& color) {
    const Uv uv = source_uv(texture, src);
    quad(texture, dst, uv.u0, uv.v0, uv.u1, uv.v1, color, ShadeMode::Tint, PipelineKind::Sprite);
}

void Painter::draw_texture_multiply(const Texture& texture, const Rect& dst, const Rect& src) {
    const Uv uv = source_uv(texture, src);
    quad(texture, dst, uv.u0, uv.v0, uv.u1, uv.v1, {1, 1, 1, 1}, ShadeMode::Tint, PipelineKind::Multiply);
}

void Painter::draw_texture_silhouette(const Texture& texture, const Rect& dst, const Rect& src,
                                      const Color& color) {
    const Uv uv = source_uv(texture, src);
    quad(texture, dst, uv.u0, uv.v0, uv.u1, uv.v1, color, ShadeMode::Silhouette, PipelineKind::Sprite);
}

void Painter::draw_texture_aura_part(const Texture& texture, const Rect& dst, const Rect& uv, const Color& color) {
    quad(texture, dst, uv.x, uv.y, uv.x + uv.w, uv.y + uv.h, color, ShadeMode::Aura, PipelineKind::Sprite);
}

void Painter::fill_rect(const Rect& rect, const Color& color) {
    const float tw = m_white.width == 0 ? 1.0f : static_cast<float>(m_white.width);
    const float th = m_white.height == 0 ? 1.0f : static_cast<float>(m_white.height);
    quad(m_white, rect, 0.0f, 0.0f, 1.0f / tw, 1.0f / th, color, ShadeMode::Tint, PipelineKind::Sprite);
}

float Painter::draw_text(const Font& font, std::string_view text, const Color& color, float size, float x,
                         float y) {
    return glyph_quads(font, text, color, size, x, y, false);
}

void Painter::draw_text_outline(const Font& font, std::string_view text, const Color& color, float size, float x,
                                float y) {
    glyph_quads(font, text, color, size, x, y, true);
}

float Painter::glyph_quads(const Font& font, std::string_view text, const Color& color, float size, float x, float y,
                           bool outline) {
    if (font.cache_empty()) return 0.0f;
    const float baseline = y + font.baseline(size);
    const Texture& atlas = font.atlas();
    const float aw = static_cast<float>(std::max<std::uint32_t>(atlas.width, 1));
    const float ah = static_cast<float>(std::max<std::uint32_t>(atlas.height, 1));
    float pen = x;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next_char(text, pos);
        const std::uint16_t id = font.glyph_id(c);
        const CachedGlyph* glyph = outline ? font.cached_outline(size, id) : font.cached(size, id);
        if (glyph == nullptr) continue;  // not prepared: skipped, and the pen stays
        if (glyph->width > 0 && glyph->height > 0) {
            // Whole pixels, so glyphs stay crisp at fractional pen positions.
            const Rect dst{std::round(pen + glyph->bearing_x), std::round(baseline + glyph->bearing_y), glyph->width,
                           glyph->height};
            quad(atlas, dst, glyph->atlas.x / aw, glyph->atlas.y / ah, (glyph->atlas.x + glyph->atlas.w) / aw,
                 (glyph->atlas.y + glyph->atlas.h) / ah, color, ShadeMode::Text, PipelineKind::Sprite);
        }
        pen += glyph->advance;
    }
    return pen - x;
}

void Painter::push_quad(std::uint64_t texture_id, const std::shared_ptr<gpu::TextureObject>& bind_group,
                        const Quad& quad, PipelineKind pipeline) {
    const auto first = static_cast<std::uint32_t>(6 * m_quads.size());
    const bool tint = quad.mode == ShadeMode::Tint;
    m_quads.push_back(quad);
    if (!m_batches.empty()) {
        Batch& last = m_batches.back();
        const bool same_scissor =
            last.scissor.has_value() == m_scissor.has_value() &&
            (!m_scissor || (last.scissor->x == m_scissor->x && last.scissor->y == m_scissor->y &&
                            last.scissor->w == m_scissor->w && last.scissor->h == m_scissor->h));
        // Once the tint mode has its shader, tinted quads and the others never share a batch: a few
        // silhouettes among a map's sprites would otherwise shade every pixel of the map with the full shader.
        const bool same_shader = !has_tint_shader() || last.tint_only == tint;
        if (last.texture_id == texture_id && last.pipeline == pipeline && same_scissor && same_shader) {
            last.vertex_count += 6;
            last.tint_only = last.tint_only && tint;
            return;
        }
    }
    m_batches.push_back({bind_group, texture_id, m_scissor, first, 6, pipeline, tint});
}

void Painter::flush(gpu::RenderPass& pass) {
    const std::uint64_t n = vertex_count();
    if (n == 0) return;

    // 1. Grow the buffers when the pass needs more vertices than they hold.
    if (m_capacity < n) {
        const VertexBufferPlan plan = plan_vertex_buffers(n, m_max_buffer_size);
        m_buffers.clear();
        if (m_device != nullptr) {
            for (std::uint64_t i = 0; i < plan.buffers; ++i) {
                m_buffers.push_back(
                    std::make_unique<gpu::Buffer>(*m_device, "sprite-vertices", plan.chunk * sizeof(Vertex)));
            }
        }
        m_chunk = plan.chunk;
        m_capacity = plan.chunk * plan.buffers;
    }
    if (m_device == nullptr || m_buffers.empty()) return;

    // 2. One upload, the vertices written in place: buffer i takes vertices i x chunk up to
    //    min(n, (i + 1) x chunk). Chunks hold whole quads (plan_vertex_buffers).
    const float w = static_cast<float>(m_width);
    const float h = static_cast<float>(m_height);
    for (std::uint64_t i = 0; i * m_chunk < n && i < m_buffers.size(); ++i) {
        const std::uint64_t begin = i * m_chunk;
        const std::uint64_t end = std::min(n, begin + m_chunk);
        const std::span<std::uint8_t> room = m_buffers[i]->write_in_place(0, (end - begin) * sizeof(Vertex));
        if (room.empty()) continue;
        auto* out = reinterpret_cast<Vertex*>(room.data());
        for (std::uint64_t q = begin / 6; q < end / 6; ++q, out += 6) quad_vertices(m_quads[q], w, h, out);
    }

    // 3. Replay the batches; state changes only between them.
    const gpu::Pipeline* current = nullptr;
    const gpu::Buffer* bound = nullptr;
    bool scissored = false;
    for (const Batch& batch : m_batches) {
        const gpu::Pipeline* pipeline = pipeline_for(batch.pipeline, batch.tint_only);
        if (pipeline != current) {
            current = pipeline;
            pass.set_pipeline(*current);
            bound = nullptr;
        }
        if (batch.scissor) {
            const Scissor& s = *batch.scissor;
            const std::uint32_t x = std::min(m_width, s.x);
            const std::uint32_t y = std::min(m_height, s.y);
            pass.set_scissor(Scissor{x, y, std::min(m_width - x, s.w), std::min(m_height - y, s.h)});
            scissored = true;
        } else if (scissored) {
            pass.set_scissor(std::nullopt);
            scissored = false;
        }
        if (!batch.bind_group) continue;
        pass.set_texture(*batch.bind_group);
        // A range that crosses a buffer boundary is drawn in pieces, one per buffer.
        std::uint64_t first = batch.first_vertex;
        std::uint64_t remaining = batch.vertex_count;
        while (remaining > 0) {
            const std::uint64_t index = first / m_chunk;
            if (index >= m_buffers.size()) break;
            const std::uint64_t offset = first % m_chunk;
            const std::uint64_t count = std::min(remaining, m_chunk - offset);
            if (bound != m_buffers[index].get()) {
                bound = m_buffers[index].get();
                pass.set_vertex_buffer(*bound);
            }
            pass.draw(static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(count));
            first += count;
            remaining -= count;
        }
    }
    pass.set_scissor(std::nullopt);
}

}  // namespace kemu::graphics
