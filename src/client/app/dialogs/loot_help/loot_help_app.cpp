// The loot help window, toggled by the loot panel's help button: the pouch picture, a heading, the prose
// wrapped at the current text zoom, and OK. It keeps no state beyond its root, and counts among the windows open
// that are not modal. UI thread only.

#include "client/app/core.hpp"
#include "client/app/dialogs/loot_help/loot_help_feature.hpp"

#include <fmt/format.h>

#include "client/app/dialogs/loot_help/loot_help.hpp"
#include "client/app/shown_log.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/slot.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::dialogs::loot_help {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Size;
using ku::strings::Text;

constexpr std::string_view loot_help_name = "loot_help";
// The loot pouch picture: the pouch art's first entry (packed reference kind 2).
constexpr std::uint64_t pouch_picture = std::uint64_t{2} << 32;

ku::Msg close_msg() { return ku::Msg(ui_bridge::UiMsg{LootHelpMsg{LootHelpMsg::Kind::Close}}); }

ku::tree::RootSpec loot_help_root(const ku::text::TextMetrics& metrics) {
    const float px = ku::scale::TextSize{10}.px();
    const auto rows = prose_rows([&](std::string_view s) { return metrics.measure(s, px); });
    kw::slot::SlotState pouch;
    pouch.item = pouch_picture;
    pouch.hide_count = true;
    // The heading 40 px from the left, centred on the 34 px icon row; where a larger text makes it wider than
    // the room beside the icon it wraps, and the row grows to hold its lines.
    const auto heading_rows = metrics.wrap(heading, px, wrap_width - 40);
    const float heading_h =
        heading_rows.size() <= 1 ? px : static_cast<float>(heading_rows.size()) * metrics.line_height(px);
    auto heading_lines = kw::flex::Column{}.keyed("description");
    for (std::size_t i = 0; i < heading_rows.size(); ++i) {
        heading_lines = std::move(heading_lines).child(
            kw::label::Label::of(Text::literal(heading_rows[i])).text_size(10).keyed(std::uint64_t{i}));
    }
    auto head = kw::flex::Row{}.height(Size::fixed(std::max(34.0f, heading_h))).gap(6);
    head = std::move(head)
               .child(kw::slot::Slot::of(pouch).keyed("icon"))
               .child(std::move(heading_lines)
                          .left(kw::to_parent(kw::Edge::Left, 40))
                          .top(kw::to_parent(kw::Edge::Top, std::max(0.0f, std::floor((34 - heading_h) / 2)))));
    auto prose = kw::flex::Column{}.named("text").height(Size::fixed(row_pitch * static_cast<float>(rows.size())));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        prose = std::move(prose).child(kw::flex::Row{}.height(Size::fixed(row_pitch)).child(
            kw::label::Label::of(Text::literal(rows[i])).text_size(10).keyed(std::uint64_t{i})));
    }
    auto body = kw::flex::Column{}.gap(6).child(std::move(head)).child(std::move(prose));
    auto window = kw::window::Window::make(loot_help_name)
                      .titled(Text::literal("Loot Pouches"))
                      .with_close()
                      .on_close(close_msg())
                      .width(Size::fixed(window_width))
                      .height(Size::fixed(window_height(rows.size()) + std::max(0.0f, heading_h - 34)))
                      .with_body(ku::tree::Element(std::move(body)))
                      .button(kw::button::Button::label(Text::literal("OK"), close_msg()).keyed("ok"));
    return kw::window::Window::root(std::move(window));
}

}  // namespace

void LootHelpFeature::toggle() {
    core.with_ui([&](ku::tree::Ui& tree) {
        if (tree.is_open(loot_help_name)) {
            tree.close(loot_help_name);
            return;
        }
        tree.open(loot_help_root(tree.metrics));
        tree.frame_root(loot_help_name, ku::AppRef(std::as_const(core)), core.clock.now());
        app::log_window_shown(tree, loot_help_name);
    });
}

void LootHelpFeature::close_loot_help() {
    core.with_ui([](ku::tree::Ui& tree) { tree.close(loot_help_name); });
}

void LootHelpFeature::routes(MessageRoutes& routes) { routes.add(*this, &LootHelpFeature::apply); }

void LootHelpFeature::apply(const LootHelpMsg& msg) {
    switch (msg.kind) {
        case LootHelpMsg::Kind::Toggle: return toggle();
        case LootHelpMsg::Kind::Close: return close_loot_help();
    }
}

void LootHelpFeature::leave_game() {
    if (window_open()) close_loot_help();
}

bool LootHelpFeature::window_open() const {
    return core.ui.state == ui_bridge::UiSlot::State::Ready && core.ui.tree->is_open(loot_help_name);
}

}  // namespace vandel::app::dialogs::loot_help
