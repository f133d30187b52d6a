// The update gate's window: it says the client is out of date, shows the published and the own version, and
// offers the launcher, or the site's download page when no launcher could be started.

#include "client/app/update_gate/update_window.hpp"

#include <algorithm>
#include <cmath>

#include "client/app/update_gate/update_gate_msg.hpp"
#include "ui/scale.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/key_value.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/link.hpp"
#include "ui/widgets/modal.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::update_gate {

namespace {

using kemu::ui::layout::Size;
using kemu::ui::strings::Str;
using kemu::ui::strings::Text;
using kemu::ui::widgets::flex::Column;
using kemu::ui::widgets::flex::Row;
using M = UpdateGateMsg;

constexpr Str title_update = 94, text_update = 68, text_heading = 433, text_advice = 434, text_latest = 435,
              text_yours = 436, text_no_launcher = 437;
constexpr float window_width = 360, row_height = 16, block_height = 40;
constexpr std::int8_t heading_size = 16;

// A row of text size 12: 16 px at 100 %, taller as the text grows.
float row_px() { return std::max(row_height, std::ceil(kemu::ui::scale::TextSize{12}.px()) + 1); }

// A row holding `item`, vertically centred.
Row centred(kemu::ui::tree::Element item) {
    return Row{}.width(Size::fill(1)).height(Size::fixed(row_px())).align(kemu::ui::layout::Align::Center).child(
        std::move(item));
}

// Two lines, 4 px apart, 4 px below what comes before them: 40 px in all.
Column block(kemu::ui::tree::Element first, kemu::ui::tree::Element second) {
    return Column{}.width(Size::fill(1)).padding(0, 4, 0, 0).gap(4).child(std::move(first)).child(std::move(second));
}

}  // namespace

kemu::ui::tree::Element line(Text text) {
    return centred(kemu::ui::widgets::label::Label::of(std::move(text)).text_size(12));
}

kemu::ui::tree::RootSpec update_root_for(std::string_view build_version, const std::optional<std::string>& latest,
                                         const std::optional<std::string>& download) {
    namespace w = kemu::ui::widgets;
    const float heading_px = kemu::ui::scale::TextSize{heading_size}.px();
    // The design's height at 100 %: the rows grow with the text, and the window is as wide as its longest line
    // needs.
    const float growth = row_px() - row_height;
    float height = heading_px + 92 + growth;

    Column body = Column{}.width(Size::fill(1)).gap(4).child(w::label::Label::of(Text(text_heading))
                                                                 .keyed("heading")
                                                                 .text_size(heading_size)
                                                                 .height(Size::fixed(heading_px)));
    kemu::ui::tree::Element advice = line(Text(text_advice));
    advice.common.key = kemu::ui::id::Segment::key("body");
    body = std::move(body).child(std::move(advice));
    if (latest) {
        body = std::move(body).child(
            block(w::key_value::KeyValue::of(Text(text_latest), *latest).keyed("latest").height(Size::fixed(row_px())),
                  w::key_value::KeyValue::of(Text(text_yours), std::string(build_version))
                      .keyed("yours")
                      .height(Size::fixed(row_px()))));
        height += block_height + 2 * growth;
    }
    if (download) {
        kemu::ui::tree::Element missing = line(Text(text_no_launcher));
        missing.common.key = kemu::ui::id::Segment::key("launcher_missing");
        body = std::move(body).child(
            block(std::move(missing),
                  centred(w::link::Link::make(Text::literal(*download), ui_bridge::UiMsg{M{M::Kind::OpenDownloadPage}})
                              .keyed("download"))));
        height += block_height + 2 * growth;
    }

    w::modal::Modal modal;
    modal.window = w::window::Window::make("update_gate")
                       .titled(Text(title_update))
                       .with_body(std::move(body))
                       .button(w::button::Button::label(Text(text_update), ui_bridge::UiMsg{M{M::Kind::UpdateClient}})
                                   .named("update")
                                   .style(w::button::ButtonStyle::Primary)
                                   .button_height(w::button::LARGE_HEIGHT))
                       .at_least(window_width, height);
    modal.flag = true;
    auto root = w::modal::Modal::root(std::move(modal));
    root.enter_target = "update";
    return root;
}

}  // namespace vandel::app::update_gate
