#pragma once
// Text with a one-pixel black outline, readable over any background: names, numbers on bars.

#include <string_view>

#include "graphics/color.hpp"

namespace kemu::graphics {
class Renderer;
}

namespace vandel::frame {

// Queues the text in the colour at (x, y), in the regular face, over a one-pixel outline in black with the
// colour's alpha.
void queue_outlined_text(kemu::graphics::Renderer& renderer, std::string_view text, const kemu::graphics::Color& color,
                         float x, float y, float size);

}  // namespace vandel::frame
