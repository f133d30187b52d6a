#pragma once
// A text field or text area under test: the part `part` (a static name) of its size at (10, 10) in a window root
// "w" at the origin, its edits coming back as "edit:<text>"; events 10 ms apart, and the texts the window's layer painted.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/layers.hpp"
#include "ui/support/tree_fixture.hpp"

namespace kemu::ui::testing {

struct EditorTest : ::testing::Test {
    std::unique_ptr<Ui> ui = make_ui();
    int t = 0;

    template <class Editor>
    void open_editor(Editor editor, std::string_view part, float width, float height, float window_w, float window_h) {
        layout::Layout w;
        w.width = layout::Size::fixed(window_w);
        w.height = layout::Size::fixed(window_h);
        Element window = probe("w", w);
        window.common.children.push_back(
            std::move(editor)
                .on_edit([](const std::string& s) -> std::optional<Msg> { return Msg(std::string("edit:" + s)); })
                .with_layout(fixed_at(10, 10, width, height))
                .named(part));
        RootSpec spec = root_spec(std::move(window), "w", RootKind::window());
        spec.placement = layout::RootPlacement::at({0, 0, window_w, window_h});
        ui->open(std::move(spec));
        ui->frame(NoApp{}, at_ms(t));
    }
    input::Outcome send(const platform::InputEvent& e) {
        t += 10;
        return ui->input(e, NoApp{}, input::BandRange::all(), at_ms(t));
    }
    // Paints the tree into bare queues: what the window's layer got.
    graphics::Band painted_band() {
        graphics::DrawQueues queues;
        paint::QueueCanvas canvas{queues};
        paint::NoSprites sprites;
        ui->paint(canvas, sprites);
        return queues.band(graphics::queue_index(graphics::Layer::window(1)));
    }
    std::vector<graphics::TextEntry> painted() { return painted_band().texts; }
};

}  // namespace kemu::ui::testing
