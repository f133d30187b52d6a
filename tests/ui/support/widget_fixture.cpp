#include "ui/support/widget_fixture.hpp"

#include <gtest/gtest.h>


namespace kemu::ui::testing {


std::vector<Fill> WidgetHarness::fills(graphics::Layer l) {
    std::vector<Fill> out;
    for (const auto& f : band(l).fills) out.push_back({f.area, f.color});
    return out;
}

std::vector<std::string> WidgetHarness::texts(graphics::Layer l) {
    std::vector<std::string> out;
    for (const auto& t : band(l).texts) out.push_back(t.text);
    return out;
}

Rect WidgetHarness::rect_of(std::string_view path) const {
    auto r = ui->logical_rect(path);
    EXPECT_TRUE(r.has_value()) << path;
    return r.value_or(Rect{});
}

input::Outcome WidgetHarness::move(float x, float y, int after_ms) {
    now_ms += after_ms;
    return ui->input(platform::input::MouseMoved{x, y}, NoApp{}, input::BandRange::all(), at_ms(now_ms));
}

input::Outcome WidgetHarness::click(float x, float y, platform::MouseButton::Kind button) {
    move(x, y);
    const platform::MouseButton b{button, 0};
    now_ms += 10;
    ui->input(platform::input::MouseButton{b, true, {}}, NoApp{}, input::BandRange::all(), at_ms(now_ms));
    now_ms += 10;
    return ui->input(platform::input::MouseButton{b, false, {}}, NoApp{}, input::BandRange::all(), at_ms(now_ms));
}

graphics::Color token(std::size_t i) { return tokens::client_theme()[i].to_color(); }

}  // namespace kemu::ui::testing
