// The client object's side of the per-character interface record: the live layout, saving it with the
// settings, and swapping the character's layout in and out as the character enters and leaves the world.

#include "client/app/client_app.hpp"
#include "client/settings/settings_file.hpp"
#include "ui/tree.hpp"

namespace vandel {

settings::Interface ClientApp::live_interface() const {
    // Window positions come from the settings until the UI toolkit's tree keeps them.
    settings::Interface live = settings::Interface::from_settings(settings, chat_height);
    live.panels = live_panels;
    return live;
}

void ClientApp::save_interface_blob() {
    // The record layer has logged any failure, and a record that failed to read is left alone on purpose.
    (void)char_blob_save("interface", settings::encode_interface(live_interface()));
}

void ClientApp::save_settings() {
    settings.panels = live_panels;
    // Windows reopen where the player left them, in this run and the next.
    if (ui.state == ui_host::UiSlot::State::Ready) {
        settings.window_positions.clear();
        for (const auto& [key, at] : ui.tree->remembered_positions()) {
            settings.window_positions.emplace(key, settings::WindowPosition{at.first, at.second});
        }
    }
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

void ClientApp::enter_character_interface() {
    const auto text = char_blob_load("interface");
    const settings::Interface layout = text ? settings::decode_interface(*text, base_interface) : base_interface;
    layout.apply_to(settings);
    live_panels = settings.panels;
    chat_height = layout.chat_h;
    // Every character that entered the world has a record from then on.
    save_interface_blob();
}

void ClientApp::leave_character_interface() {
    save_interface_blob();
    base_interface.apply_to(settings);
    live_panels = settings.panels;
    chat_height = base_interface.chat_h;
}

}  // namespace vandel
