// The outfit dialog in the application: fed by the server's outfit window, changed by the window's messages
// and the keys, applied into one set-outfit command, and the character's presets kept in their record.
// UI thread only.

#include "client/app/client_app.hpp"

#include <spdlog/spdlog.h>

#include "base/unicode_space.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel {

namespace {

using ui_host::OutfitMsg;
using OutfitKind = OutfitMsg::Kind;
namespace in = kemu::platform::input;
using kemu::platform::Key;
using input::TakerResult;

// The search and rename fields hold at most this many characters.
constexpr std::size_t field_limit = 32;

bool typable(char32_t c) { return c >= 32 && !(c >= 127 && c <= 159); }

// Types at the end of `text` (or deletes its last character) within the field limit; true when it changed.
bool edit_field(std::string& text, const in::Key* key, const in::Text* typed) {
    kemu::ui::widgets::field::cursor::TextField field;
    field.max_chars = field_limit;
    const std::string before = text;
    if (typed && typable(typed->c)) field.type_char(text, typed->c);
    if (key && key->code == Key::Backspace) field.handle_key(text, Key::Backspace, {});
    return text != before;
}

}  // namespace

void ClientApp::show_outfit_window(const kemu::game::OutfitWindow& window) {
    if (outfit_dialog) {
        outfit_dialog->rebuild(window, clock.now());
    } else {
        outfit_dialog = windows::outfit::OutfitDialogState::from_window(window, clock.now());
    }
}

void ClientApp::apply_outfit() {
    // The dialog closes whatever follows.
    auto dialog = std::exchange(outfit_dialog, std::nullopt);
    if (!dialog) return;
    const auto look = dialog->chosen_look();
    net::cmd::SetOutfit command{look.look_type, look.colours[0], look.colours[1], look.colours[2], look.colours[3],
                                look.addons,    look.mount,      look.extra_1,    look.extra_2,    look.extra_name};
    if (!send_game_command(std::move(command))) {
        spdlog::debug("outfit: not connected, the look was not sent");
        return;
    }
    spdlog::info("outfit: look sent look_type={} addons={} mount={}", look.look_type, look.addons, look.mount);
}

void ClientApp::apply_outfit_msg(const OutfitMsg& msg) {
    switch (msg.kind) {
        case OutfitKind::ApplyOutfit: apply_outfit(); return;
        case OutfitKind::CloseOutfit: outfit_dialog.reset(); return;
        case OutfitKind::OutfitEscape:
            if (outfit_dialog && outfit_dialog->rename) {
                outfit_dialog->rename.reset();
            } else {
                outfit_dialog.reset();
            }
            return;
        case OutfitKind::ShowPresets:
            if (msg.arg & 1) {
                ensure_outfit_presets();
                if (!outfit_dialog) return;
                // Another window may have changed the list: a different list loses the selection and scroll.
                if (outfit_dialog->presets != outfit_preset_list) {
                    outfit_dialog->selected_preset.reset();
                    outfit_dialog->preset_scroll = 0;
                }
                outfit_dialog->presets = outfit_preset_list;
                outfit_dialog->presets_page = true;
            } else if (outfit_dialog) {
                outfit_dialog->presets_page = false;
                outfit_dialog->rename.reset();
            }
            return;
        case OutfitKind::ScrollOutfitList:
            if (!outfit_dialog) return;
            if (outfit_dialog->presets_page) {
                auto& d = *outfit_dialog;
                const std::size_t next = (msg.arg & 1) ? d.preset_scroll + 1 : (d.preset_scroll == 0 ? 0 : d.preset_scroll - 1);
                d.preset_scroll = next;
                d.preset_scroll = d.first_preset_row();
            } else {
                outfit_dialog->scroll_list((msg.arg & 1) != 0);
            }
            return;
        case OutfitKind::NewPreset: {
            ensure_outfit_presets();
            if (!outfit_dialog) return;
            auto& d = *outfit_dialog;
            outfit_preset_list.push_back(d.current_as_preset("New Preset"));
            const std::size_t i = outfit_preset_list.size() - 1;
            d.selected_preset = i;
            d.rename.reset();
            if (i < d.preset_scroll) {
                d.preset_scroll = i;
            } else if (i >= d.preset_scroll + windows::outfit::preset_rows) {
                d.preset_scroll = i + 1 - windows::outfit::preset_rows;
            }
            save_outfit_presets();
            return;
        }
        case OutfitKind::StartPresetRename:
            if (outfit_dialog && outfit_dialog->selected_preset && *outfit_dialog->selected_preset < outfit_dialog->presets.size()) {
                outfit_dialog->rename = std::string();
            }
            return;
        case OutfitKind::OverwritePreset: {
            ensure_outfit_presets();
            if (!outfit_dialog) return;
            const auto& d = *outfit_dialog;
            if (d.selected_preset && *d.selected_preset < outfit_preset_list.size()) {
                auto& preset = outfit_preset_list[*d.selected_preset];
                preset = d.current_as_preset(std::move(preset.name));
            }
            save_outfit_presets();
            return;
        }
        case OutfitKind::DeletePreset: {
            ensure_outfit_presets();
            if (!outfit_dialog) return;
            auto& d = *outfit_dialog;
            if (d.selected_preset && *d.selected_preset < outfit_preset_list.size()) {
                outfit_preset_list.erase(outfit_preset_list.begin() + static_cast<std::ptrdiff_t>(*d.selected_preset));
                d.selected_preset.reset();
                d.rename.reset();
            }
            save_outfit_presets();
            return;
        }
        case OutfitKind::CommitPresetRename: outfit_preset_rename_commit(); return;
        case OutfitKind::WearPreset:
            if (outfit_dialog && msg.index < outfit_dialog->presets.size()) {
                auto& d = *outfit_dialog;
                d.wear_preset(d.presets[msg.index]);
                d.selected_preset = static_cast<std::size_t>(msg.index);
                d.rename.reset();
            }
            return;
        default:
            // What Accept would send, each time a click in the window changes it.
            if (!outfit_dialog) return;
            if (const auto before = outfit_dialog->chosen_look();
                outfit_dialog->apply(msg) && outfit_dialog->chosen_look() != before) {
                const auto look = outfit_dialog->chosen_look();
                spdlog::info("outfit: choice changed look_type={} colours={},{},{},{} addons={}", look.look_type,
                             look.colours[0], look.colours[1], look.colours[2], look.colours[3], look.addons);
            }
            return;
    }
}

void ClientApp::ensure_outfit_presets() {
    if (!character || outfit_presets_for == character) return;
    const auto text = char_blob_load("outfit_presets");
    outfit_preset_list = text ? windows::outfit::parse_outfit_presets(*text) : std::vector<windows::outfit::OutfitPreset>{};
    outfit_presets_for = character;
}

void ClientApp::save_outfit_presets() {
    if (outfit_dialog) outfit_dialog->presets = outfit_preset_list;
    if (const auto saved = char_blob_save("outfit_presets", windows::outfit::outfit_presets_blob(outfit_preset_list)); !saved) {
        spdlog::error("outfit presets: saving failed e={}", saved.error().message());
    }
}

void ClientApp::outfit_preset_rename_commit() {
    ensure_outfit_presets();
    if (!outfit_dialog) return;
    auto& d = *outfit_dialog;
    const auto text = std::exchange(d.rename, std::nullopt);
    if (text && d.selected_preset && *d.selected_preset < outfit_preset_list.size()) {
        outfit_preset_list[*d.selected_preset].name = std::string(kemu::base::trim_unicode(*text));
    }
    save_outfit_presets();
}

TakerResult ClientApp::outfit_keys(const kemu::platform::InputEvent& event) {
    if (!outfit_dialog) return TakerResult::NotTaken;
    const auto* key = std::get_if<in::Key>(&event);
    const auto* typed = std::get_if<in::Text>(&event);
    if (!key && !typed) return TakerResult::NotTaken;
    if (key && !key->pressed) return TakerResult::Taken;
    auto& d = *outfit_dialog;
    if (d.rename) {
        if (key && key->code == Key::Enter) return outfit_preset_rename_commit(), TakerResult::Taken;
        if (key && key->code == Key::Escape) return d.rename.reset(), TakerResult::Taken;
        edit_field(*d.rename, key, typed);
        return TakerResult::Taken;
    }
    if (key && key->code == Key::Enter) return apply_outfit(), TakerResult::Taken;
    if (key && key->code == Key::Escape) return outfit_dialog.reset(), TakerResult::Taken;
    // The search field of the Outfits page; the Presets page swallows typing.
    if (!d.presets_page && edit_field(d.search, key, typed)) d.outfit_scroll = 0;
    return TakerResult::Taken;
}

}  // namespace vandel
