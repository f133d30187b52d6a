// The VIP list's two small dialogs: "Add VIP" asks for a name and sends it (a refusal from the server brings
// the dialog back with its reason under the field), "Edit VIP" gives a listed VIP a description and a
// marker kept in "vipinfo". Their windows are rebuilt only when a refusal appears or goes, or for another
// VIP; the typed texts and the chosen marker reach them bound. UI thread only.

#include "client/app/client_app.hpp"
#include "client/ui_host/window_root_names.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "base/text.hpp"
#include "client/app/dialogs/keyed_root.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "game/game_state.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/grid.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/marks.hpp"
#include "ui/widgets/window.hpp"

namespace vandel {

namespace app::vip {

bool is_vip_refusal(std::string_view text) {
    static constexpr std::string_view refusals[] = {
        "You cannot add yourself.", "You cannot add more buddies.", "This player is already in your list.",
        "A player with this name does not exist.", "You are changing your VIP list too fast."};
    return std::ranges::find(refusals, text) != std::end(refusals);
}

}  // namespace app::vip

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
namespace in = kemu::platform::input;
using ku::layout::Size;
using ku::strings::Str;
using ku::strings::Text;
using kemu::platform::Key;
using AddMsg = ui_host::DialogMsg::VipAdd;
using EditMsg = ui_host::DialogMsg::VipEdit;

constexpr std::string_view vip_add_root_name = ui_host::roots::vip_add;
constexpr std::string_view vip_edit_root_name = ui_host::roots::vip_edit;

ku::Msg add_msg(AddMsg::Kind kind) { return ku::Msg(ui_host::UiMsg{ui_host::DialogMsg{AddMsg{kind}}}); }
ku::Msg edit_msg(EditMsg::Kind kind, std::uint8_t icon = 0) {
    return ku::Msg(ui_host::UiMsg{ui_host::DialogMsg{EditMsg{kind, icon}}});
}

// The add field's caret: the editor's caret and, with a selection, its other end.
std::optional<kw::field::Selection> vip_add_caret(const ClientApp& app) {
    if (!app.vip_add_dialog) return std::nullopt;
    const auto& d = *app.vip_add_dialog;
    const auto caret = d.field.cursor(d.name);
    if (const auto range = d.field.selection(d.name)) {
        const auto other = range->first == caret ? range->second : range->first;
        return kw::field::Selection{other, caret};
    }
    return kw::field::Selection{caret, caret};
}

ku::tree::RootSpec vip_add_root(bool refused) {
    auto field = kw::field::Field{}
                     .text(kw::bound<std::string>([](const ClientApp& app) {
                         return app.vip_add_dialog ? app.vip_add_dialog->name : std::string();
                     }))
                     .max_chars(app::vip::max_vip_name)
                     .notice_source(kw::bound<std::optional<Text>>([](const ClientApp& app) -> std::optional<Text> {
                         if (!app.vip_add_dialog || !app.vip_add_dialog->error) return std::nullopt;
                         return Text::literal(*app.vip_add_dialog->error);
                     }))
                     .edited_by_app(kw::bound<std::optional<kw::field::Selection>>(vip_add_caret), add_msg(AddMsg::Kind::Noop))
                     .named("name");
    field.common.layout.width = Size::fixed(228);
    auto body = kw::flex::Column{}.gap(4);
    body = std::move(body).child(std::move(field));
    auto window = kw::window::Window::make(vip_add_root_name)
                      .titled(Text(Str{595}))
                      .with_close()
                      .on_close(add_msg(AddMsg::Kind::Cancel))
                      .width(Size::fixed(240))
                      .height(Size::fixed(refused ? 86 : 70))
                      .with_body(ku::tree::Element(std::move(body)))
                      .button(kw::button::Button::label(Text(Str{16}), add_msg(AddMsg::Kind::Cancel)).keyed("cancel"))
                      .button(kw::button::Button::label(Text(Str{598}), add_msg(AddMsg::Kind::Commit))
                                  .keyed("add")
                                  .style(kw::button::ButtonStyle::Primary));
    return kw::window::Window::root(std::move(window));
}

// Offline when the VIP list is absent or does not hold the id.
bool vip_offline(const ClientApp& app, std::uint32_t id) {
    const auto* game = app.scene.game.get();
    if (game == nullptr) return true;
    const auto e = std::ranges::find(game->social->vip, id, &kemu::game::VipEntry::id);
    return e == game->social->vip.end() || !hud::vip::is_online(*e);
}

ku::tree::RootSpec vip_edit_root(const std::string& name, std::uint32_t id, const hud::vip::VipIcons& icons) {
    const auto muted = [](Text text, std::string_view key) {
        return kw::label::Label::of(std::move(text)).text_size(10).tone(kw::label::Tone::Muted).keyed(key);
    };
    auto dot = kw::marks::Dot::bound([id](const ClientApp& app) {
                   return vip_offline(app, id) ? kw::marks::DOT_RED : kw::marks::DOT_GREEN;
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
                    .child(kw::label::Label::bound([id](const ClientApp& app) {
                               return Text(Str{static_cast<std::uint16_t>(vip_offline(app, id) ? 474 : 473)});
                           })
                               .text_size(10)
                               .tone(kw::label::Tone::Muted)
                               .keyed("status"));
    auto description = kw::field::Field{}
                           .text(kw::bound<std::string>([](const ClientApp& app) {
                               return app.vip.edit ? app.vip.edit->description : std::string();
                           }))
                           .max_chars(app::vip::max_vip_description)
                           .edited_by_app(kw::bound<std::optional<kw::field::Selection>>([](const ClientApp& app) {
                                              if (!app.vip.edit) return std::optional<kw::field::Selection>();
                                              const auto end = app.vip.edit->description.size();
                                              return std::optional<kw::field::Selection>(kw::field::Selection{end, end});
                                          }),
                                          edit_msg(EditMsg::Kind::Noop))
                           .named("description");
    description.common.layout.width = Size::fixed(185);
    auto description_row = kw::flex::Row{}.gap(6).height(Size::fixed(20));
    description_row = std::move(description_row).child(muted(Text(Str{601}), "description_label")).child(std::move(description));
    std::vector<kw::grid::CellFace> faces;
    for (const auto& icon : icons) {
        faces.push_back(icon ? kw::picture::Pic{std::make_shared<const ku::art::PixelArt>(*icon)} : kw::picture::Pic{});
    }
    auto grid = kw::grid::Grid::make<ClientApp>(
        "marker", kw::grid::CellStyle::Raised, 11, std::move(faces), 20,
        [](const ClientApp& app) -> std::optional<std::size_t> {
            if (!app.vip.edit) return std::nullopt;
            return app.vip.edit->marker;
        },
        [](std::size_t i) { return edit_msg(EditMsg::Kind::SetMarker, static_cast<std::uint8_t>(i)); });
    auto body = kw::flex::Column{}.gap(4);
    body = std::move(body)
               .child(std::move(title_row))
               .child(std::move(description_row))
               .child(muted(Text(Str{602}), "marker_label"))
               .child(std::move(grid));
    auto window = kw::window::Window::make(vip_edit_root_name)
                      .titled(Text(Str{596}))
                      .with_close()
                      .on_close(edit_msg(EditMsg::Kind::Close))
                      .width(Size::fixed(252))
                      .height(Size::fixed(130))
                      .with_body(ku::tree::Element(std::move(body)))
                      .button(kw::button::Button::label(Text(Str{16}), edit_msg(EditMsg::Kind::Close)).keyed("cancel"))
                      .button(kw::button::Button::label(Text(Str{599}), edit_msg(EditMsg::Kind::Commit))
                                  .keyed("save")
                                  .style(kw::button::ButtonStyle::Primary));
    return kw::window::Window::root(std::move(window));
}

// Printable: code 32 or more, outside 127 to 159.
bool printable(char32_t c) { return c >= 32 && !(c >= 127 && c <= 159); }

}  // namespace

void ClientApp::open_vip_add_dialog() { vip_add_dialog = app::vip::VipAddDialog{}; }

void ClientApp::cancel_vip_add() { vip_add_dialog.reset(); }

void ClientApp::commit_vip_add() {
    auto dialog = std::exchange(vip_add_dialog, std::nullopt);
    if (!dialog) return;
    spdlog::info("vip: add dialog committed chars={}", dialog->name.size());
    if (!add_vip(dialog->name) && !kemu::base::trim(dialog->name).empty()) {
        // Offline: what the player typed stays where it was.
        vip_add_dialog = app::vip::VipAddDialog{};
        vip_add_dialog->name = std::move(dialog->name);
    }
}

void ClientApp::open_vip_edit_dialog(std::uint32_t id) {
    if (vip.edit) return;
    const auto* game = scene.game.get();
    if (game == nullptr) return;
    const auto e = std::ranges::find(game->social->vip, id, &kemu::game::VipEntry::id);
    if (e == game->social->vip.end()) return;
    ensure_vip_prefs();
    app::vip::VipEditDialog dialog{e->name, "", id, 0};
    if (const auto marker = vip.markers.find(id); marker != vip.markers.end()) {
        dialog.description = marker->second.description;
        dialog.marker = marker->second.icon;
    }
    vip.edit = std::move(dialog);
}

void ClientApp::commit_vip_edit() {
    const auto dialog = std::exchange(vip.edit, std::nullopt);
    if (dialog) set_vip_marker(dialog->vip_id, dialog->description, dialog->marker);
}

void ClientApp::sync_vip_add_root() {
    std::optional<bool> key;
    if (vip_add_dialog) key = vip_add_dialog->error.has_value();
    app::dialogs::sync_keyed_root(*this, vip_add_root_name, key, &ClientApp::vip_add_root_key,
                                  [](ClientApp&, bool refused) { return vip_add_root(refused); });
}

void ClientApp::sync_vip_edit_root() {
    std::optional<std::pair<std::string, std::uint32_t>> key;
    if (vip.edit) key = std::pair{vip.edit->name, vip.edit->vip_id};
    app::dialogs::sync_keyed_root(*this, vip_edit_root_name, key, &ClientApp::vip_edit_root_key,
                                  [](ClientApp& app, const auto& k) { return vip_edit_root(k.first, k.second, app.vip_icons); });
}

input::TakerResult ClientApp::vip_dialog_keys(const kemu::platform::InputEvent& event) {
    using input::TakerResult;
    if (vip_add_dialog) {
        auto& d = *vip_add_dialog;
        const auto before = d.name;
        d.field.max_chars = app::vip::max_vip_name;
        if (const auto* text = std::get_if<in::Text>(&event)) {
            (void)d.field.type_char(d.name, text->c);
        } else if (const auto* key = std::get_if<in::Key>(&event)) {
            if (!key->pressed) return TakerResult::Taken;
            if (key->code == Key::Enter) return commit_vip_add(), TakerResult::Taken;
            if (key->code == Key::Escape) return cancel_vip_add(), TakerResult::Taken;
            std::optional<std::string> paste;
            if (key->code == Key::V && key->modifiers.ctrl && !key->modifiers.alt) paste = clipboard_text();
            const auto outcome = d.field.handle_key(d.name, key->code, key->modifiers, paste);
            if (outcome.kind == kemu::ui::widgets::field::cursor::KeyOutcome::Copied) copy_to_clipboard(outcome.copied);
        } else {
            return TakerResult::NotTaken;
        }
        if (vip_add_dialog && vip_add_dialog->name != before) vip_add_dialog->error.reset();
        return TakerResult::Taken;
    }
    if (vip.edit) {
        auto& d = *vip.edit;
        if (const auto* text = std::get_if<in::Text>(&event)) {
            if (printable(text->c) && kemu::ui::widgets::field::cursor::char_count(d.description) < app::vip::max_vip_description) {
                kemu::ui::widgets::field::cursor::TextField field;
                (void)field.type_char(d.description, text->c);
            }
            return TakerResult::Taken;
        }
        const auto* key = std::get_if<in::Key>(&event);
        if (key == nullptr) return TakerResult::NotTaken;
        if (!key->pressed) return TakerResult::Taken;
        switch (key->code) {
            case Key::Enter: commit_vip_edit(); break;
            case Key::Escape: vip.edit.reset(); break;
            case Key::Backspace: {
                kemu::ui::widgets::field::cursor::TextField field;
                (void)field.handle_key(d.description, Key::Backspace, {});
                break;
            }
            default: break;
        }
        return TakerResult::Taken;
    }
    return TakerResult::NotTaken;
}

bool ClientApp::apply_vip_undo_report_msg(const ui_host::DialogMsg& msg) {
    if (const auto* add = std::get_if<AddMsg>(&msg.value)) {
        if (add->kind == AddMsg::Kind::Commit) commit_vip_add();
        if (add->kind == AddMsg::Kind::Cancel) cancel_vip_add();
        return true;
    }
    if (const auto* edit = std::get_if<EditMsg>(&msg.value)) {
        switch (edit->kind) {
            case EditMsg::Kind::SetMarker:
                if (vip.edit && edit->icon <= 10) vip.edit->marker = edit->icon;
                break;
            case EditMsg::Kind::Commit: commit_vip_edit(); break;
            case EditMsg::Kind::Close: vip.edit.reset(); break;
            case EditMsg::Kind::Noop: break;
        }
        return true;
    }
    if (const auto* undo_msg = std::get_if<ui_host::DialogMsg::Undo>(&msg.value)) {
        apply_undo_msg(*undo_msg);
        return true;
    }
    if (const auto* report = std::get_if<ui_host::DialogMsg::Report>(&msg.value)) {
        apply_report_msg(*report);
        return true;
    }
    return false;
}

}  // namespace vandel

// The VIP list's part in the core's loops: its add and edit dialogs, a refused addition reopened with the
// server's reason, and the session's list forgotten on leaving the game.

namespace vandel::app {

namespace {

class VipFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    void merge_world(const kemu::game::GameState& next, MergeStage stage) override {
        if (stage != MergeStage::AfterMessages) return;
        // A refused addition reopens its window with the server's reason, within 3 s of sending it.
        for (const auto& message : next.text_messages) {
            if (message.type != 23) continue;
            auto pending = std::exchange(client.pending_vip_add, std::nullopt);
            if (!pending) continue;
            if (client.clock.now() - pending->sent > vip::refusal_window) continue;
            if (!vip::is_vip_refusal(message.text)) {
                client.pending_vip_add = std::move(pending);
                continue;
            }
            if (!client.vip_add_dialog) {
                client.vip_add_dialog = vip::VipAddDialog{};
                client.vip_add_dialog->name = pending->name;
                client.vip_add_dialog->error = message.text;
            }
        }
    }
    void sync_roots(const SyncPass&) override {
        client.sync_vip_add_root();
        client.sync_vip_edit_root();
    }
    bool modal_open(std::uint8_t) const override { return client.vip_add_dialog.has_value() || client.vip.edit.has_value(); }
    void leave_game() override {
        client.vip_add_dialog.reset();
        client.pending_vip_add.reset();
        // The online flags and last-seen times belong to the session, and so does an edit under way.
        client.vip = {};
    }
};

}  // namespace

std::unique_ptr<Feature> vip::make_vip_feature(ClientApp& app) { return std::make_unique<VipFeature>(app); }

}  // namespace vandel::app
