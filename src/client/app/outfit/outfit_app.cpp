// The outfit dialog in the application: fed by the server's outfit window, changed by the window's messages
// (the host hands them here) and the keys, applied into one set-outfit command, and the character's presets
// kept in their record; ClientApp's names for them forward to the feature. UI thread only.

#include <spdlog/spdlog.h>

#include "base/unicode_space.hpp"
#include "client/app/core.hpp"
#include "client/app/keyed_root.hpp"
#include "client/app/outfit/outfit_entries.hpp"
#include "client/app/outfit/outfit_feature.hpp"
#include "client/ui_bridge/roots.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel::app::outfit {

namespace {

using OutfitKind = OutfitMsg::Kind;
namespace in = kemu::platform::input;
using kemu::platform::Key;
using input_model::TakerResult;

// The search and rename fields hold at most this many characters.
constexpr std::size_t field_limit = 32;

// Refuses the control codes 0 to 31 and 127 to 159, so a Backspace that also arrives as text adds
// nothing to the field; 160 and above pass.
bool typable(char32_t c) { return c >= 32 && !(c >= 127 && c <= 159); }

// Types at the end of `text` (or deletes its last character) within the field limit; true when it changed.
bool edit_field(std::string& text, const in::Key* key, const in::Text* typed) {
    // A fresh TextField serves each edit because nothing but the limit has to be set on it; the
    // text itself stays with the caller.
    kemu::ui::widgets::field::cursor::TextField field;
    field.max_chars = field_limit;
    const std::string before = text;
    if (typed && typable(typed->c)) field.type_char(text, typed->c);
    if (key && key->code == Key::Backspace) field.handle_key(text, Key::Backspace, {});
    // Comparing with the copy reports a real change, so a Backspace on an empty text gives false
    // and the caller keeps its scroll position.
    return text != before;
}

}  // namespace

// Forwards to the one OutfitFeature registered in the core, so callers on either side share the
// same preset list.
void OutfitEntries::ensure_outfit_presets() {
    entries_core().feature<OutfitFeature>().ensure_outfit_presets();
}

// The outfit dialog's part in the core's loops, and its logic.

void OutfitFeature::merge_world(const kemu::game::GameState& next, MergeStage stage) {
    // The merge runs in several stages; acting in this one alone keeps a window from being shown
    // more than once per state.
    if (stage != MergeStage::AfterMessages) return;
    // If a state brings several windows, the first opens the dialog and the later ones rebuild it,
    // so the last one's lists win.
    for (const auto& window : next.outfit_window) show(window);
}

void OutfitFeature::band_step(kemu::base::SteadyTime now) {
    // The root is brought in line with the dialog first, so that painting finds a root that
    // matches it.
    sync_outfit_root();
    if (dialog) paint_root(now);
}

void OutfitFeature::routes(MessageRoutes& routes) { routes.add(*this, &OutfitFeature::apply); }

void OutfitFeature::sync_roots(const SyncPass& pass) {
    // In a frame the band opens and paints the window; a window that must go goes in every pass, the band running
    // only on the game screen.
    if (pass.kind == SyncPass::Kind::Event || !dialog || core.screen != Screen::InGame) sync_outfit_root();
    app::set_root_inert(core, ui_bridge::roots::outfit, pass.keyboard);
}

// The position is ignored: while the dialog is open the whole world counts as covered, not just
// the part under the window.
bool OutfitFeature::covers_world(float, float) { return open(); }

bool OutfitFeature::modal_open(std::optional<ToggleId>) const { return open(); }

// Drops the dialog without sending a look. The preset list stays in memory, still tied to its
// character by m_presets_for.
void OutfitFeature::leave_game() { dialog.reset(); }

void OutfitFeature::show(const kemu::game::OutfitWindow& window) {
    // A window that arrives while the dialog is open goes through rebuild, which keeps the page,
    // the preset selection and a rename in progress; a new state would lose them.
    if (dialog) {
        dialog->rebuild(window, core.clock.now());
    } else {
        dialog = OutfitDialogState::from_window(window, core.clock.now());
    }
}

// Reached from the Accept message and from Enter. The state is moved out of the dialog first, so
// the look is read from the local copy after the dialog is already gone.
void OutfitFeature::apply_outfit() {
    // The dialog closes whatever follows.
    auto closed = std::exchange(dialog, std::nullopt);
    // Without an open dialog there is no look to send, so a late message does nothing.
    if (!closed) return;
    const auto look = closed->chosen_look();
    net::cmd::SetOutfit command{look.look_type, look.colours[0], look.colours[1], look.colours[2], look.colours[3],
                                look.addons,    look.mount,      look.extra_1,    look.extra_2,    look.extra_name};
    // The command holds its own copies of the look's values, so the look can still be logged after
    // the command is moved away.
    if (!core.send_game_command(std::move(command))) {
        spdlog::debug("outfit: not connected, the look was not sent");
        return;
    }
    spdlog::info("outfit: look sent look_type={} addons={} mount={}", look.look_type, look.addons, look.mount);
}

// Handles the kinds that close the dialog, send the look or touch the stored presets. The
// remaining kinds go to OutfitDialogState::apply, which knows neither the core nor the record.
void OutfitFeature::apply(const OutfitMsg& msg) {
    switch (msg.kind) {
        case OutfitKind::ApplyOutfit: apply_outfit(); return;
        case OutfitKind::CloseOutfit: dialog.reset(); return;
        case OutfitKind::OutfitEscape:
            // Escape works in two steps: the first one ends a running rename, the next closes the
            // dialog.
            if (dialog && dialog->rename) {
                dialog->rename.reset();
            } else {
                dialog.reset();
            }
            return;
        case OutfitKind::ShowPresets:
            // The low bit of arg picks the page: 1 opens the Presets page with a freshly copied
            // list, 0 returns to the outfits and abandons a rename.
            if (msg.arg & 1) {
                ensure_outfit_presets();
                if (!dialog) return;
                // Another window may have changed the list: a different list loses the selection and scroll.
                if (dialog->presets != preset_list) {
                    dialog->selected_preset.reset();
                    dialog->preset_scroll = 0;
                }
                dialog->presets = preset_list;
                dialog->presets_page = true;
            } else if (dialog) {
                dialog->presets_page = false;
                dialog->rename.reset();
            }
            return;
        case OutfitKind::ScrollOutfitList:
            if (!dialog) return;
            if (dialog->presets_page) {
                auto& d = *dialog;
                const std::size_t next = (msg.arg & 1) ? d.preset_scroll + 1 : (d.preset_scroll == 0 ? 0 : d.preset_scroll - 1);
                d.preset_scroll = next;
                // first_preset_row reads preset_scroll, so the step is stored first and then
                // clamped. With two presets more than preset_rows, a step from 2 to 3 comes back
                // as 2.
                d.preset_scroll = d.first_preset_row();
            } else {
                dialog->scroll_list((msg.arg & 1) != 0);
            }
            return;
        case OutfitKind::NewPreset: {
            // The stored list must be loaded before the new preset is added, or the save below
            // would write a list without the older ones.
            ensure_outfit_presets();
            if (!dialog) return;
            auto& d = *dialog;
            preset_list.push_back(d.current_as_preset("New Preset"));
            const std::size_t i = preset_list.size() - 1;
            d.selected_preset = i;
            d.rename.reset();
            // Moves the scroll just far enough to show the new row. With scroll 0 and i equal to
            // preset_rows, the scroll becomes 1 and the new preset is the last row on show.
            if (i < d.preset_scroll) {
                d.preset_scroll = i;
            } else if (i >= d.preset_scroll + outfit::preset_rows) {
                d.preset_scroll = i + 1 - outfit::preset_rows;
            }
            save_presets();
            return;
        }
        case OutfitKind::StartPresetRename:
            if (dialog && dialog->selected_preset && *dialog->selected_preset < dialog->presets.size()) {
                // The rename field starts empty, not with the old name, and needs a selection that
                // still lies inside the list.
                dialog->rename = std::string();
            }
            return;
        case OutfitKind::OverwritePreset: {
            ensure_outfit_presets();
            if (!dialog) return;
            const auto& d = *dialog;
            if (d.selected_preset && *d.selected_preset < preset_list.size()) {
                auto& preset = preset_list[*d.selected_preset];
                // The name is moved into the new preset before the assignment replaces the old
                // one, so look, colours and addons change while the name survives.
                preset = d.current_as_preset(std::move(preset.name));
            }
            save_presets();
            return;
        }
        case OutfitKind::DeletePreset: {
            ensure_outfit_presets();
            if (!dialog) return;
            auto& d = *dialog;
            if (d.selected_preset && *d.selected_preset < preset_list.size()) {
                preset_list.erase(preset_list.begin() + static_cast<std::ptrdiff_t>(*d.selected_preset));
                // After the erase the same index would name the following preset, so the selection
                // goes, and with it a rename that was meant for the deleted one.
                d.selected_preset.reset();
                d.rename.reset();
            }
            save_presets();
            return;
        }
        case OutfitKind::CommitPresetRename: outfit_preset_rename_commit(); return;
        case OutfitKind::WearPreset:
            if (dialog && msg.index < dialog->presets.size()) {
                auto& d = *dialog;
                // Wearing changes the dialog's choices and sends nothing; the server hears of it
                // when the look is accepted.
                d.wear_preset(d.presets[msg.index]);
                d.selected_preset = static_cast<std::size_t>(msg.index);
                d.rename.reset();
            }
            return;
        default:
            // What Accept would send, each time a click in the window changes it.
            if (!dialog) return;
            // The operands must stay in this order: the old look is taken, apply changes the
            // state, then the looks are compared. Turning the preview logs nothing, nor does
            // toggling an addon bit that the chosen outfit lacks.
            if (const auto before = dialog->chosen_look();
                dialog->apply(msg) && dialog->chosen_look() != before) {
                const auto look = dialog->chosen_look();
                spdlog::info("outfit: choice changed look_type={} colours={},{},{},{} addons={}", look.look_type,
                             look.colours[0], look.colours[1], look.colours[2], look.colours[3], look.addons);
            }
            return;
    }
}

// Loads the list once per character and returns at once on later calls, so each preset action can
// call it first. With no character it leaves the list as it is.
void OutfitFeature::ensure_outfit_presets() {
    if (!core.character || m_presets_for == core.character) return;
    const auto text = core.char_blob_load("outfit_presets");
    kemu::base::Decoded lines;
    // A character without a record gets an empty list, which also clears out the presets of the
    // character before.
    preset_list = text ? outfit::parse_outfit_presets(*text, &lines) : std::vector<OutfitPreset>{};
    if (text) core.char_blob_decoded("outfit_presets", *text, lines);
    // Set even when there was no record, so the next call does not load again and discard presets
    // added since.
    m_presets_for = core.character;
}

// Call it after each change to preset_list: it refreshes the dialog's own copy, which the window's
// rows come from, and then writes the record.
void OutfitFeature::save_presets() {
    if (dialog) dialog->presets = preset_list;
    // A failed save is only logged; the change stays in memory and goes out with the next save.
    if (const auto saved = core.char_blob_save("outfit_presets", outfit::outfit_presets_blob(preset_list)); !saved) {
        spdlog::error("outfit presets: saving failed e={}", saved.error().message());
    }
}

void OutfitFeature::outfit_preset_rename_commit() {
    ensure_outfit_presets();
    if (!dialog) return;
    auto& d = *dialog;
    // Taking the text out ends the rename even if the selection no longer fits the list, in which
    // case the name is dropped.
    const auto text = std::exchange(d.rename, std::nullopt);
    if (text && d.selected_preset && *d.selected_preset < preset_list.size()) {
        preset_list[*d.selected_preset].name = std::string(kemu::base::trim_unicode(*text));
    }
    save_presets();
}

TakerResult OutfitFeature::keys(const kemu::platform::InputEvent& event) {
    // The wheel is taken here so that it does not reach the takers after this one while the dialog
    // is open.
    if (open() && std::holds_alternative<in::MouseWheel>(event)) return TakerResult::Taken;
    if (!dialog) return TakerResult::NotTaken;
    const auto* key = std::get_if<in::Key>(&event);
    const auto* typed = std::get_if<in::Text>(&event);
    // Events other than keys and text, such as mouse buttons, are passed on.
    if (!key && !typed) return TakerResult::NotTaken;
    // Key releases are swallowed without effect, so that one press acts once.
    if (key && !key->pressed) return TakerResult::Taken;
    auto& d = *dialog;
    // A running rename gets the keys first: Enter and Escape then end the rename and not the
    // dialog.
    if (d.rename) {
        if (key && key->code == Key::Enter) return outfit_preset_rename_commit(), TakerResult::Taken;
        if (key && key->code == Key::Escape) return d.rename.reset(), TakerResult::Taken;
        edit_field(*d.rename, key, typed);
        return TakerResult::Taken;
    }
    if (key && key->code == Key::Enter) return apply_outfit(), TakerResult::Taken;
    if (key && key->code == Key::Escape) return dialog.reset(), TakerResult::Taken;
    // The search field of the Outfits page; the Presets page swallows typing.
    if (!d.presets_page && edit_field(d.search, key, typed)) d.outfit_scroll = 0;
    // Keys that did nothing here are still taken, so typing in the dialog does not reach the game.
    return TakerResult::Taken;
}

}  // namespace vandel::app::outfit
