#pragma once
// A Ui on the real DejaVu metrics with a configurable test widget, for tests that build trees without the
// client: messages are strings, the application is a small record.

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/support/assets_fixture.hpp"
#include "ui/tree/tree.hpp"

namespace kemu::ui::testing {

using namespace kemu::ui::tree;

// What bound widgets read.
struct TestApp {
    std::string title = "Title";
    float level = 0;
    std::vector<std::string> items;
};

// Everything a Probe saw, in order, as "name:event".
using Log = std::vector<std::string>;

// A widget whose behaviour the test sets field by field.
struct Probe : Widget {
    std::string name;
    std::pair<float, float> own{0, 0};
    std::uint8_t hit_kind = input::Transparent;
    bool can_focus = false;
    bool can_scroll = false;
    bool click_msg = true;  // answer a click with "name:click"
    Log* log = nullptr;
    std::function<std::optional<RootSpec>()> make_popup;
    std::optional<tokens::Srgb8> fill;  // painted over the whole rectangle
    std::optional<std::string> computed_tooltip;
    std::string copy_on_key;
    int* popups_closed = nullptr;

    std::string_view kind() const override { return "probe"; }
    std::pair<float, float> measure(const layout::MeasureCx&) const override { return own; }
    std::uint8_t hit() const override { return hit_kind; }
    bool focusable() const override { return can_focus; }
    bool scrollable() const override { return can_scroll; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
    std::optional<Msg> press(const Rect&, const layout::MeasureCx&, std::pair<float, float>) override;
    std::optional<std::string> take_copy() override;
    std::optional<RootSpec> popup(AppRef, const Rect&) override {
        return make_popup ? make_popup() : std::nullopt;
    }
    void popup_closed() override {
        if (popups_closed) ++*popups_closed;
    }
    void paint(paint::PaintCx& cx, const Rect& r) override {
        if (fill) cx.fill(r, *fill);
    }
    std::optional<std::string> tooltip(const Rect&, const layout::MeasureCx&) const override {
        return computed_tooltip;
    }

private:
    std::string pending_copy;
};

// An element of a Probe; `setup` adjusts the widget.
Element probe(std::string name, std::function<void(Probe&)> setup = {});
// The same with a layout.
Element probe(std::string name, const layout::Layout& l, std::function<void(Probe&)> setup = {});

// A Ui with the real metrics (under a private assets directory kept for the process).
std::unique_ptr<Ui> make_ui();

// The string messages of an outcome or a tick.
std::vector<std::string> strings_of(const std::vector<Msg>& msgs);

inline Instant at_ms(int ms) { return Instant{} + std::chrono::milliseconds(ms); }

// A layout of w x h logical px pinned at (x, y) of its parent.
inline layout::Layout fixed_at(float x, float y, float w, float h) {
    layout::Layout l;
    l.left = layout::Anchor{std::nullopt, x, layout::Edge::Left};
    l.top = layout::Anchor{std::nullopt, y, layout::Edge::Top};
    l.width = layout::Size::fixed(w);
    l.height = layout::Size::fixed(h);
    return l;
}

inline RootSpec root_spec(Element e, std::string_view static_name, RootKind kind) {
    RootSpec spec{std::move(e).named(static_name), {}, std::move(kind), {}, {}, {}, {}};
    return spec;
}

}  // namespace kemu::ui::testing
