#include "client/frame/outlined_text.hpp"

#include "graphics/renderer.hpp"

namespace vandel::frame {

void queue_outlined_text(kemu::graphics::Renderer& renderer, std::string_view text, const kemu::graphics::Color& color,
                         float x, float y, float size) {
    constexpr float offsets[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    const kemu::graphics::Color outline{0.0f, 0.0f, 0.0f, color.a};
    for (const auto& o : offsets) renderer.queue_text(text, outline, x + o[0], y + o[1], size);
    renderer.queue_text(text, color, x, y, size);
}

}  // namespace vandel::frame
