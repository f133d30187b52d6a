// The move amount dialog in the application: opened by dropping a stack, confirmed into one move command,
// its window "move" rebuilt only for another item or stack, and the dialog group's messages of the windows
// built here. UI thread only.

#include "client/app/client_app.hpp"
#include "client/ui_host/window_root_names.hpp"

#include <fmt/format.h>

#include "client/app/dialogs/keyed_root.hpp"
#include "client/app/walk/walk.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/slider.hpp"
#include "ui/widgets/slot.hpp"
#include "ui/widgets/window.hpp"

namespace vandel {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Size;
using ku::strings::Text;
using MoveMsg = ui_host::DialogMsg::MoveDialog;
using Phase = app::dialogs::MoveDialogState::Phase;

constexpr std::string_view move_root_name = ui_host::roots::move;

// The message is wrapped twice, in the dialog group and then in the general message.
// apply_window_dialog_msg looks inside the group's value to find it again, so a new kind needs no
// change there.
ku::Msg move_msg(MoveMsg::Kind kind, std::int32_t amount = 0) {
    return ku::Msg(ui_host::UiMsg{ui_host::DialogMsg{MoveMsg{kind, amount}}});
}

// Called from the window's closures, possibly with the dialog closed; 1 is then a value that each
// slider range contains.
std::uint8_t shown_amount(const ClientApp& app) { return app.move_dialog.open() ? app.move_dialog.amount : 1; }

// The parameters are exactly the parts of the key made in sync_move_root. Anything else the window
// shows has to be read from the application in a bound closure, or it would stay stale until the
// item or maximum changes.
ku::tree::RootSpec move_root(std::uint16_t item, std::uint8_t maximum) {
    const std::int32_t m = std::max<std::int32_t>(maximum, 1);
    auto picture = kw::slot::Slot::bound([item](const ClientApp& app) {
                       kw::slot::SlotState state;
                       // The amount sits above the item's 16 bits: item 2148 with amount 5 gives 5
                       // * 65536 + 2148 = 329828.
                       state.item = std::uint64_t{item} | std::uint64_t{shown_amount(app)} << 16;
                       return state;
                   })
                       .keyed("item")
                       .left(kw::to_parent(kw::Edge::Left, 87))
                       .top(kw::to_parent(kw::Edge::Top, 0));
    // The slider's value makes a round trip: a change becomes a SetAmount message, the dialog
    // state clamps it, and the next read of this closure shows the result.
    auto slider = kw::slider::Slider::make<ClientApp>("slider", 1, m, [](const ClientApp& app) {
                      return static_cast<std::int32_t>(shown_amount(app));
                  }).on_change([](std::int32_t v) { return move_msg(MoveMsg::Kind::SetAmount, v); });
    slider.common.layout.width = Size::fixed(138);
    slider.common.layout.left = kw::to_parent(kw::Edge::Left, 0);
    slider.common.layout.top = kw::to_parent(kw::Edge::Top, 46);
    auto field = kw::field::Field{}
                     .text(kw::bound<std::string>([](const ClientApp& app) { return std::to_string(shown_amount(app)); }))
                     .edited_by_app(kw::bound<std::optional<kw::field::Selection>>([](const ClientApp& app) {
                                        // An empty selection at the end of the number, so amount
                                        // 25 puts the caret at 2.
                                        const auto end = std::to_string(shown_amount(app)).size();
                                        return std::optional<kw::field::Selection>(kw::field::Selection{end, end});
                                    }),
                                    move_msg(MoveMsg::Kind::Noop))
                     .named("amount");
    // With this fixed width the field covers 144 to 178, between the slider's end at 138 and the
    // label's start at 182. Changing one of these numbers means checking the others.
    field.common.layout.width = Size::fixed(34);
    field.common.layout.left = kw::to_parent(kw::Edge::Left, 144);
    field.common.layout.top = kw::to_parent(kw::Edge::Top, 40);
    // The maximum is written into the label as plain text and not bound, which is one reason why
    // it has to be part of the root's key.
    auto max_label = kw::label::Label::of(Text::fmt(ku::strings::Str{273}, {{"max", std::to_string(m)}}))
                         .text_size(10)
                         .tone(kw::label::Tone::Muted)
                         .keyed("max")
                         .left(kw::to_parent(kw::Edge::Left, 182))
                         .top(kw::to_parent(kw::Edge::Top, 45));
    auto body = kw::flex::Column{}.height(Size::fixed(60));
    body = std::move(body).child(std::move(picture)).child(std::move(slider)).child(std::move(field)).child(std::move(max_label));

    auto window = kw::window::Window::make(move_root_name)
                      .titled(Text(ku::strings::Str{113}))
                      .with_close()
                      .on_close(move_msg(MoveMsg::Kind::Close))
                      .width(Size::fixed(220))
                      .height(Size::fixed(110))
                      .with_body(ku::tree::Element(std::move(body)))
                      .button(kw::button::Button::label(Text(ku::strings::Str{16}), move_msg(MoveMsg::Kind::Close)).keyed("cancel"))
                      .button(kw::button::Button::label(Text(ku::strings::Str{63}), move_msg(MoveMsg::Kind::Confirm))
                                  .keyed("move")
                                  .style(kw::button::ButtonStyle::Primary));
    auto root = kw::window::Window::root(std::move(window));
    root.element.common.children.push_back(kw::window::title_grip(40));
    return root;
}

}  // namespace

// This changes only the state; the window follows at the next sync_move_root. Opening again for
// the same item and count keeps the key equal, and the bound closures then show the fresh amount.
void ClientApp::open_move_dialog(const app::input::AskAmount& ask) { move_dialog.show(ask); }

void ClientApp::confirm_move_dialog() {
    // The move is tested before the send, so a confirm on a closed dialog stays silent. The state
    // is closed by then, and a failed send does not bring it back.
    if (const auto move = move_dialog.confirm(); move && !send_game_command(*move)) status_message(app::walk::not_sent_text);
}

void ClientApp::apply_move_dialog_msg(const MoveMsg& msg) {
    switch (msg.kind) {
        case MoveMsg::Kind::SetAmount: move_dialog.set_amount(msg.amount); return;
        case MoveMsg::Kind::Confirm: confirm_move_dialog(); return;
        // Only the phase changes: the request keeps its old values until the next show, and the
        // window goes when the sync finds the key empty.
        case MoveMsg::Kind::Close: move_dialog.phase = Phase::Closed; return;
        case MoveMsg::Kind::Noop: return;
    }
}

void ClientApp::sync_move_root() {
    // No key means no window. An open dialog always gives one, with a maximum of at least 1 even
    // for a count of 0.
    std::optional<std::pair<std::uint16_t, std::uint8_t>> key;
    if (move_dialog.open()) key = std::pair{move_dialog.request.item, move_dialog.maximum()};
    app::dialogs::sync_keyed_root(*this, move_root_name, key, &ClientApp::move_root_key,
                                  [](ClientApp&, const auto& k) { return move_root(k.first, k.second); });
}

// Tells the caller whether the message was handled. Move and text window messages always count as
// handled; for the others the answer of the function they are passed to is returned.
bool ClientApp::apply_window_dialog_msg(const ui_host::DialogMsg& msg) {
    if (const auto* move = std::get_if<MoveMsg>(&msg.value)) {
        apply_move_dialog_msg(*move);
        return true;
    }
    if (const auto* text = std::get_if<ui_host::DialogMsg::TextWindow>(&msg.value)) {
        apply_text_window_msg(*text);
        return true;
    }
    if (const auto* mark = std::get_if<ui_host::DialogMsg::MapMark>(&msg.value)) return apply_map_mark_msg(*mark);
    // The last resort gets the whole message and not one alternative, because none of the types
    // tested above matched.
    return apply_vip_undo_report_msg(msg);
}

}  // namespace vandel
