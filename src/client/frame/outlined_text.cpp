/*
 * Forwards a text to the renderer with the face fixed to regular and a black outline sharing its
 * alpha, so both fade together.
 */
#include "client/frame/outlined_text.hpp"

#include "graphics/renderer.hpp"

namespace vandel::frame {

void queue_outlined_text(kemu::graphics::Renderer& renderer, std::string_view text, const kemu::graphics::Color& color,
                         float x, float y, float size) {
    renderer.queue_outlined_text(text, kemu::graphics::FontStyle::Regular, color, {0.0f, 0.0f, 0.0f, color.a}, x, y,
                                 size);
}

}  // namespace vandel::frame
