// The connection-state windows of the login screens: the connect window (an attempt under way, or its
// error), the login server's rejection, the waiting list with its bar and countdown, and the reconnect banner;
// and the two helpers every login-side window is made with.

#include <algorithm>
#include <chrono>

#include "client/app/core.hpp"
#include "client/app/login/entry_windows.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/login/login_msg.hpp"
#include "client/net/event.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/widgets/banner.hpp"
#include "ui/widgets/bar.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/modal.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::login {

namespace {

using kemu::ui::layout::Size;
using kemu::ui::strings::Str;
using kemu::ui::strings::Text;
using kemu::ui::widgets::button::Button;
using kemu::ui::widgets::button::ButtonStyle;
using kemu::ui::widgets::flex::Column;
using kemu::ui::widgets::label::Label;
using kemu::ui::widgets::label::Tone;
using M = LoginMsg;

// String-table texts.
constexpr Str text_ok = 15, text_cancel = 16, text_cancel_large = 67;
constexpr Str title_login = 90, title_connection = 91, title_connection_lost = 92, title_waiting_list = 95;
constexpr Str text_connecting = 430, text_entering = 431, text_reconnecting = 454;

// The login-side windows are 360 wide; their text wraps at 348.
constexpr float window_width = 360, wrap_width = 348;
// The least pitch, not a fixed one: modal_lines goes above it once the zoomed text is taller than
// 15 px.
constexpr float line_height = 16;
constexpr std::int8_t text_size = 12;

// The height of a line of their text at the current text zoom.
float text_line_px() { return kemu::ui::scale::TextSize{text_size}.px(); }

// Measures at the same zoomed size the labels are drawn with, so each returned string fits one
// label of modal_lines.
std::vector<std::string> wrapped(std::string_view text, const kemu::ui::text::TextMetrics& metrics) {
    return metrics.wrap(text, text_line_px(), wrap_width);
}

// The name becomes the button's key, which login_modal falls back on for the Enter target.
Button large_button(std::string_view name, Str text, ButtonStyle face, ui_bridge::UiMsg msg) {
    return Button::label(Text(text), std::move(msg)).named(name).style(face);
}

}  // namespace

// The returned height has to match what the column takes up, because login_modal fixes the
// window's height from it.
ModalBody modal_lines(const std::vector<std::string>& lines, Tone tone) {
    // Lines 16 px apart at 100 %, further apart as the text grows.
    const float pitch = std::max(line_height, text_line_px() + 1);
    // What the pitch leaves over the text is the gap between lines, and half of it pads the block.
    // With 12 px text the pitch is 16, the gap 4 and the padding 2; with 18 px text they are 19, 1
    // and 0.5.
    Column column = Column{}.keyed("message").width(Size::fill(1)).padding(0, (pitch - text_line_px()) / 2, 0, 0).gap(pitch - text_line_px());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Keyed by index, so two lines with the same text still have different keys.
        column = std::move(column).child(
            Label::of(Text::literal(lines[i])).keyed(i).text_size(text_size).tone(tone).height(Size::fixed(text_line_px())));
    }
    // No lines count as one, so an empty message still keeps a line's height. Three lines at a
    // pitch of 16 give 48.
    const float height = static_cast<float>(std::max<std::size_t>(lines.size(), 1)) * pitch;
    return ModalBody{std::move(column), height};
}

// Makes a modal with one button whose close mark and modal message share close_message. The window
// is 70 px taller than its body, so a body of 48 gives 118.
kemu::ui::tree::RootSpec login_modal(std::string_view key, Str title, kemu::ui::Msg close_message, ModalBody body,
                                     float width, Button button, std::optional<std::string_view> default_key) {
    namespace w = kemu::ui::widgets;
    // The Enter target is a fixed name: the one given, else the button's own.
    if (!default_key) {
        // Read before the button is moved into the window below. Only a key that is a name counts;
        // with none, the root gets no Enter target.
        if (const auto* name = button.common.key ? std::get_if<kemu::ui::id::Segment::Name>(&button.common.key->value)
                                                 : nullptr) {
            default_key = name->text;
        }
    }
    button = std::move(button).button_height(w::button::LARGE_HEIGHT);
    w::modal::Modal modal;
    modal.window = w::window::Window::make(key)
                       .titled(Text(title))
                       .on_close(close_message)
                       .with_close()
                       .with_body(std::move(body.column))
                       .button(std::move(button))
                       .size(Size::fixed(width), Size::fixed(body.height + 70));
    // Moved only now, since on_close above still needed the message.
    modal.message = std::move(close_message);
    modal.flag = true;
    auto root = w::modal::Modal::root(std::move(modal));
    root.enter_target = default_key;
    return root;
}

// The filled share of the waiting bar, from 0 to 1; without a wait it is 0.
float waiting_progress(const std::optional<WaitingList>& waiting, kemu::base::SteadyTime now) {
    if (!waiting) return 0;
    using Seconds = std::chrono::duration<double>;
    const double total = std::max(Seconds(waiting->until - waiting->since).count(), 0.0);
    // A clock reading before the start counts as no time passed, so the bar never gets a negative
    // share.
    const double passed = std::max(Seconds(now - waiting->since).count(), 0.0);
    // A wait of no length, or one ending before it starts, shows as full; this also keeps the
    // division below from dividing by zero.
    if (total <= 0) return 1;
    // 5 s into a 20 s wait gives 0.25; after 25 s it stays at 1.
    return static_cast<float>(std::min(1.0, passed / total));
}

// Compares the whole text, so a lost-connection error with anything added to it gets the ordinary
// title.
Str connect_title(const std::optional<std::string>& error) {
    return error && *error == net::connection_lost_text ? title_connection_lost : title_connection;
}

// The error takes precedence over the progress, in the same order as connect_dialog. Nothing here
// is bound: the text is fixed when built, and a new error or step shows because connect_dialog
// puts it in the memo key, which reopens the window.
kemu::ui::tree::RootSpec connect_root(const LoginScreen& form, const kemu::ui::text::TextMetrics& metrics) {
    const ui_bridge::UiMsg cancel{M{M::CancelConnect{}}};
    // An inline error shows on the form and a rejection in its own window: the attempt's progress shows here.
    if (const auto error = form.modal_error()) {
        return login_modal("connect", connect_title(form.error), cancel, modal_lines(wrapped(*error, metrics), Tone::Red),
                           window_width, large_button("ok", text_ok, ButtonStyle::Primary, cancel), "ok");
    }
    const Str step = form.connect_step == ConnectStep::World ? text_entering : text_connecting;
    // With no default key given, Enter goes to the button's own name, so it cancels the attempt.
    return login_modal("connect", connect_title(form.error), cancel,
                       modal_lines(wrapped(kemu::ui::strings::en(step), metrics), Tone::Bright), window_width,
                       large_button("cancel", text_cancel_large, ButtonStyle::Plain, cancel), std::nullopt);
}

kemu::ui::tree::RootSpec rejection_root(std::string_view text, const kemu::ui::text::TextMetrics& metrics) {
    const ui_bridge::UiMsg dismiss{M{M::DismissNotice{}}};
    return login_modal("login_rejected", title_login, dismiss, modal_lines(wrapped(text, metrics), Tone::Red),
                       window_width, large_button("ok", text_ok, ButtonStyle::Primary, dismiss), "ok");
}

// The message is laid out once per opening, while the bar and the countdown read the login state
// through bindings and move without a rebuild.
kemu::ui::tree::RootSpec waiting_root(std::string_view message, const kemu::ui::text::TextMetrics& metrics) {
    namespace w = kemu::ui::widgets;
    // 1. Each line of the server's text wraps on its own.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        // In "Too many players online.\nYou are at place 12 on the waiting list." the break is at
        // 24, so the first piece is 0 to 24 and the next starts at 25. On the last piece end is
        // npos, and substr cuts the oversized count at the end of the text.
        const std::size_t end = message.find('\n', start);
        for (auto& line : wrapped(message.substr(start, end - start), metrics)) lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    ModalBody text = modal_lines(lines, Tone::Bright);

    // 2. The text, the bar filling while the wait runs, and the time left.
    const float height = text.height + 12 + 6 + 6 + text_line_px();
    // The spacers, the bar and the countdown must add up to the height above. Two lines of 12 px
    // text give 32 + 12 + 6 + 6 + 12 = 68.
    Column body =
        Column{}
            .width(Size::fill(1))
            .child(std::move(text.column))
            .child(Column{}.height(Size::fixed(12)))
            .child(w::bar::Bar::of(
                       [](const Core& core) {
                           return waiting_progress(core.feature<LoginFeature>().state.waiting, core.clock.now());
                       },
                       w::bar::BarColour::Green)
                       .keyed("bar")
                       .width(Size::fill(1)))
            .child(Column{}.height(Size::fixed(6)))
            .child(Label::bound([](const Core& core) {
                       // The wait is optional, so the countdown is empty when there is none.
                       const auto& waiting = core.feature<LoginFeature>().state.waiting;
                       return Text::literal(waiting ? waiting->time_text(core.clock.now()) : std::string());
                   })
                       .keyed("countdown")
                       .text_size(text_size)
                       .tone(Tone::Muted)
                       .height(Size::fixed(text_line_px())));

    const ui_bridge::UiMsg leave{M{M::LeaveWaitingList{}}};
    return login_modal("waiting_list", title_waiting_list, leave, ModalBody{std::move(body), height}, window_width,
                       large_button("cancel", text_cancel_large, ButtonStyle::Plain, leave), std::nullopt);
}

// The attempt number is fixed in the text, so sync_reconnect_banner opens the banner again
// whenever it changes. It closes it by the name "reconnect", which must stay the same in both
// places.
kemu::ui::tree::RootSpec reconnect_root(std::uint32_t attempt) {
    namespace w = kemu::ui::widgets;
    const std::string number = std::to_string(attempt);
    kemu::ui::tree::Element banner =
        w::banner::Banner(Text::fmt(text_reconnecting, {{"attempt", number}}))
            .action(Button::label(Text(text_cancel), ui_bridge::UiMsg{CancelReconnect{}}).named("cancel").button_height(16))
            .named("reconnect");
    // A banner along the top of the screen, centred, 8 px down.
    kemu::ui::layout::RootPlacement placement;
    placement.tag = kemu::ui::layout::RootPlacement::Tag::TopCenter;
    // For this placement p.x holds the distance from the top edge, not a sideways offset.
    placement.p.x = 8;
    return kemu::ui::tree::RootSpec{
        .element = std::move(banner),
        .backdrop = std::nullopt,
        .kind = kemu::ui::tree::RootKind::overlay(),
        .on_close = std::nullopt,
        .enter_target = std::nullopt,
        .owner = std::nullopt,
        .placement = placement,
    };
}

}  // namespace vandel::app::login
