// The core's side of the per-character interface record: the live layout, saving it with the
// settings, and swapping the character's layout in and out as the character enters and leaves the world.

#include "client/app/core.hpp"

#include <map>
#include <string>
#include <utility>

#include "client/settings/settings_file.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app {

namespace {

// The window positions the toolkit remembers, in the settings' form.
std::map<std::string, settings::WindowPosition> remembered(const kemu::ui::tree::Ui& tree) {
    std::map<std::string, settings::WindowPosition> out;
    for (const auto& [key, at] : tree.remembered_positions()) out.emplace(key, settings::WindowPosition{at.first, at.second});
    return out;
}

// The toolkit is told where windows stand in the layout now on screen.
void hand_positions_to(kemu::ui::tree::Ui* tree, const settings::Settings& settings) {
    if (tree == nullptr) return;
    std::map<std::string, std::pair<float, float>> positions;
    for (const auto& [key, at] : settings.window_positions) positions.emplace(key, std::pair{at.x, at.y});
    tree->remember_positions(positions);
}

}  // namespace

settings::Interface Core::live_interface() const {
    settings::Interface live = settings::Interface::from_settings(settings, chat_height);
    live.panels = live_panels;
    // Windows stand where the toolkit remembers them (moved since the settings were last saved, too).
    if (ui.tree) live.window_positions = remembered(*ui.tree);
    return live;
}

void Core::save_interface_blob() {
    // The record layer has logged any failure, and a record that failed to read is left alone on purpose.
    (void)char_blob_save("interface", settings::encode_interface(live_interface()));
}

void Core::save_settings() {
    settings.panels = live_panels;
    // Windows reopen where the player left them, in this run and the next.
    if (ui.tree) settings.window_positions = remembered(*ui.tree);
    if (!character) {
        base_interface = live_interface();
        settings::write_settings_file(settings);
        return;
    }
    // settings.cfg keeps the client-wide layout; the character's own goes only into its record.
    save_interface_blob();
    settings::Settings client_wide = settings;
    base_interface.apply_to(client_wide);
    settings::write_settings_file(client_wide);
}

void Core::enter_character_interface() {
    const auto text = char_blob_load("interface");
    kemu::base::Decoded lines;
    const settings::Interface layout =
        text ? settings::decode_interface(*text, base_interface, &lines) : base_interface;
    // The record is rewritten below: one that did not decode whole is kept aside first. Its writer writes
    // every key, so an empty one was cut before its first line.
    if (text) char_blob_decoded("interface", *text, lines, {.empty_valid = false});
    layout.apply_to(settings);
    live_panels = settings.panels;
    chat_height = layout.chat_h;
    hand_positions_to(ui.tree.get(), settings);
    // Every character that entered the world has a record from then on.
    save_interface_blob();
}

void Core::leave_character_interface() {
    save_interface_blob();
    base_interface.apply_to(settings);
    live_panels = settings.panels;
    chat_height = base_interface.chat_h;
    hand_positions_to(ui.tree.get(), settings);
}

}  // namespace vandel::app
