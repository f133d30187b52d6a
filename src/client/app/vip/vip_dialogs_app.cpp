// The VIP list's two small dialogs: "Add VIP" asks for a name and sends it (a refusal from the server brings
// the dialog back with its reason under the field), "Edit VIP" gives a listed VIP a description and a
// marker kept in "vipinfo". Their windows are rebuilt only when a refusal appears or goes, or for another
// VIP; the typed texts and the chosen marker reach them bound. ClientApp's names for them forward to the
// feature. UI thread only.

#include "client/app/core.hpp"
#include "client/ui_bridge/roots.hpp"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "base/text.hpp"
#include "client/app/keyed_root.hpp"
#include "client/app/vip/vip_entries.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "game/game_state.hpp"
#include "ui/scale.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/grid.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/marks.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::vip {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
namespace in = kemu::platform::input;
using ku::layout::Size;
using ku::strings::Str;
namespace str = kemu::ui::strings::str;
using ku::strings::Text;
using kemu::platform::Key;
using AddMsg = VipAddMsg;
using EditMsg = VipEditMsg;

constexpr std::string_view vip_add_root_name = ui_bridge::roots::vip_add;
constexpr std::string_view vip_edit_root_name = ui_bridge::roots::vip_edit;

ku::Msg add_msg(AddMsg::Kind kind) { return ku::Msg(ui_bridge::UiMsg{AddMsg{kind}}); }
// The icon matters for SetMarker alone; the other kinds leave it at 0.
ku::Msg edit_msg(EditMsg::Kind kind, std::uint8_t icon = 0) {
    return ku::Msg(ui_bridge::UiMsg{EditMsg{kind, icon}});
}

// The add field's caret: the editor's caret and, with a selection, its other end.
std::optional<kw::field::Selection> vip_add_caret(const VipFeature& vip) {
    const auto& dialog = vip.add_dialog;
    if (!dialog) return std::nullopt;
    const auto& d = *dialog;
    const auto caret = d.field.cursor(d.name);
    if (const auto range = d.field.selection(d.name)) {
        // The editor gives the range by its ends, while the field wants the fixed end first and
        // the caret second. For a range of 2 to 5 with the caret at 2 the result is {5, 2}; with
        // the caret at 5 it is {2, 5}.
        const auto other = range->first == caret ? range->second : range->first;
        return kw::field::Selection{other, caret};
    }
    // Both ends on the caret mean that nothing is selected.
    return kw::field::Selection{caret, caret};
}

// The flag decides the height and nothing else. The refusal's text reaches the field through its
// bound notice, so one refusal replaced by another needs no new window.
ku::tree::RootSpec vip_add_root(bool refused) {
    auto field = kw::field::Field{}
                     .text(kw::bound<std::string>([](const VipFeature& vip) {
                         // The bound readers look at the dialog again on each call and have to
                         // cope with it being closed, since the window can outlive the dialog
                         // until the next sync.
                         const auto& dialog = vip.add_dialog;
                         return dialog ? dialog->name : std::string();
                     }))
                     .max_chars(max_vip_name)
                     .notice_source(kw::bound<std::optional<Text>>([](const VipFeature& vip) -> std::optional<Text> {
                         const auto& dialog = vip.add_dialog;
                         if (!dialog || !dialog->error) return std::nullopt;
                         return Text::literal(*dialog->error);
                     }))
                     .edited_by_app(kw::bound<std::optional<kw::field::Selection>>(vip_add_caret), add_msg(AddMsg::Kind::Noop))
                     .named("name");
    field.common.layout.width = Size::fixed(228);
    auto body = kw::flex::Column{}.gap(4);
    body = std::move(body).child(std::move(field));
    auto window = kw::window::Window::make(vip_add_root_name)
                      .titled(Text(str::vip_add_title))
                      .with_close()
                      .on_close(add_msg(AddMsg::Kind::Cancel))
                      .width(Size::fixed(240))
                      // 70 px, and 16 more for the refusal: its line stands 4 px under the field, as high as its
                      // text's size, and the window grows where a larger text needs more.
                      .height(Size::fixed(70 + (refused ? std::max(16.0f, std::ceil(ku::scale::TextSize{9}.px()) + 4) : 0)))
                      .with_body(ku::tree::Element(std::move(body)))
                      .button(kw::button::Button::label(Text(str::cancel), add_msg(AddMsg::Kind::Cancel)).keyed("cancel"))
                      .button(kw::button::Button::label(Text(str::vip_add_button), add_msg(AddMsg::Kind::Commit))
                                  .keyed("add")
                                  .style(kw::button::ButtonStyle::Primary));
    return kw::window::Window::root(std::move(window));
}

// Offline when the VIP list is absent or does not hold the id.
bool vip_offline(const app::Core& core, std::uint32_t id) {
    const auto* game = core.game.get();
    if (game == nullptr) return true;
    const auto e = std::ranges::find(game->social->vip, id, &kemu::game::VipEntry::id);
    return e == game->social->vip.end() || !is_online(*e);
}

// The name and id are fixed when the window is built, which is why they form its key in
// sync_vip_edit_root. The online state, description and chosen marker are read while it stands.
// The readers capture the id by value because they live on after this function returns.
ku::tree::RootSpec vip_edit_root(const std::string& name, std::uint32_t id, const VipIcons& icons) {
    const auto muted = [](Text text, std::string_view key) {
        return kw::label::Label::of(std::move(text)).text_size(10).tone(kw::label::Tone::Muted).keyed(key);
    };
    auto dot = kw::marks::Dot::bound([id](const app::Core& core) {
                   return vip_offline(core, id) ? kw::marks::DOT_RED : kw::marks::DOT_GREEN;
               }).keyed("dot");
    dot.common.layout.width = Size::fixed(8);
    dot.common.layout.height = Size::fixed(8);
    auto title_row = kw::flex::Row{}.gap(6).height(Size::fixed(14));
    title_row = std::move(title_row)
                    .child(std::move(dot))
                    .child(kw::label::Label::of(Text::literal(name))
                               .text_size(10)
                               .style(kemu::graphics::FontStyle::Oblique)
                               .tone(kw::label::Tone::White)
                               .keyed("name"))
                    .child(kw::label::Label::bound([id](const app::Core& core) {
                               // Picks the string by its number: 474 when offline, 473 when
                               // online. It asks the same vip_offline as the dot, so word and
                               // colour cannot disagree.
                               return Text(Str{static_cast<std::uint16_t>(vip_offline(core, id) ? 474 : 473)});
                           })
                               .text_size(10)
                               .tone(kw::label::Tone::Muted)
                               .keyed("status"));
    auto description = kw::field::Field{}
                           .text(kw::bound<std::string>([](const VipFeature& vip) {
                               const auto& dialog = vip.edit_dialog;
                               return dialog ? dialog->description : std::string();
                           }))
                           .max_chars(max_vip_description)
                           .edited_by_app(kw::bound<std::optional<kw::field::Selection>>([](const VipFeature& vip) {
                                              const auto& dialog = vip.edit_dialog;
                                              if (!dialog) return std::optional<kw::field::Selection>();
                                              // The caret is drawn at the end of the description,
                                              // as a byte offset, because edit_keys keeps no caret
                                              // position of its own.
                                              const auto end = dialog->description.size();
                                              return std::optional<kw::field::Selection>(kw::field::Selection{end, end});
                                          }),
                                          edit_msg(EditMsg::Kind::Noop))
                           .named("description");
    // The field steps aside for its label where a larger text size makes the label wider than its 55 px.
    ku::tree::Element description_field = kw::placed(std::move(description), 55, 18, 185, 20);
    description_field.common.layout.not_before_x = ku::layout::Anchor{"description_label", 4, ku::layout::Edge::Right};
    std::vector<kw::grid::CellFace> faces;
    for (const auto& icon : icons) {
        // An icon that is absent still gets an empty face. Skipping it would shift the later
        // cells, and a cell's index is the marker number it stands for.
        faces.push_back(icon ? kw::picture::Pic{std::make_shared<const ku::art::PixelArt>(*icon)} : kw::picture::Pic{});
    }
    // Cell 0 is "no marker" and cells 1 to 10 are the icons, in 11 columns. The same number is
    // used in both directions: the dialog's marker selects the cell, and a click on cell i sends
    // SetMarker with i.
    auto grid = kw::grid::Grid::make<VipFeature>(
        "marker", kw::grid::CellStyle::Raised, 11, std::move(faces), 20,
        [](const VipFeature& vip) -> std::optional<std::size_t> {
            const auto& dialog = vip.edit_dialog;
            if (!dialog) return std::nullopt;
            return dialog->marker;
        },
        [](std::size_t i) { return edit_msg(EditMsg::Kind::SetMarker, static_cast<std::uint8_t>(i)); });
    // The body at the design's places, which are the least: the window grows to what the field beside a wider
    // label needs. "Description" grows about its middle as the text grows, so that it stays level with the field.
    const float label_growth = ku::scale::TextSize{10}.px() - 10;
    auto body = kw::flex::Column{};
    body = std::move(body)
               .child(kw::pinned(std::move(title_row), 0, 0))
               .child(kw::pinned(muted(Text(str::description), "description_label"), 0, 23 - std::floor(label_growth / 2)))
               .child(std::move(description_field))
               .child(kw::pinned(muted(Text(str::marker), "marker_label"), 0, 44))
               .child(kw::pinned(std::move(grid), 0, 60));
    auto window = kw::window::Window::make(vip_edit_root_name)
                      .titled(Text(str::edit_vip))
                      .with_close()
                      .on_close(edit_msg(EditMsg::Kind::Close))
                      // Its design's 130 px high, and at least 252 wide: wider where the field steps aside for its label.
                      .at_least(252, 130)
                      .height(Size::fixed(130))
                      .with_body(ku::tree::Element(std::move(body)))
                      .button(kw::button::Button::label(Text(str::cancel), edit_msg(EditMsg::Kind::Close)).keyed("cancel"))
                      .button(kw::button::Button::label(Text(str::vip_edit_save), edit_msg(EditMsg::Kind::Commit))
                                  .keyed("save")
                                  .style(kw::button::ButtonStyle::Primary));
    return kw::window::Window::root(std::move(window));
}

// Printable: code 32 or more, outside 127 to 159.
bool printable(char32_t c) { return c >= 32 && !(c >= 127 && c <= 159); }

}  // namespace

void VipEntries::sync_vip_add_root() { entries_core().feature<VipFeature>().sync_vip_add_root(); }

void VipEntries::sync_vip_edit_root() { entries_core().feature<VipFeature>().sync_vip_edit_root(); }

// The whole text must match exactly, including case and the final full stop; a server that words a
// refusal differently is not recognised.
bool is_vip_refusal(std::string_view text) {
    static constexpr std::string_view refusals[] = {
        "You cannot add yourself.", "You cannot add more buddies.", "This player is already in your list.",
        "A player with this name does not exist.", "You are changing your VIP list too fast."};
    return std::ranges::find(refusals, text) != std::end(refusals);
}

// Ties a refusal to the addition still waiting in pending_add and reopens the dialog with the name
// that was sent. The message does not say which addition it refuses, so the match rests on its
// type, its text and the time passed.
void VipFeature::merge_world(const kemu::game::GameState& next, MergeStage stage) {
    if (stage != MergeStage::AfterMessages) return;
    for (const auto& message : next.text_messages) {
        if (message.type != 23) continue;
        // Taken out first and put back only for a text that is no refusal. An addition that is too
        // old or has been refused is thereby forgotten, and one refusal cannot answer it twice.
        auto pending = std::exchange(pending_add, std::nullopt);
        if (!pending) continue;
        // The limit itself still counts: for an addition sent at 10 s, a message at 13 s is
        // matched and one at 13.1 s is not.
        if (core.clock.now() - pending->sent > refusal_window) continue;
        if (!is_vip_refusal(message.text)) {
            // Another message of this type may come before the refusal, even in the same batch, so
            // the addition goes on waiting.
            pending_add = std::move(pending);
            continue;
        }
        // If the player has opened the dialog again meanwhile, what is being typed there is left
        // alone and the refusal is not shown in it.
        if (!add_dialog) {
            add_dialog = VipAddDialog{};
            add_dialog->name = pending->name;
            add_dialog->error = message.text;
        }
    }
}

// The windows are brought in line with the dialogs before their inert state is set, so a window
// opened in this pass is covered too.
void VipFeature::sync_roots(const SyncPass& pass) {
    sync_vip_add_root();
    sync_vip_edit_root();
    app::set_root_inert(core, vip_add_root_name, pass.keyboard);
    app::set_root_inert(core, vip_edit_root_name, pass.keyboard);
}

// Either dialog counts as modal, whichever toggle is asked about.
bool VipFeature::modal_open(std::optional<ToggleId>) const { return add_dialog.has_value() || edit_dialog.has_value(); }

void VipFeature::leave_game() {
    add_dialog.reset();
    edit_dialog.reset();
    // A refusal arriving in the next game must not bring back a name typed in this one.
    pending_add.reset();
    // This also clears list.loaded, so the records are read again on the next entry even for the
    // same character.
    list = {};
}

// Starts from an empty dialog even when one is open: its name, refusal and caret are dropped.
void VipFeature::open_add() { add_dialog = VipAddDialog{}; }

// Returns true once the command is sent. False means either a blank name or no connection, and
// commit_vip_add tests the name again to tell the two apart.
bool VipFeature::add(std::string_view name) {
    const auto clean = kemu::base::trim(name);
    if (clean.empty()) return false;
    // Offline the name stays where it was typed and nothing is remembered.
    if (!core.net) {
        core.show_walk_failure(not_sent_text);
        return false;
    }
    core.send_game_command(net::cmd::AddVip{std::string(clean)});
    // There is one slot, so a second addition within the window replaces the first, and a later
    // refusal is matched to the second name.
    pending_add = PendingVipAdd{std::string(clean), core.clock.now()};
    return true;
}

void VipFeature::cancel_vip_add() { add_dialog.reset(); }

// The dialog is taken out before anything is sent, which closes it at once; merge_world opens a
// new one if the server refuses.
void VipFeature::commit_vip_add() {
    auto dialog = std::exchange(add_dialog, std::nullopt);
    if (!dialog) return;
    spdlog::info("vip: add dialog committed chars={}", dialog->name.size());
    // add() failing on a name that is not blank can only mean there is no connection. A blank name
    // just closes the dialog.
    if (!add(dialog->name) && !kemu::base::trim(dialog->name).empty()) {
        // Offline: what the player typed stays where it was.
        add_dialog = VipAddDialog{};
        add_dialog->name = std::move(dialog->name);
    }
}

void VipFeature::open_edit(std::uint32_t id) {
    // A request for another VIP is ignored while one is being edited, so unsaved text is not lost.
    if (edit_dialog) return;
    const auto* game = core.game.get();
    if (game == nullptr) return;
    const auto e = std::ranges::find(game->social->vip, id, &kemu::game::VipEntry::id);
    if (e == game->social->vip.end()) return;
    // The markers must be loaded before they are looked up; without them the dialog would open
    // blank, and saving it would replace the stored description.
    ensure_vip_prefs();
    VipEditDialog dialog{e->name, "", id, 0};
    if (const auto marker = list.markers.find(id); marker != list.markers.end()) {
        dialog.description = marker->second.description;
        dialog.marker = marker->second.icon;
    }
    edit_dialog = std::move(dialog);
}

// Works without a connection, since the marker is kept in the character's own record. Saving an
// empty description with marker 0 removes the VIP's entry, as set_marker does.
void VipFeature::commit_vip_edit() {
    const auto dialog = std::exchange(edit_dialog, std::nullopt);
    if (dialog) set_marker(dialog->vip_id, dialog->description, dialog->marker);
}

void VipFeature::sync_vip_add_root() {
    // Three states: no key for a closed dialog, false for an open one, true for one with a
    // refusal. Typing a name does not alter the key, so the window and its field stay in place.
    std::optional<bool> key;
    if (add_dialog) key = add_dialog->error.has_value();
    app::sync_keyed_root(core, vip_add_root_name, key, add_root_key,
                             [](Core&, bool refused) { return vip_add_root(refused); });
}

void VipFeature::sync_vip_edit_root() {
    std::optional<std::pair<std::string, std::uint32_t>> key;
    // Description and marker are left out of the key because they change while the player edits;
    // with them in it, each keystroke would rebuild the window.
    if (edit_dialog) key = std::pair{edit_dialog->name, edit_dialog->vip_id};
    app::sync_keyed_root(core, vip_edit_root_name, key, edit_root_key,
                             [](Core& app, const auto& k) { return vip_edit_root(k.first, k.second, app.vip_icons); });
}

// While the dialog is open it takes all text and key events, even those that do nothing, so that
// typing a name does not also trigger the game's keys. Other events, such as the mouse's, are
// passed on.
input_model::TakerResult VipFeature::add_keys(const kemu::platform::InputEvent& event) {
    using input_model::TakerResult;
    if (!add_dialog) return TakerResult::NotTaken;
    auto& d = *add_dialog;
    // Kept for comparison at the end: an edit of the name clears the refusal, while moving the
    // caret or copying leaves it readable.
    const auto before = d.name;
    // Set on each event because a newly made VipAddDialog does not set the limit itself.
    d.field.max_chars = max_vip_name;
    if (const auto* text = std::get_if<in::Text>(&event)) {
        (void)d.field.type_char(d.name, text->c);
    } else if (const auto* key = std::get_if<in::Key>(&event)) {
        if (!key->pressed) return TakerResult::Taken;
        // Enter and Escape must return here: both reset add_dialog, after which the reference d is
        // no longer valid.
        if (key->code == Key::Enter) return commit_vip_add(), TakerResult::Taken;
        if (key->code == Key::Escape) return cancel_vip_add(), TakerResult::Taken;
        std::optional<std::string> paste;
        // The clipboard is read for Ctrl+V alone. Ctrl+Alt+V is not a paste, since AltGr can
        // arrive as Ctrl+Alt.
        if (key->code == Key::V && key->modifiers.ctrl && !key->modifiers.alt) paste = core.clipboard_text();
        const auto outcome = d.field.handle_key(d.name, key->code, key->modifiers, paste);
        if (outcome.kind == kemu::ui::widgets::field::cursor::KeyOutcome::Copied) core.copy_to_clipboard(outcome.copied);
    } else {
        return TakerResult::NotTaken;
    }
    if (add_dialog && add_dialog->name != before) add_dialog->error.reset();
    return TakerResult::Taken;
}

// A simpler editor than the add dialog's: characters, Backspace, Enter to save and Escape to
// discard. Other keys are taken without effect, so they do not reach the game behind the dialog.
input_model::TakerResult VipFeature::edit_keys(const kemu::platform::InputEvent& event) {
    using input_model::TakerResult;
    if (!edit_dialog) return TakerResult::NotTaken;
    auto& d = *edit_dialog;
    if (const auto* text = std::get_if<in::Text>(&event)) {
        // The limit counts characters, not bytes, so accented letters cost no more than plain
        // ones. With 127 characters one more is accepted; at 128 the event is taken but the text
        // stays.
        if (printable(text->c) && kemu::ui::widgets::field::cursor::char_count(d.description) < max_vip_description) {
            kemu::ui::widgets::field::cursor::TextField field;
            (void)field.type_char(d.description, text->c);
        }
        return TakerResult::Taken;
    }
    const auto* key = std::get_if<in::Key>(&event);
    if (key == nullptr) return TakerResult::NotTaken;
    if (!key->pressed) return TakerResult::Taken;
    switch (key->code) {
        // Committing empties edit_dialog, so d must not be used after the switch.
        case Key::Enter: commit_vip_edit(); break;
        case Key::Escape: edit_dialog.reset(); break;
        case Key::Backspace: {
            kemu::ui::widgets::field::cursor::TextField field;
            (void)field.handle_key(d.description, Key::Backspace, {});
            break;
        }
        default: break;
    }
    return TakerResult::Taken;
}

// The member function has one overload per message type, and the type given to add() selects it.
void VipFeature::routes(MessageRoutes& routes) {
    routes.add<VipAddMsg>(*this, &VipFeature::apply);
    routes.add<VipEditMsg>(*this, &VipFeature::apply);
    routes.add<OpenVipAdd>(*this, &VipFeature::apply);
}

void VipFeature::apply(const OpenVipAdd&) { open_add(); }

// Noop matches neither test and does nothing; the field sends it because add_keys does the
// editing.
void VipFeature::apply(const AddMsg& msg) {
    if (msg.kind == AddMsg::Kind::Commit) commit_vip_add();
    if (msg.kind == AddMsg::Kind::Cancel) cancel_vip_add();
}

void VipFeature::apply(const EditMsg& msg) {
    switch (msg.kind) {
        case EditMsg::Kind::SetMarker:
            // The message can arrive after the dialog has closed, and a number above 10 has no
            // marker, so both are checked. The choice stays in the dialog until Commit.
            if (edit_dialog && msg.icon <= 10) edit_dialog->marker = msg.icon;
            break;
        case EditMsg::Kind::Commit: commit_vip_edit(); break;
        // Closing drops the description and marker chosen so far; the stored ones stay as they
        // were.
        case EditMsg::Kind::Close: edit_dialog.reset(); break;
        case EditMsg::Kind::Noop: break;
    }
}

}  // namespace vandel::app::vip
