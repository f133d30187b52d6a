// The move amount dialog in the application: opened by dropping a stack (a dropped item that needs no amount
// moves at once), confirmed into one move command,
// its window "move" rebuilt only for another item or stack, its messages and its keys. UI thread only.

#include "client/ui_bridge/roots.hpp"

#include <fmt/format.h>

#include "client/app/core.hpp"
#include "client/app/dialogs/move_dialog/move_dialog_feature.hpp"
#include "client/app/input/item_drop.hpp"
#include "client/app/input/left_release.hpp"
#include "client/app/keyed_root.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/slider.hpp"
#include "ui/widgets/slot.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::dialogs::move_dialog {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Size;
using ku::strings::Text;
using MoveMsg = MoveDialogMsg;
using Phase = MoveDialogState::Phase;
namespace in = kemu::platform::input;
using kemu::platform::Key;

constexpr std::string_view move_root_name = ui_bridge::roots::move;

// Only SetAmount reads the amount; the other kinds leave it at 0.
ku::Msg move_msg(MoveMsg::Kind kind, std::int32_t amount = 0) {
    return ku::Msg(ui_bridge::UiMsg{MoveMsg{kind, amount}});
}

// The window's bound closures read the amount through this. A closed dialog keeps its old amount,
// so 1 stands in for it, which lies in the slider's range whatever the maximum.
std::uint8_t shown_amount(const MoveDialogFeature& move) {
    const auto& dialog = move.dialog;
    return dialog.open() ? dialog.amount : 1;
}

// Only the item and the maximum are built into the window. The amount is read by bound closures,
// so dragging the slider or typing needs no new root. The closures outlive this call, so the item
// is captured by value.
ku::tree::RootSpec move_root(std::uint16_t item, std::uint8_t maximum) {
    // Widened for the slider's 32-bit range and kept at 1 or more, so that the range 1 .. m is
    // never reversed.
    const std::int32_t m = std::max<std::int32_t>(maximum, 1);
    auto picture = kw::slot::Slot::bound([item](const MoveDialogFeature& move) {
                       kw::slot::SlotState state;
                       // The item fills the low 16 bits and the amount starts at bit 16: item 2148
                       // with amount 100 gives 100 * 65536 + 2148 = 6555748. Both are widened
                       // first, since a narrower shift could lose bits.
                       state.item = std::uint64_t{item} | std::uint64_t{shown_amount(move)} << 16;
                       return state;
                   })
                       .keyed("item")
                       .left(kw::to_parent(kw::Edge::Left, 87))
                       .top(kw::to_parent(kw::Edge::Top, 0));
    // The slider does not write the amount itself: a drag sends SetAmount, the feature clamps and
    // stores it, and the closure reads the stored value back.
    auto slider = kw::slider::Slider::make<MoveDialogFeature>("slider", 1, m, [](const MoveDialogFeature& move) {
                      return static_cast<std::int32_t>(shown_amount(move));
                  }).on_change([](std::int32_t v) { return move_msg(MoveMsg::Kind::SetAmount, v); });
    slider.common.layout.width = Size::fixed(138);
    slider.common.layout.left = kw::to_parent(kw::Edge::Left, 0);
    slider.common.layout.top = kw::to_parent(kw::Edge::Top, 46);
    auto field = kw::field::Field{}
                     .text(kw::bound<std::string>([](const MoveDialogFeature& move) { return std::to_string(shown_amount(move)); }))
                     .edited_by_app(kw::bound<std::optional<kw::field::Selection>>([](const MoveDialogFeature& move) {
                                        // Start and end are equal, so this is a caret behind the
                                        // last digit with nothing selected: amount 100 gives 3 and
                                        // 3. It is worked out from the current text, so it follows
                                        // when the number gains or loses a digit.
                                        const auto end = std::to_string(shown_amount(move)).size();
                                        return std::optional<kw::field::Selection>(kw::field::Selection{end, end});
                                    }),
                                    move_msg(MoveMsg::Kind::Noop))
                     .named("amount");
    field.common.layout.min_w = 34;
    // The three offsets depend on one another: the slider ends at 138, the field starts 6 further
    // on and at its least width ends at 178, and the label starts at 182, the same gap of 4 that
    // its anchor keeps.
    field.common.layout.left = kw::to_parent(kw::Edge::Left, 144);
    field.common.layout.top = kw::to_parent(kw::Edge::Top, 40);
    auto max_label = kw::label::Label::of(Text::fmt(ku::strings::str::move_dialog_max, {{"max", std::to_string(m)}}))
                         .text_size(10)
                         .tone(kw::label::Tone::Muted)
                         .keyed("max")
                         .left(kw::to_parent(kw::Edge::Left, 182))
                         .top(kw::to_parent(kw::Edge::Top, 45));
    // The maximum follows the amount at a larger text size, and the window grows to hold it.
    max_label.common.layout.not_before_x = ku::layout::Anchor{"amount", 4, kw::Edge::Right};
    auto body = kw::flex::Column{}.min_h(60);
    body = std::move(body).child(std::move(picture)).child(std::move(slider)).child(std::move(field)).child(std::move(max_label));

    // The close control and the cancel button send the same Close message, so both drop the
    // request without a command; only the primary button sends Confirm.
    auto window = kw::window::Window::make(move_root_name)
                      .titled(Text(ku::strings::str::move_items))
                      .with_close()
                      .on_close(move_msg(MoveMsg::Kind::Close))
                      .at_least(220, 110)
                      .with_body(ku::tree::Element(std::move(body)))
                      .button(kw::button::Button::label(Text(ku::strings::str::cancel), move_msg(MoveMsg::Kind::Close)).keyed("cancel"))
                      .button(kw::button::Button::label(Text(ku::strings::str::move), move_msg(MoveMsg::Kind::Confirm))
                                  .keyed("move")
                                  .style(kw::button::ButtonStyle::Primary));
    auto root = kw::window::Window::root(std::move(window));
    root.element.common.children.push_back(kw::window::title_grip(40));
    return root;
}

}  // namespace

void MoveDialogFeature::open(const app::input::AskAmount& ask) { dialog.show(ask); }

// The release must carry an item, because it is dereferenced at once. The outcome either asks for
// an amount, which opens the dialog, or is a finished move, which is sent directly; with any other
// outcome nothing happens here.
void MoveDialogFeature::drop_carried(const LeftRelease& release, kemu::game::world::Position target) {
    const auto outcome = app::input::drop_on(*release.carried, target, release.stackable(), core.routing.button_modifiers.shift);
    if (const auto* ask = std::get_if<app::input::AskAmount>(&outcome)) {
        open(*ask);
    } else if (const auto* move = std::get_if<net::cmd::MoveItem>(&outcome)) {
        // A direct move that could not be sent is reported as a walk failure, unlike one confirmed
        // in the dialog, which reports through the status message.
        if (!core.send_game_command(*move)) core.show_walk_failure(app::not_sent_text);
    }
}

void MoveDialogFeature::confirm_move_dialog() {
    // The dialog is already closed when the send is tried, so a failed send leaves it closed and
    // only shows the message. A confirm on a closed dialog yields no move, and then neither a send
    // nor a message follows.
    if (const auto move = dialog.confirm(); move && !core.send_game_command(*move)) {
        core.status_message(app::not_sent_text);
    }
}

void MoveDialogFeature::routes(MessageRoutes& routes) { routes.add(*this, &MoveDialogFeature::apply); }

void MoveDialogFeature::apply(const MoveMsg& msg) {
    switch (msg.kind) {
        case MoveMsg::Kind::SetAmount: dialog.set_amount(msg.amount); return;
        case MoveMsg::Kind::Confirm: confirm_move_dialog(); return;
        case MoveMsg::Kind::Close: dialog.phase = Phase::Closed; return;
        // This is the message given to the amount field, whose digits are handled in keys()
        // instead, so there is nothing to apply.
        case MoveMsg::Kind::Noop: return;
    }
}

void MoveDialogFeature::sync_move_root() {
    // The key stays empty while the dialog is closed. It uses maximum() and not the raw count, so
    // it matches what move_root is given. The squares are left out because the window shows
    // nothing of them.
    std::optional<std::pair<std::uint16_t, std::uint8_t>> key;
    if (dialog.open()) key = std::pair{dialog.request.item, dialog.maximum()};
    app::sync_keyed_root(core, move_root_name, key, root_key,
                                  [](app::Core&, const auto& k) { return move_root(k.first, k.second); });
}

input_model::TakerResult MoveDialogFeature::keys(const kemu::platform::InputEvent& event) {
    using input_model::TakerResult;
    if (!dialog.open()) return TakerResult::NotTaken;
    if (const auto* text = std::get_if<in::Text>(&event)) {
        // Digits are taken from text events, not key codes, so the character decides whatever key
        // produced it. The test also keeps the subtraction below within 0 .. 9.
        if (text->c < U'0' || text->c > U'9') return TakerResult::NotTaken;
        dialog.type_digit(static_cast<std::uint8_t>(text->c - U'0'));
        return TakerResult::Taken;
    }
    const auto* key = std::get_if<in::Key>(&event);
    if (key == nullptr) return TakerResult::NotTaken;
    // Releases are taken without any effect, so a key pressed and let go while the dialog stays
    // open acts once.
    if (!key->pressed) return TakerResult::Taken;
    // The comma runs the confirm first and then returns Taken; the Escape line below works the
    // same way.
    if (key->code == Key::Enter) return confirm_move_dialog(), TakerResult::Taken;
    if (key->code == Key::Escape) return dialog.phase = Phase::Closed, TakerResult::Taken;
    (void)dialog.step_key(key->code);
    // The result of step_key is dropped on purpose: a key it does not know is still taken, so it
    // cannot act on something else while the dialog is open.
    return TakerResult::Taken;
}

void MoveDialogFeature::sync_roots(const SyncPass& pass) {
    // The window is brought in step first, so that the inert flag below is set for the root as
    // this pass leaves it.
    sync_move_root();
    set_root_inert(core, move_root_name, pass.keyboard);
}

// The position is ignored: while open, the dialog covers the whole world and not just the area
// under its window.
bool MoveDialogFeature::covers_world(float, float) { return dialog.open(); }

bool MoveDialogFeature::modal_open(std::optional<ToggleId>) const { return dialog.open(); }

// A default state is a closed one, so the request is forgotten too. The root key is left alone;
// the next sync sees a closed dialog and passes an empty key.
void MoveDialogFeature::leave_game() { dialog = {}; }

}  // namespace vandel::app::dialogs::move_dialog
