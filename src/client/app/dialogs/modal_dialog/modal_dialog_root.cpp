/*
 * Builds the dialog's window in two steps: modal_key_for reduces the dialog to the values that
 * shape the window, and modal_dialog_root makes the element tree from that key alone. Choice
 * texts, the selected row and the scroll are not in the key; bindings read them from the feature
 * while the window stands. Clicks change nothing here: they travel as ModalDialogMsg values to the
 * feature, which answers the dialog or moves the selection.
 */
#include "client/app/dialogs/modal_dialog/modal_dialog_root.hpp"

#include <fmt/format.h>

#include <string>

#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/modal.hpp"
#include "ui/widgets/text_area.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::dialogs::modal_dialog {

namespace {

namespace w = kemu::ui::widgets;
using kemu::ui::strings::Text;
using kemu::ui::layout::Size;
using ModalMsg = ModalDialogMsg;

// Used both to draw the labels and to measure the message for wrapping; the two must agree, or
// lines wrapped to fit would not match the text drawn.
constexpr std::int8_t text_size = 10;

// The row stays 0 because the feature reads only `button` for this kind.
kemu::ui::Msg button_msg(std::uint8_t button) {
    return kemu::ui::Msg(ui_bridge::UiMsg{ModalMsg{ModalMsg::Kind::Button, 0, button}});
}

kemu::ui::Msg choice_msg(std::size_t row) {
    return kemu::ui::Msg(ui_bridge::UiMsg{ModalMsg{ModalMsg::Kind::ClickChoice, row, 0}});
}

// One paragraph of prose: a 16 px row per line, each holding its label (keyed by the line number) centred
// on the row's height.
kemu::ui::tree::Element prose(const std::vector<std::string>& lines) {
    const float top = (line_height - kemu::ui::scale::TextSize{text_size}.px()) * 0.5f;
    // The height comes from the same message_height that dialog_height uses, so the column fills
    // exactly the space the window reserves, one line even when there are no rows.
    auto column = w::flex::Column{}.named("message").width(Size::fixed(message_width)).height(
        Size::fixed(message_height(lines.size())));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto row = w::flex::Row{}.width(Size::fixed(message_width)).height(Size::fixed(line_height));
        row = std::move(row).child(w::label::Label::of(Text::literal(lines[i]))
                                       .text_size(text_size)
                                       .keyed(std::uint64_t{i})
                                       .left(w::to_parent(w::Edge::Left))
                                       .right(w::to_parent(w::Edge::Right))
                                       .top(w::to_parent(w::Edge::Top, top)));
        column = std::move(column).child(std::move(row));
    }
    return kemu::ui::tree::Element(std::move(column));
}

// The choices as (position, text): a row's value is its position, never the choice's id.
std::vector<std::pair<std::size_t, std::string>> choice_rows(const ModalDialogFeature& modal) {
    std::vector<std::pair<std::size_t, std::string>> rows;
    const auto& dialog = modal.dialog;
    // Answering resets the dialog before the next sync closes the window, so the binding must cope
    // with no dialog.
    if (!dialog) return rows;
    rows.reserve(dialog->choices.size());
    for (std::size_t i = 0; i < dialog->choices.size(); ++i) rows.emplace_back(i, dialog->choices[i].second);
    return rows;
}

kemu::ui::tree::Element choice_list(std::uint64_t count) {
    // Capped as in dialog_height: 3 choices take 48 px, 25 take 160 px and the rest are reached by
    // scrolling.
    const auto shown = static_cast<float>(std::min<std::uint64_t>(count, visible_choices));
    return w::list::List::keyed(
               choice_rows, [](const std::pair<std::size_t, std::string>& row) { return row.first; },
               [](std::pair<std::size_t, std::string> row) {
                   // Captured by value below, since the selection binding is read after this call
                   // has returned.
                   const std::size_t at = row.first;
                   return std::move(w::list::ListRow::make().on_click(choice_msg(at)).selected(
                                        [at](const ModalDialogFeature& modal) {
                                            const auto& dialog = modal.dialog;
                                            // An empty selection compares unequal to every
                                            // position, so no row is marked until one is chosen.
                                            return dialog && dialog->selected == at;
                                        }))
                       .child(w::label::Label::of(Text::literal(std::move(row.second))).text_size(text_size));
               })
        .row_height(line_height)
        .scroll_to([](const ModalDialogFeature& modal) { return modal.state.modal_choice_scroll; })
        .width(Size::fixed(message_width))
        .height(Size::fixed(shown * line_height))
        .named("choices");
}

}  // namespace

// Runs on each sync while a dialog is shown, and the result is compared with the open window's
// key. Whatever modal_dialog_root builds in directly must therefore be in the key, or a change to
// it would not reach the screen.
ModalKey modal_key_for(const ModalDialogUi& dialog, const kemu::ui::text::TextMetrics& metrics) {
    ModalKey key;
    key.title = dialog.title;
    const float px = kemu::ui::scale::TextSize{text_size}.px();
    const auto rows = w::text_area::wrap_rows(
        dialog.message, [&](std::string_view s) { return metrics.measure(s, px); }, message_width);
    // Each pair is a start and an end offset while substr wants a length: 5 and 12 give the 7
    // characters from offset 5.
    for (const auto& [start, end] : rows) key.message_rows.push_back(dialog.message.substr(start, end - start));
    key.buttons = dialog.buttons;
    // The count alone decides whether there is a list and how tall it is.
    key.choice_count = dialog.choices.size();
    key.enter_button = dialog.enter_button;
    key.escape_button = dialog.escape_button;
    return key;
}

kemu::ui::tree::RootSpec modal_dialog_root(const ModalKey& key) {
    auto body = w::flex::Column{}.gap(choices_gap).child(prose(key.message_rows));
    // Without choices the message is the only child, which matches dialog_height leaving out the
    // gap.
    if (key.choice_count > 0) body = std::move(body).child(choice_list(key.choice_count));

    // The close control sends the escape button's press, so closing the window still gives the
    // server an answer.
    auto window = w::window::Window::make(modal_root_name)
                      .titled(Text::literal(key.title))
                      .with_close()
                      .on_close(button_msg(key.escape_button))
                      .width(Size::fixed(dialog_width))
                      .height(Size::fixed(dialog_height(key.message_rows.size(), key.choice_count)))
                      .with_body(std::move(body));
    // Widget keys use the position in the server's list, not the button's id, so two buttons with
    // one id still get distinct keys such as "b0" and "b1".
    for (const std::size_t at : button_order(key.buttons, key.enter_button)) {
        const auto& [id, label] = key.buttons[at];
        window = std::move(window).button(
            w::button::Button::label(Text::literal(label), button_msg(id))
                .keyed(fmt::format("b{}", at))
                .style(id == key.enter_button ? w::button::ButtonStyle::Primary : w::button::ButtonStyle::Plain));
    }

    w::modal::Modal modal;
    modal.window = std::move(window);
    // The same press as the close control, so both lead to one answer.
    modal.message = button_msg(key.escape_button);
    return w::modal::Modal::root(std::move(modal));
}

}  // namespace vandel::app::dialogs::modal_dialog
