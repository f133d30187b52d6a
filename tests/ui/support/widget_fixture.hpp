#pragma once
// Widgets mounted in a real Ui and run through its frame, input and paint, with everything painted recorded in
// bare draw queues and a sprite painter that records the items it is asked to draw: what widget tests check
// numbers on.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/layers.hpp"
#include "ui/support/tree_fixture.hpp"

namespace kemu::ui::testing {

// Records what the sprite painter is asked to draw.
struct SpriteLog final : paint::SpritePainter {
    std::vector<std::pair<std::uint64_t, Rect>> items;
    void item(paint::Canvas&, std::uint64_t ref, const Rect& r) override { items.emplace_back(ref, r); }
    void host(paint::Canvas&, std::uint32_t, const Rect&) override {}
};

// One queued fill: the physical rectangle and its colour.
struct Fill {
    Rect area;
    graphics::Color colour;
    bool operator==(const Fill&) const = default;
};

// A layout of a fixed size, w x h logical px.
inline layout::Layout sized(float w, float h) {
    layout::Layout l;
    l.width = layout::Size::fixed(w);
    l.height = layout::Size::fixed(h);
    return l;
}

inline const platform::MouseButton LEFT{platform::MouseButton::Kind::Left, 0};
inline const platform::MouseButton RIGHT{platform::MouseButton::Kind::Right, 0};

// Bare queues that also keep the areas painted as lines (rules, underlines, separators), which a canvas
// that looks at what is painted tells from other fills.
class LineKeepingCanvas final : public paint::Canvas {
public:
    explicit LineKeepingCanvas(graphics::DrawQueues& queues) : m_queues(queues) {}
    std::vector<Rect> lines;

    void fill(const Rect& area, const graphics::Color& color) override { m_queues.fill(area, color); }
    void line(const Rect& area, const graphics::Color& color) override {
        lines.push_back(area);
        m_queues.fill(area, color);
    }
    void text(std::string_view text, graphics::FontStyle style, const graphics::Color& color, float x, float y,
              float size) override {
        m_queues.text(text, style, color, x, y, size);
    }
    void outlined_text(std::string_view text, graphics::FontStyle style, const graphics::Color& color,
                       const graphics::Color& outline, float x, float y, float size) override {
        m_queues.outlined_text(text, style, color, outline, x, y, size);
    }
    void push_clip(const Rect& r) override { m_queues.push_clip(r); }
    void pop_clip() override { m_queues.pop_clip(); }
    graphics::Layer layer() const override { return m_queues.layer(); }
    void set_layer(graphics::Layer layer) override { m_queues.set_layer(layer); }

private:
    paint::QueueCanvas m_queues;
};

struct WidgetHarness {
    std::unique_ptr<Ui> ui = make_ui();
    graphics::DrawQueues queues;
    LineKeepingCanvas canvas{queues};
    SpriteLog sprites;
    int now_ms = 0;

    // Opens `e` as a window root named `name`, placed at the rectangle.
    NodeId open_at(Element e, std::string_view name, const Rect& r);
    // Opens `e` as a root named `name` with its top-left corner at (x, y), at its own size.
    NodeId open_own_size(Element e, std::string_view name, float x = 0, float y = 0,
                         RootKind kind = RootKind::window());
    // Opens `e` as the window root "w" at the rectangle, then runs one frame against the application.
    void mount(Element e, Rect at, AppRef app = NoApp{}) {
        open_at(std::move(e), "w", at);
        frame(app);
    }
    // Binds and lays out every root, 16 ms after the last step.
    std::uint8_t frame(AppRef app = NoApp{});

    // Pointer and key events through the whole band range, each 10 ms after the last step.
    input::Outcome send(const platform::InputEvent& e, AppRef app = NoApp{});
    input::Outcome move(float x, float y, AppRef app = NoApp{});
    input::Outcome press(platform::MouseButton b, AppRef app = NoApp{});
    input::Outcome release(platform::MouseButton b, AppRef app = NoApp{});
    // Moves there, presses and releases one button: the messages of the release.
    std::vector<Msg> click(float x, float y, platform::MouseButton b = LEFT, AppRef app = NoApp{});
    input::Outcome wheel(float x, float y, float dx, float dy, AppRef app = NoApp{});

    // Clears the queues, the lines and the sprite log, and paints every root.
    void paint();
    const graphics::Band& band(graphics::Layer l = graphics::Layer::window(1)) const {
        return queues.band(graphics::queue_index(l));
    }
    // The fills and texts of one layer, in painting order.
    std::vector<Fill> fills(graphics::Layer l = graphics::Layer::window(1)) const;
    std::vector<std::string> texts(graphics::Layer l = graphics::Layer::window(1)) const;
    // Every fill and every text of every layer, in painting order.
    std::vector<graphics::FillEntry> all_fills() const;
    std::vector<graphics::TextEntry> all_texts() const;
    // The rectangles filled in a token's colour of the client theme, over every layer in painting order.
    std::vector<Rect> areas_of(std::size_t token) const;
    // The first text entry showing exactly `s`, if any (valid until the next paint).
    const graphics::TextEntry* text_of(std::string_view s) const;
    // Every text shown, over every layer in painting order.
    std::vector<std::string> strings() const;
    // The logical rectangle of the node at the path, e.g. "w/title".
    Rect rect_of(std::string_view path) const;
};

// A token of the client theme as the queues hold it.
graphics::Color token(std::size_t i);
// A slot's or a picture's well: the fill, then the sunken frame (right, bottom in token 6; top, left in token 5).
std::vector<Fill> well(Rect r, std::size_t fill = 4);
// The fills of `a`, then those of `b`.
std::vector<Fill> operator+(std::vector<Fill> a, const std::vector<Fill>& b);

}  // namespace kemu::ui::testing
