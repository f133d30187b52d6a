/*
 * Passes overlay requests on to the renderer with their arguments unchanged, so order and layering
 * are settled by the order of the calls. The sprite half of the interface goes through the
 * `RendererTarget` member, built on the same renderer, so both halves feed one renderer. Only a
 * reference is held, so the renderer must outlive this object.
 */
#include "client/frame/overlay_target.hpp"

#include "graphics/renderer.hpp"

namespace vandel::frame {

// This assigns the renderer's own field, so the layer stays in force for later users of that
// renderer too; a caller that needs the former layer must set it again.
void RendererOverlay::set_layer(kemu::graphics::Layer layer) { m_renderer.layer = layer; }
void RendererOverlay::queue_fill(const Rect& area, const Color& colour) { m_renderer.queue_fill(area, colour); }
void RendererOverlay::queue_world_fill(const Rect& area, const Color& colour) {
    m_renderer.queue_world_fill(area, colour);
}
void RendererOverlay::stroke_world_rect(const Rect& r, const Color& colour, float thickness) {
    m_renderer.stroke_world_rect(r, colour, thickness);
}
void RendererOverlay::show_world_sprite(std::uint64_t key, const Rect& dest, float alpha) {
    m_renderer.show_world_sprite(key, dest, alpha);
}
void RendererOverlay::queue_world_text(std::string_view text, const Color& colour, float x, float y, float size) {
    m_renderer.queue_world_text(text, colour, x, y, size);
}
// The sizes are not compared with the span here, so the caller must keep them matched.
void RendererOverlay::queue_lightmap(std::uint32_t width, std::uint32_t height, std::span<const Color> cells,
                                     const Rect& dest, const Rect& clip) {
    m_renderer.queue_lightmap(width, height, cells, dest, clip);
}
float RendererOverlay::text_line_height(float size) const { return m_renderer.text_line_height(size); }

float RendererOverlay::measure_text_styled(FontStyle style, std::string_view text, float size) const {
    return m_renderer.measure_text_styled(style, text, size);
}
std::vector<std::string> RendererOverlay::wrap_styled(FontStyle style, std::string_view text, float size,
                                                      float max_width) const {
    return m_renderer.wrap_styled(style, text, size, max_width);
}

std::uint32_t RendererOverlay::max_image_side() const { return m_renderer.max_image_side(); }
void RendererOverlay::set_image(std::uint64_t key, std::uint64_t tag, std::uint32_t width, std::uint32_t height,
                                std::span<const std::uint8_t> pixels) {
    m_renderer.set_image(key, tag, width, height, pixels);
}
std::optional<std::uint64_t> RendererOverlay::image_tag(std::uint64_t key) const { return m_renderer.image_tag(key); }
void RendererOverlay::queue_world_image(std::uint64_t key, const Rect& dest, const Rect& source,
                                        const Color& colour) {
    m_renderer.queue_world_image(key, dest, source, colour);
}

}  // namespace vandel::frame
