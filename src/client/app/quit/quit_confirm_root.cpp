/*
 * Builds the quit dialog as a modal window, with a title, wrapped text and buttons that depend on
 * what is being asked. quit_root picks the widths, wraps the text with wrapped_lines, lays it out
 * with prose and hands the result to game_modal, which assembles the window. The height is
 * computed from the line count along the way, because the window gets a fixed size. Nothing is
 * carried out here: buttons and closing only send a QuitConfirmMsg.
 */
#include "client/app/quit/quit_confirm_root.hpp"

#include <fmt/format.h>

#include "client/app/quit/quit_confirm_msg.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/modal.hpp"
#include "ui/widgets/text_area.hpp"

namespace vandel::app::quit {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Size;

namespace {

// Pixel sizes: the height of one text line, the gap between paragraphs, and what the window needs
// in height beyond its body.
constexpr float line_pitch = 16, paragraph_gap = 8, modal_chrome = 56;
constexpr std::int8_t prose_size = 10;

// Maps the face number of a ModalButton to a style: 1 is the primary button, 3 the dangerous one,
// and any other number is plain.
kw::button::ButtonStyle style_of(std::uint8_t face) {
    return face == 1 ? kw::button::ButtonStyle::Primary
           : face == 3 ? kw::button::ButtonStyle::Danger
                       : kw::button::ButtonStyle::Plain;
}

ku::Msg answer(session::QuitAction action) { return ui_bridge::UiMsg{QuitConfirmMsg{action}}; }

}  // namespace

// Returns the column together with its height, which the caller needs to size the window.
// Paragraphs of two lines and one line give 2 * 16 + 8 + 16 = 56.
std::pair<ku::tree::Element, float> prose(std::string_view key, const std::vector<std::vector<std::string>>& paragraphs) {
    kw::flex::Column column = kw::flex::Column{}.keyed(key);
    const float text_px = ku::scale::TextSize{prose_size}.px();
    float height = 0;
    // Runs on across paragraphs, so that no two labels of the column share a key.
    std::size_t line = 0;
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        // The gap goes only between paragraphs, never before the first, and must be added to the
        // height as well or the window would come out too short.
        if (p > 0) {
            column = std::move(column).child(kw::flex::Column{}.height(Size::fixed(paragraph_gap)));
            height += paragraph_gap;
        }
        for (const auto& text : paragraphs[p]) {
            auto label = kw::label::Label::of(ku::strings::Text::literal(text))
                             .text_size(prose_size)
                             .tone(kw::label::Tone::Normal)
                             .keyed(static_cast<std::uint64_t>(line));
            // Centres the text in its line: a text size of 10 px leaves (16 - 10) / 2 = 3 px above
            // it.
            label.common.layout.top = kw::to_parent(ku::layout::Edge::Top, (line_pitch - text_px) / 2);
            label.common.layout.left = kw::to_parent(ku::layout::Edge::Left);
            column = std::move(column).child(
                kw::flex::Row{}.size(Size::fill(), Size::fixed(line_pitch)).child(ku::tree::Element(std::move(label))));
            ++line;
            height += line_pitch;
        }
    }
    // Text without lines still gets the height of one line.
    return {ku::tree::Element(std::move(column)), std::max(height, line_pitch)};
}

// Measures at the same text size that prose draws with; if the two differed, lines could overrun
// the width they were wrapped to.
std::vector<std::string> wrapped_lines(std::string_view text, float width, const ku::text::TextMetrics& metrics) {
    const float px = ku::scale::TextSize{prose_size}.px();
    const auto rows =
        kw::text_area::wrap_rows(text, [&](std::string_view s) { return metrics.measure(s, px); }, width);
    std::vector<std::string> lines;
    for (const auto& [start, end] : rows) {
        // Each wrapped row is a start and end offset into the text. Trailing blanks and carriage
        // returns are cut off before the row is copied into its own string.
        std::string_view row = text.substr(start, end - start);
        while (!row.empty() && (row.back() == ' ' || row.back() == '\t' || row.back() == '\r')) row.remove_suffix(1);
        lines.emplace_back(row);
    }
    return lines;
}

// The body's second value is its height, as prose returns it. The focus should be the name of one
// of the buttons, since it becomes the root's enter target.
ku::tree::RootSpec game_modal(std::string_view key, ku::strings::Str title, ku::Msg close,
                              std::pair<ku::tree::Element, float> body, float width, std::vector<ModalButton> buttons,
                              std::string_view focus, std::optional<ku::tree::Element> extra) {
    // The close message is copied here because it is needed again below, where the modal takes the
    // original.
    kw::window::Window window = kw::window::Window::make(key)
                                    .titled(title)
                                    .on_close(close)
                                    .with_close()
                                    .size(Size::fixed(width), Size::fixed(body.second + modal_chrome))
                                    .with_body(kw::flex::Column{}.child(std::move(body.first)));
    // Buttons are added in the order given, and their messages are moved out of the list.
    for (auto& b : buttons) {
        window = std::move(window).button(kw::button::Button::label(b.label, std::move(b.msg)).named(b.name).style(style_of(b.face)));
    }
    if (extra) window = std::move(window).child(std::move(*extra));
    kw::modal::Modal modal{.window = std::move(window), .dim_root = std::nullopt, .message = std::move(close),
                           .position = std::nullopt, .flag = true};
    auto root_spec = kw::modal::Modal::root(std::move(modal));
    root_spec.enter_target = focus;
    return root_spec;
}

// The first value is the window's width and the second the width the text wraps to, 12 less in
// both cases. The question with three buttons gets the wider window.
std::pair<float, float> quit_widths(session::QuitKind kind) {
    return kind == session::QuitKind::CloseWindow ? std::pair{360.0f, 348.0f} : std::pair{260.0f, 248.0f};
}

ku::tree::RootSpec quit_root(session::QuitKind kind, std::string_view text, const ku::text::TextMetrics& metrics) {
    // String-table keys of the titles and the buttons.
    constexpr ku::strings::Str exit_title = 98, logout_title = 99, info_title = 100;
    // These are string-table keys too; the quoted names passed with the buttons below identify
    // them and are not shown.
    constexpr ku::strings::Str ok = 15, cancel = 16, log_out = 20, force_exit = 21;
    const auto [width, wrap] = quit_widths(kind);
    // The whole text is passed as a single paragraph, so no gap is added: three wrapped lines make
    // a body of 48 and a window height of 48 + 56 = 104.
    auto body = prose("message", {wrapped_lines(text, wrap, metrics)});
    switch (kind) {
        case session::QuitKind::CloseWindow:
            return game_modal("quit", exit_title, answer(session::QuitAction::Cancel), std::move(body), width,
                              {{"force_exit", force_exit, 3, answer(session::QuitAction::ForceExit)},
                               {"cancel", cancel, 0, answer(session::QuitAction::Cancel)},
                               {"log_out", log_out, 1, answer(session::QuitAction::LogOut)}},
                              "log_out");
        case session::QuitKind::Logout:
        // Both logout questions look the same and differ only in the action that the log_out
        // button sends.
        case session::QuitKind::ForceLogout:
            return game_modal("quit", logout_title, answer(session::QuitAction::Cancel), std::move(body), width,
                              {{"cancel", cancel, 0, answer(session::QuitAction::Cancel)},
                               {"log_out", log_out, 1,
                                answer(kind == session::QuitKind::Logout ? session::QuitAction::LogOut : session::QuitAction::ForceLogout)}},
                              "log_out");
        // Leaves the switch for the return below, where closing the window sends the same InfoOk
        // as the only button.
        case session::QuitKind::Info: break;
    }
    return game_modal("quit", info_title, answer(session::QuitAction::InfoOk), std::move(body), width,
                      {{"ok", ok, 1, answer(session::QuitAction::InfoOk)}}, "ok");
}

}  // namespace vandel::app::quit
