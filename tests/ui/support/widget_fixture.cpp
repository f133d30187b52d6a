/*
 * Drives widgets through a real Ui on a simulated clock and reads back what they painted. Roots
 * are opened first, a frame then binds and lays them out, input events follow, and paint refills
 * the records that the query methods search. Frames and events advance the shared now_ms, so tests
 * never depend on real time. The free functions at the end build expected fill lists to compare
 * with the recorded ones.
 */
#include "ui/support/widget_fixture.hpp"

#include <gtest/gtest.h>

namespace kemu::ui::testing {

NodeId WidgetHarness::open_at(Element e, std::string_view name, const Rect& r) {
    RootSpec spec = root_spec(std::move(e), name, RootKind::window());
    spec.placement = layout::RootPlacement::at(r);
    return ui->open(std::move(spec));
}

NodeId WidgetHarness::open_own_size(Element e, std::string_view name, float x, float y, RootKind kind) {
    RootSpec spec = root_spec(std::move(e), name, std::move(kind));
    spec.placement = layout::RootPlacement::below({x, y - 2, 0, 0});  // 2 px under an empty anchor: (x, y)
    return ui->open(std::move(spec));
}

std::uint8_t WidgetHarness::frame(AppRef app) {
    // The clock moves before the call. After mount it stands at 16, and a click then sends its
    // move, press and release at 26, 36 and 46 ms.
    now_ms += 16;
    return ui->frame(app, at_ms(now_ms));
}

input::Outcome WidgetHarness::send(const platform::InputEvent& e, AppRef app) {
    now_ms += 10;
    return ui->input(e, app, input::BandRange::all(), at_ms(now_ms));
}

input::Outcome WidgetHarness::move(float x, float y, AppRef app) {
    return send(platform::input::MouseMoved{x, y}, app);
}

input::Outcome WidgetHarness::press(platform::MouseButton b, AppRef app) {
    return send(platform::input::MouseButton{b, true, {}}, app);
}

input::Outcome WidgetHarness::release(platform::MouseButton b, AppRef app) {
    return send(platform::input::MouseButton{b, false, {}}, app);
}

std::vector<Msg> WidgetHarness::click(float x, float y, platform::MouseButton b, AppRef app) {
    // The pointer has to be over the target before the button goes down. Messages answered to the
    // move or the press are dropped; only those of the release are returned.
    move(x, y, app);
    press(b, app);
    return release(b, app).msgs;
}

input::Outcome WidgetHarness::wheel(float x, float y, float dx, float dy, AppRef app) {
    // Places the pointer first, so a wheel step takes two events and 20 ms.
    move(x, y, app);
    return send(platform::input::MouseWheel{dx, dy, {}}, app);
}

void WidgetHarness::paint() {
    // The canvas appends, so without emptying all four records a second paint would add to the
    // first and shift the indices tests rely on.
    queues.clear_fills();
    queues.clear_texts();
    sprites.items.clear();
    canvas.lines.clear();
    // Painting sees the time of the last step and does not advance the clock itself.
    ui->now = at_ms(now_ms);
    ui->paint(canvas, sprites);
}

std::vector<Fill> WidgetHarness::fills(graphics::Layer l) const {
    std::vector<Fill> out;
    for (const auto& f : band(l).fills) out.push_back({f.area, f.color});
    return out;
}

std::vector<std::string> WidgetHarness::texts(graphics::Layer l) const {
    std::vector<std::string> out;
    for (const auto& t : band(l).texts) out.push_back(t.text);
    return out;
}

namespace {
// The entries of one kind of every layer, in painting order.
template <class Entry>
std::vector<Entry> every_layer(const graphics::DrawQueues& queues, std::vector<Entry> graphics::Band::*entries) {
    std::vector<Entry> out;
    for (std::size_t i = 0; i < graphics::layer_count; ++i) {
        // The member pointer picks fills or texts, so one loop serves both; layers are joined by
        // rising queue index.
        const auto& e = queues.band(i).*entries;
        out.insert(out.end(), e.begin(), e.end());
    }
    return out;
}
}  // namespace

std::vector<graphics::FillEntry> WidgetHarness::all_fills() const { return every_layer(queues, &graphics::Band::fills); }

std::vector<graphics::TextEntry> WidgetHarness::all_texts() const { return every_layer(queues, &graphics::Band::texts); }

std::vector<Rect> WidgetHarness::areas_of(std::size_t token) const {
    // Qualified because the parameter hides the function of the same name.
    const graphics::Color c = testing::token(token);
    std::vector<Rect> out;
    for (const graphics::FillEntry& f : all_fills()) {
        if (f.color == c) out.push_back(f.area);
    }
    return out;
}

const graphics::TextEntry* WidgetHarness::text_of(std::string_view s) const {
    // Walks the queues themselves instead of all_texts(), whose temporary copy would leave the
    // returned pointer dangling.
    for (std::size_t i = 0; i < graphics::layer_count; ++i) {
        for (const graphics::TextEntry& t : queues.band(i).texts) {
            if (t.text == s) return &t;
        }
    }
    return nullptr;
}

std::vector<std::string> WidgetHarness::strings() const {
    std::vector<std::string> out;
    for (const graphics::TextEntry& t : all_texts()) out.push_back(t.text);
    return out;
}

Rect WidgetHarness::rect_of(std::string_view path) const {
    auto r = ui->logical_rect(path);
    // A missing path fails the test with its name, and the zero rectangle lets the remaining
    // checks run.
    EXPECT_TRUE(r.has_value()) << path;
    return r.value_or(Rect{});
}

graphics::Color token(std::size_t i) { return tokens::client_theme()[i].to_color(); }

std::vector<Fill> well(Rect r, std::size_t fill) {
    // The order matters, as lists are compared entry by entry. For {10, 20, 34, 34} the right edge
    // is {43, 20, 1, 34} and the bottom {10, 53, 34, 1}; the top and left come after and overlap
    // them at two corners.
    return {{r, token(fill)}, {{r.x + r.w - 1, r.y, 1, r.h}, token(6)}, {{r.x, r.y + r.h - 1, r.w, 1}, token(6)},
            {{r.x, r.y, r.w, 1}, token(5)}, {{r.x, r.y, 1, r.h}, token(5)}};
}

std::vector<Fill> operator+(std::vector<Fill> a, const std::vector<Fill>& b) {
    // The left operand is a copy, so the caller's list stays as it was.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace kemu::ui::testing
