/*
 * Runs widgets through a real Ui with a plain queue canvas and a sprite painter that keeps no log.
 * The order of use is open_at, frame, then input, then paint, after which fills and texts return
 * copies of what was queued. Frames and events share the counter t as their clock.
 */
#include "ui/support/widget_harness.hpp"

#include <gtest/gtest.h>

namespace kemu::ui::testing {

NodeId WidgetRig::open_at(Element e, std::string_view name, const Rect& r) {
    RootSpec spec = root_spec(std::move(e), name, RootKind::window());
    spec.placement = layout::RootPlacement::at(r);
    return ui->open(std::move(spec));
}

std::uint8_t WidgetRig::frame(AppRef app) {
    // A frame counts 16 ms and an event 10, added before the call, so no two steps carry the same
    // time.
    t += 16;
    return ui->frame(app, at_ms(t));
}

input::Outcome WidgetRig::send(const platform::InputEvent& e, AppRef app) {
    t += 10;
    return ui->input(e, app, input::BandRange::all(), at_ms(t));
}

input::Outcome WidgetRig::move(float x, float y, AppRef app) {
    return send(platform::input::MouseMoved{x, y}, app);
}

input::Outcome WidgetRig::press(platform::MouseButton b, AppRef app) {
    return send(platform::input::MouseButton{b, true, {}}, app);
}

input::Outcome WidgetRig::release(platform::MouseButton b, AppRef app) {
    return send(platform::input::MouseButton{b, false, {}}, app);
}

std::vector<Msg> WidgetRig::click(float x, float y, platform::MouseButton b, AppRef app) {
    // Three events, 30 ms in all; what the move and the press return is discarded.
    move(x, y, app);
    press(b, app);
    return release(b, app).msgs;
}

input::Outcome WidgetRig::wheel(float x, float y, float dx, float dy, AppRef app) {
    move(x, y, app);
    return send(platform::input::MouseWheel{dx, dy, {}}, app);
}

void WidgetRig::paint() {
    // The queues append, so they are emptied to hold one painting only. The clock stays where the
    // last step left it.
    queues.clear_fills();
    queues.clear_texts();
    ui->paint(canvas, sprites);
}

std::vector<graphics::FillEntry> WidgetRig::fills() const {
    std::vector<graphics::FillEntry> out;
    // Lower layers come first, so an entry's index depends on how much the layers beneath it hold.
    for (std::size_t i = 0; i < graphics::layer_count; ++i) {
        const auto& f = queues.band(i).fills;
        out.insert(out.end(), f.begin(), f.end());
    }
    return out;
}

std::vector<graphics::TextEntry> WidgetRig::texts() const {
    std::vector<graphics::TextEntry> out;
    for (std::size_t i = 0; i < graphics::layer_count; ++i) {
        const auto& f = queues.band(i).texts;
        out.insert(out.end(), f.begin(), f.end());
    }
    return out;
}

Rect WidgetRig::rect_of(std::string_view path) const {
    auto r = ui->logical_rect(path);
    // Records a failure naming the path and goes on with a zero rectangle instead of stopping the
    // test.
    EXPECT_TRUE(r.has_value()) << path;
    return r.value_or(Rect{});
}

}  // namespace kemu::ui::testing
