#pragma once
// A canvas that records what is painted, for checking widgets' drawing without a GPU: fills and texts in
// order with their physical rectangles and colours.

#include <string>
#include <vector>

#include "ui/paint.hpp"
#include "ui/tokens.hpp"

namespace kemu::ui::testing {

struct PaintLog final : paint::Canvas {
    struct Fill {
        graphics::Rect area;
        graphics::Color color;
    };
    struct Text {
        std::string text;
        graphics::Color color;
        float x = 0, y = 0, size = 0;
    };
    std::vector<Fill> fills;
    std::vector<Text> texts;
    graphics::Layer current = graphics::Layer::base0();

    void fill(const graphics::Rect& area, const graphics::Color& color) override { fills.push_back({area, color}); }
    void text(std::string_view t, graphics::FontStyle, const graphics::Color& color, float x, float y,
              float size) override {
        texts.push_back({std::string(t), color, x, y, size});
    }
    void push_clip(const graphics::Rect&) override {}
    void pop_clip() override {}
    graphics::Layer layer() const override { return current; }
    void set_layer(graphics::Layer l) override { current = l; }

    void clear() {
        fills.clear();
        texts.clear();
    }
    // The rectangles filled in a token's colour of the client theme, in order.
    std::vector<graphics::Rect> areas_of(std::size_t token) const {
        const graphics::Color c = tokens::client_theme()[token].to_color();
        std::vector<graphics::Rect> out;
        for (const Fill& f : fills) {
            if (f.color == c) out.push_back(f.area);
        }
        return out;
    }
    const Text* text_of(std::string_view s) const {
        for (const Text& t : texts) {
            if (t.text == s) return &t;
        }
        return nullptr;
    }
    std::vector<std::string> strings() const {
        std::vector<std::string> out;
        for (const Text& t : texts) out.push_back(t.text);
        return out;
    }
};

}  // namespace kemu::ui::testing
