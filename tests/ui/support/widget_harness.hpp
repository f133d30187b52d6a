#pragma once
// Widgets mounted in a real Ui and run through its frame, input and paint, with everything painted recorded in
// bare draw queues: what widget tests check numbers on.

#include <memory>
#include <string_view>
#include <vector>

#include "graphics/layers.hpp"
#include "ui/support/tree_fixture.hpp"
#include "ui/support/widget_fixture.hpp"

namespace kemu::ui::testing {

struct WidgetRig {
    std::unique_ptr<Ui> ui = make_ui();
    graphics::DrawQueues queues;
    paint::QueueCanvas canvas{queues};
    paint::NoSprites sprites;
    int t = 0;

    // Opens `e` as a window root named `name`, placed at the rectangle.
    NodeId open_at(Element e, std::string_view name, const Rect& r);
    // Binds and lays out every root.
    std::uint8_t frame(AppRef app = NoApp{});
    input::Outcome send(const platform::InputEvent& e, AppRef app = NoApp{});
    input::Outcome move(float x, float y, AppRef app = NoApp{});
    input::Outcome press(platform::MouseButton b, AppRef app = NoApp{});
    input::Outcome release(platform::MouseButton b, AppRef app = NoApp{});
    // Moves there, presses and releases one button: the messages of the release.
    std::vector<Msg> click(float x, float y, platform::MouseButton b, AppRef app = NoApp{});
    input::Outcome wheel(float x, float y, float dx, float dy, AppRef app = NoApp{});
    // Clears the queues and paints every root.
    void paint();
    // Every fill and every text of every layer, in painting order.
    std::vector<graphics::FillEntry> fills() const;
    std::vector<graphics::TextEntry> texts() const;
    // The node's rectangle, by its path.
    Rect rect_of(std::string_view path) const;
};

inline const platform::MouseButton LEFT{platform::MouseButton::Kind::Left, 0};
inline const platform::MouseButton RIGHT{platform::MouseButton::Kind::Right, 0};

}  // namespace kemu::ui::testing
