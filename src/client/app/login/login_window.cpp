/*
 * Builds the login screen as one element tree: the backdrop art is the root, and the title, banner
 * line, form panel and status bar are its children. Bound lambdas read the feature's form and
 * state, or the core's clock and renderer, so a change to those records reaches the screen without
 * a call into this code. Clicks travel the other way as LoginMsg values, which the feature applies
 * to the same records. The field index, 0 to 2, ties together a field's text, focus, editor and
 * error bit.
 */
#include "client/app/login/login_window.hpp"

#include <chrono>
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "client/app/core.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/login/login_msg.hpp"
#include "graphics/renderer.hpp"
#include "ui/paint.hpp"
#include "ui/scale.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/check.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/link.hpp"
#include "ui/widgets/marks.hpp"
#include "ui/widgets/rule.hpp"
#include "ui/widgets/switch.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::login {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Anchor;
using ku::layout::Edge;
using ku::layout::Size;
using ku::strings::Text;
using ku::tree::Element;
using kw::to_parent;
using kw::label::Label;
using kw::label::Tone;
using M = LoginMsg;

namespace {

// String-table texts of the window.
constexpr ku::strings::Str title_text = 417, banner_text = 418, heading_text = 419, account_label = 420,
                           password_label = 421, code_label = 422, save_account_text = 423,
                           save_password_text = 424, create_account_text = 425, forgot_password_text = 426,
                           version_line_text = 429, connecting_text = 430, entering_text = 431, log_in_text = 65,
                           visit_website_text = 66, password_placeholder = 190, code_placeholder = 191;
// The form's padding of 16 on each side leaves 332 px inside; the password field takes 228 and the
// gap 8, so the code field gets the remaining 96.
constexpr float panel_width = 364;
// Between the title's line and the banner line under it.
constexpr float banner_gap = 4;
// How long the website button looks pressed after the browser was opened.
constexpr auto site_pressed_for = std::chrono::seconds(4);

// Theme tokens of the backdrop and the status bar.
constexpr std::size_t window_fill = 0, bar_rule = 1, veil = 11;

Element spacer(float height) { return kw::flex::Column{}.height(Size::fixed(height)); }

// Returns the Label itself rather than an Element, so callers can go on setting its height,
// anchors and key.
Label small_label(ku::strings::Str text, Tone tone, std::int8_t size) {
    return Label::of(text).tone(tone).text_size(size);
}

// Centres an element horizontally on its parent, its top `above` px over the parent's vertical centre.
template <class B>
B centred_above(B b, float above) {
    // Both anchors hang on the parent's centre, so everything placed this way moves together when
    // the window is resized. A top of 281 for the title and 158 for the panel keeps the panel 123
    // px below the title's top at any window height.
    b.common.layout.center_x = to_parent(Edge::CenterX, 0);
    b.common.layout.top = to_parent(Edge::CenterY, -above);
    return b;
}

// The line under the form: the message in its tone, or nothing.
Element message_switch() {
    // Bound to the core rather than the feature because the message depends on the clock as well
    // as on the form. The builder reads it again and so has to allow for none, where it gives an
    // empty column.
    Element line = kw::switch_::Switch::bound<Core>(
        [](const Core& core) { return core.feature<LoginFeature>().form.message(core.clock.now()); },
        [](const Core& core) -> Element {
            const auto message = core.feature<LoginFeature>().form.message(core.clock.now());
            if (!message) return kw::flex::Column{};
            // As wide as the form: a text too long for it at a large text size ends in an ellipsis (its
            // tooltip shows it whole) instead of running out of the panel.
            return kw::flex::Column{}
                .width(Size::fill())
                .padding(0, 4, 0, 0)
                .child(Label::of(Text::literal(message->first))
                           .tone(static_cast<Tone>(message->second))
                           .text_size(10)
                           .size(Size::fill(), Size::fixed(ku::scale::TextSize{10}.px()))
                           .keyed("message"));
        });
    // The switch wraps the column, so it needs the full width too for the column's own fill to
    // reach the panel's edges.
    line.common.layout.width = Size::fill();
    return line;
}

// The two site links, or an empty line as tall as they are so that nothing below moves.
Element link_switch() {
    // Only the presence of a site matters here. The links carry bare page paths, and the feature
    // joins them to the site's address when it applies the message.
    return kw::switch_::Switch::bound<LoginFeature>(
        [](const LoginFeature& login) { return login.form.site.has_value(); },
        [](const LoginFeature& login) -> Element {
            if (!login.form.site) return kw::flex::Column{}.height(Size::fixed(ku::scale::TextSize{12}.px()));
            return kw::flex::Row{}
                .width(Size::fill())
                .justify(ku::layout::Justify::SpaceBetween)
                .child(kw::link::Link::make(create_account_text, ui_bridge::UiMsg{M{M::OpenSitePage{"/sign_up"}}})
                           .keyed("create_account"))
                .child(kw::link::Link::make(forgot_password_text, ui_bridge::UiMsg{M{M::OpenSitePage{"/recover"}}})
                           .keyed("forgot_password"));
        });
}

Element buttons_row() {
    kw::button::Button visit =
        kw::button::Button::toggle("visit_website", visit_website_text,
                                   [](const Core& core) {
                                       const auto& at = core.feature<LoginFeature>().form.browser_opened_at;
                                       // No recorded opening means not pressed, and the test on
                                       // `at` must come before it is read. An opening at second 10
                                       // keeps the button pressed until just before second 14.
                                       return at && core.clock.now() - *at < site_pressed_for;
                                   })
            .on_click(ui_bridge::UiMsg{M{M::OpenSite{}}})
            .button_height(30)
            .min_w(112);
    kw::button::Button log_in =
        kw::button::Button::label(log_in_text, ui_bridge::UiMsg{M{M::Submit{}}})
            .named("log_in")
            .style(kw::button::ButtonStyle::Primary)
            .disabled([](const LoginFeature& login) {
                // An attempt under way would be doubled by a second click, and no login can be
                // submitted while the asset files' error is set.
                return login.form.connecting || login.state.asset_error.has_value();
            })
            .button_height(30)
            .min_w(140);
    return kw::flex::Row{}
        .width(Size::fill())
        .justify(ku::layout::Justify::SpaceBetween)
        .child(std::move(visit))
        .child(std::move(log_in));
}

Element form_column() {
    using kw::check::Check;
    // The top padding of 56 clears the heading and the rule, which the panel places 40 px down
    // without taking room in this column.
    return kw::flex::Column{}
        .width(Size::fill())
        .padding(16, 56, 16, 16)
        .child(small_label(account_label, Tone::Muted, 10).height(Size::fixed(14)))
        .child(login_field_el("account", 0).with_layout([] {
            ku::layout::Layout l;
            l.width = Size::fill();
            l.height = Size::fixed(28);
            return l;
        }()))
        .child(spacer(12))
        .child(kw::flex::Row{}
                   .gap(8)
                   .child(small_label(password_label, Tone::Muted, 10).size(Size::fixed(228), Size::fixed(14)))
                   .child(small_label(code_label, Tone::Muted, 10).height(Size::fixed(14))))
        .child([] {
            // The width of 228 repeats that of the password label above, and both rows use a gap
            // of 8, so the code field starts right under its own label. Change the two widths
            // together.
            auto password = login_field_el("password", 1).password().placeholder(password_placeholder);
            password.common.layout.width = Size::fixed(228);
            auto code = login_field_el("two_factor", 2).placeholder(code_placeholder);
            code.common.layout.width = Size::fill();
            return kw::flex::Row{}.gap(8).width(Size::fill()).child(std::move(password)).child(std::move(code));
        }())
        .child(message_switch())
        .child(spacer(12))
        .child(Check::make<LoginFeature>("remember_account", save_account_text,
                                      [](const LoginFeature& login) { return login.form.remember.save_account; })
                   .on_click(ui_bridge::UiMsg{M{M::ToggleRemember{0}}}))
        .child(spacer(6))
        .child(Check::make<LoginFeature>("remember_password", save_password_text,
                                      [](const LoginFeature& login) { return login.form.remember.save_password; })
                   .on_click(ui_bridge::UiMsg{M{M::ToggleRemember{1}}}))
        .child(spacer(16))
        .child(buttons_row())
        .child(spacer(16))
        .child(link_switch())
        .child(spacer(12))
        .child(kw::flex::Row{}
                   .width(Size::fill())
                   .justify(ku::layout::Justify::Center)
                   .child(Label::bound([](const LoginFeature& login) {
                              return Text::literal(login.form.version_label);
                          })
                              .tone(Tone::Muted)
                              .text_size(10)
                              .height(Size::fixed(ku::scale::TextSize{10}.px()))
                              .keyed("version")));
}

Element login_panel() {
    // Anchored to all four edges, the frame takes whatever size the panel gets from its form. It
    // is added as the first child so that the heading, rule and form lie over it.
    Element frame(ku::tree::Common{}, std::make_unique<LoginFrame>());
    frame.common.key = ku::id::Segment::key("frame");
    frame.common.layout.left = to_parent(Edge::Left);
    frame.common.layout.right = to_parent(Edge::Right);
    frame.common.layout.top = to_parent(Edge::Top);
    frame.common.layout.bottom = to_parent(Edge::Bottom);
    Label heading = small_label(heading_text, Tone::Bright, 16).top(to_parent(Edge::Top, 12));
    heading.common.layout.center_x = to_parent(Edge::CenterX);
    // Only the width is fixed; the height follows the form column, so the panel grows downwards
    // from its anchored top when the message line appears.
    return centred_above(kw::flex::Column{}.width(Size::fixed(panel_width)), 158)
        .child(std::move(frame))
        .child(std::move(heading))
        .child(kw::rule::Rule{}
                   .height(Size::fixed(1))
                   .top(to_parent(Edge::Top, 40))
                   .left(to_parent(Edge::Left, 1))
                   .right(to_parent(Edge::Right, 1))
                   .make_strong())
        .child(form_column());
}

// What the connection is doing, as the status bar says it: nothing while no attempt is under way. (The
// form never holds a connection of its own, so there is no standing "online" to report.)
std::optional<ku::strings::Str> connection_state(const LoginFeature& login) {
    // The flag is tested first because connect_step keeps the stage of the last attempt after that
    // attempt has ended.
    if (!login.form.connecting) return std::nullopt;
    return login.form.connect_step == ConnectStep::World ? entering_text : connecting_text;
}

Element status_bar() {
    Element bar(ku::tree::Common{}, std::make_unique<StatusBar>());
    bar.common.layout.height = Size::fixed(32);
    bar.common.layout.left = to_parent(Edge::Left);
    bar.common.layout.right = to_parent(Edge::Right);
    bar.common.layout.bottom = to_parent(Edge::Bottom);
    auto state = kw::switch_::Switch::bound<LoginFeature>(
        [](const LoginFeature& login) { return connection_state(login); },
        [](const LoginFeature& login) -> Element {
            const auto text = connection_state(login);
            // With no attempt under way the row is empty, without the dot or the 8 px column at
            // its end, so the server address moves to the left edge of the bar.
            if (!text) return kw::flex::Row{};
            return kw::flex::Row{}
                .align(ku::layout::Align::Center)
                .child(kw::marks::Dot::of(kw::marks::DOT_GREY)
                           .size(Size::fixed(12), Size::fixed(6))
                           .padding(0, 0, 6, 0))
                .child(small_label(*text, Tone::Normal, 12).keyed("server_state"))
                .child(kw::flex::Column{}.width(Size::fixed(8)));
        });
    bar.common.children.push_back(
        kw::flex::Row{}
            .left(to_parent(Edge::Left, 16))
            .top(to_parent(Edge::Top, 10))
            .align(ku::layout::Align::Center)
            .child(std::move(state))
            .child(Label::bound([](const LoginFeature& login) {
                       const auto& form = login.form;
                       return Text::literal(fmt::format("{}:{}", form.server_host, form.server_port));
                   })
                       .tone(Tone::Muted)
                       .text_size(12)
                       .keyed("server_address")));
    // This is the bare build version, fixed when the bar is built; the panel's own version line
    // reads the form's label, which may also carry a release date.
    bar.common.children.push_back(Label::of(Text::fmt(version_line_text, {{"version", build_version()}}))
                                      .tone(Tone::Muted)
                                      .text_size(12)
                                      .right(to_parent(Edge::Right, 16))
                                      .top(to_parent(Edge::Top, 10)));
    return bar;
}

}  // namespace

std::uint8_t veil_alpha(std::uint8_t a) {
    // Raises every alpha between the two ends and leaves 0 and 255 as they are. For 128 the
    // remaining share is about 0.498, which to the power 2.2 is about 0.216, so the result is
    // 0.784 of 255, or 200.
    const double shaped = 1.0 - std::pow(1.0 - a / 255.0, 2.2);
    return static_cast<std::uint8_t>(std::clamp(std::lround(shaped * 255.0), 0L, 255L));
}

std::uint8_t LoginArt::bind(ku::AppRef app) {
    // The value 2 is one that `next` can't take, so it stands for no state chosen yet: the first
    // bind goes on and asks for a repaint even when the evaluation reports no change. The
    // evaluation comes first in the test so that get() below reads a current value.
    if (!m_has_picture.eval(app) && m_last != 2) return ku::bind::UNCHANGED;
    const std::uint8_t next = m_has_picture.get() ? 1 : 0;
    if (next == m_last) return ku::bind::UNCHANGED;
    m_last = next;
    return ku::bind::REPAINT;
}

void LoginArt::paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) {
    // Paint relies on the state chosen by bind. With a picture only the veil is laid over it, its
    // alpha reshaped; otherwise the window colour fills the whole area.
    if (m_last == 1) {
        auto c = cx.theme[veil];
        c.a = veil_alpha(c.a);
        cx.fill(r, c);
    } else {
        cx.fill(r, cx.theme[window_fill]);
    }
}

void LoginFrame::paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) {
    kw::window::paint_frame(cx, r, false, false);
}

void StatusBar::paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) {
    cx.fill(r, cx.theme[window_fill]);
    cx.rule(cx.theme[bar_rule], r.x, r.y, r.w);
}

Element login_art() {
    // A renderer that does not exist yet counts as having no picture, so the plain fill is used
    // until one is installed.
    return Element(ku::tree::Common{}, std::make_unique<LoginArt>(kw::bound<bool>([](const Core& core) {
                       return core.renderer && core.renderer->has_background();
                   })));
}

// Gives one bit per field, at the field's index: 1 account, 2 password, 4 two-factor code. A
// credentials error gives 3, marking account and password together, since it does not tell which
// was wrong. Errors that concern no field, such as a bad server address, give 0.
std::uint8_t error_marks(const std::optional<std::string>& error) {
    if (!error) return 0;
    if (is_two_factor_error(*error)) return 4;
    if (*error == account_not_number_text) return 1;
    if (is_credentials_error(*error)) return 3;
    return 0;
}

// The index must be 0, 1 or 2, as in the Field enum: it also selects the entry in the three
// editors, and any value above 1 reads the code's text. The field does not edit itself; it shows
// what the feature holds and sends its index when it is to be focused.
kw::field::Field login_field_el(std::string_view key, std::uint8_t index) {
    using Selection = kw::field::Selection;
    auto text_of = [index](const LoginFeature& login) -> const std::string& {
        const auto& form = login.form;
        return index == 0 ? form.account : index == 1 ? form.password.expose() : form.two_factor.expose();
    };
    // The focused field shows its editor's selection and caret; a field not edited yet has its caret at the end.
    auto caret = kw::bound<std::optional<Selection>>([index, text_of](const LoginFeature& login) -> std::optional<Selection> {
        if (login.form.focus != index) return std::nullopt;
        const std::string& text = text_of(login);
        const auto& editor = login.state.editors[index];
        if (!editor) return Selection{text.size(), text.size()};
        const std::size_t caret = editor->cursor(text);
        const auto range = editor->selection(text);
        if (!range) return Selection{caret, caret};
        // The pair is the fixed end, then the caret, while the editor gives its range in text
        // order. For a range of 2 to 5 with the caret at 2 the result is 5 and 2; with the caret
        // at 5 it is 2 and 5.
        return Selection{range->first == caret ? range->second : range->first, caret};
    });
    return kw::field::Field()
        .keyed(key)
        .text(kw::bound<std::string>(text_of))
        .edited_by_app(std::move(caret), ui_bridge::UiMsg{M{M::FocusField{index}}})
        .invalid(kw::bound<bool>([index](const LoginFeature& login) {
            // The shift binds tighter than the mask, so this tests the field's own bit: marks of 3
            // give 1 for indexes 0 and 1, and 0 for index 2.
            return (error_marks(login.form.error) >> index & 1) != 0;
        }))
        .with_layout([] {
            ku::layout::Layout l;
            l.height = Size::fixed(28);
            return l;
        }());
}

ku::tree::RootSpec login_root() {
    Element root = login_art();
    root.common.key = ku::id::Segment::name("login");
    root.common.children.push_back(centred_above(small_label(title_text, Tone::White, 44).keyed("title"), 281));
    // The banner line keeps below the title however tall the text size makes it.
    Label banner = small_label(banner_text, Tone::Muted, 12);
    banner.common.layout.center_x = to_parent(Edge::CenterX);
    // The anchor finds the title by the key given to it above, so the two names have to stay the
    // same.
    banner.common.layout.top = Anchor{"title", banner_gap, Edge::Bottom};
    root.common.children.push_back(std::move(banner));
    root.common.children.push_back(login_panel());
    root.common.children.push_back(status_bar());
    return screen_root(std::move(root));
}

ku::tree::RootSpec screen_root(Element element) {
    // A screen is a base root rather than a dialog: it has no backdrop, owner, close message or
    // Enter target. Enter on the login form is handled by the feature's login_keys instead.
    return ku::tree::RootSpec{.element = std::move(element),
                              .backdrop = std::nullopt,
                              .kind = ku::tree::RootKind::base(),
                              .on_close = std::nullopt,
                              .enter_target = std::nullopt,
                              .owner = std::nullopt,
                              .placement = {}};
}

}  // namespace vandel::app::login
