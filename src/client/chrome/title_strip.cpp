/*
 * Builds the draggable strip and the window frame that carries it. server_window insets the strip
 * by 20 on the right, which keeps its solid hit area off the close button.
 */
#include "client/chrome/title_strip.hpp"

#include "ui/widgets/flex.hpp"

namespace vandel::chrome {

kemu::ui::tree::Element title_strip(float right) {
    namespace kw = kemu::ui::widgets;
    auto strip = kw::flex::Column{}.named("title").hit(kemu::ui::input::Solid).move_handle();
    // Pinning left and right lets the strip's width follow its parent, while the fixed height
    // keeps it from growing over the body.
    strip.common.layout.left = kw::to_parent(kw::Edge::Left, 0);
    strip.common.layout.right = kw::to_parent(kw::Edge::Right, right);
    strip.common.layout.top = kw::to_parent(kw::Edge::Top, 0);
    strip.common.layout.height = kemu::ui::layout::Size::fixed(16);
    return strip;
}

kemu::ui::widgets::window::Window server_window(std::string_view name, kemu::ui::strings::Text title, kemu::ui::Msg close,
                                               float width, float height, kemu::ui::tree::Element body) {
    return kemu::ui::widgets::window::Window::make(name)
        .titled(std::move(title))
        .with_close()
        .on_close(std::move(close))
        .at_least(width, height)
        .child(title_strip(20))
        .with_body(std::move(body));
}

}  // namespace vandel::chrome
