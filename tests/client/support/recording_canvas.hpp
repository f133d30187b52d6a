#pragma once
// A paint canvas that records the fills, the texts and the clip depth instead of drawing, for tests of what a
// painter draws where.

#include <string>
#include <vector>

#include "ui/paint.hpp"

namespace vandel::testing {

struct RecordedFill {
    kemu::graphics::Rect rect;
    kemu::graphics::Color colour;
};

// A text's top left corner, its pixel size and its colour.
struct RecordedText {
    std::string text;
    float x, y, size;
    kemu::graphics::Color colour{};
};

class RecordingCanvas final : public kemu::ui::paint::Canvas {
public:
    std::vector<RecordedFill> fills;
    std::vector<RecordedText> texts;
    std::vector<RecordedText> outlined;  // the texts drawn with an outline, kept apart from the plain ones
    int clips = 0;
    void fill(const kemu::graphics::Rect& area, const kemu::graphics::Color& colour) override { fills.push_back({area, colour}); }
    void text(std::string_view text, kemu::graphics::FontStyle, const kemu::graphics::Color& colour, float x, float y,
              float size) override {
        texts.push_back({std::string(text), x, y, size, colour});
    }
    void outlined_text(std::string_view text, kemu::graphics::FontStyle, const kemu::graphics::Color&,
                       const kemu::graphics::Color&, float x, float y, float size) override {
        outlined.push_back({std::string(text), x, y, size});
    }
    void push_clip(const kemu::graphics::Rect&) override { ++clips; }
    void pop_clip() override { --clips; }
    kemu::graphics::Layer layer() const override { return kemu::graphics::Layer::base1(); }
    void set_layer(kemu::graphics::Layer) override {}
};

}  // namespace vandel::testing
