#pragma once
// Widgets mounted in a real tree: one window root placed at a fixed rectangle, framed through Ui::frame and
// painted into recording queues, with a sprite painter that records the items it is asked to draw.

#include <string>
#include <vector>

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

struct WidgetHarness {
    std::unique_ptr<Ui> ui = make_ui();
    graphics::DrawQueues queues;
    paint::QueueCanvas canvas{queues};
    SpriteLog sprites;
    int now_ms = 0;

    // Opens `e` as the window root "w" at the rectangle, then runs one frame against the application.
    template <class App = NoApp>
    void mount(Element e, Rect at, const App& app = {}) {
        RootSpec spec = root_spec(std::move(e), "w", RootKind::window());
        spec.placement = layout::RootPlacement::at(at);
        ui->open(std::move(spec));
        frame(app);
    }
    template <class App = NoApp>
    std::uint8_t frame(const App& app = {}) {
        now_ms += 16;
        return ui->frame(app, at_ms(now_ms));
    }
    // Paints every root into fresh queues.
    void paint() {
        queues.clear_fills();
        queues.clear_texts();
        ui->now = at_ms(now_ms);
        ui->paint(canvas, sprites);
    }
    const graphics::Band& band(graphics::Layer l = graphics::Layer::window(1)) {
        return queues.band(graphics::queue_index(l));
    }
    std::vector<Fill> fills(graphics::Layer l = graphics::Layer::window(1));
    std::vector<std::string> texts(graphics::Layer l = graphics::Layer::window(1));
    // The logical rectangle of the keyed node under the root, e.g. "w/title".
    Rect rect_of(std::string_view path) const;
    // Pointer events through the whole band range.
    input::Outcome move(float x, float y, int after_ms = 10);
    input::Outcome click(float x, float y, platform::MouseButton::Kind button = platform::MouseButton::Kind::Left);
};

// A token of the client theme as the queues hold it.
graphics::Color token(std::size_t i);

}  // namespace kemu::ui::testing
