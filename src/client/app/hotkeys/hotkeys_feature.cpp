// The hotkeys' part in the core's loops: the action bars' and the hotkeys page's key captures take keys before
// any window, the assign window and a cell's key capture are modal, and leaving the game drops every capture.

#include "client/app/hotkeys/hotkeys_feature.hpp"

#include "client/app/client_app.hpp"

namespace vandel::app {

namespace {

class HotkeysFeature final : public Feature {
public:
    explicit HotkeysFeature(ClientApp& client) : client(client) {}

    ::vandel::input::TakerResult take_keys(const kemu::platform::InputEvent& event) override {
        if (const auto r = client.action_key_capture_input(event); r != ::vandel::input::TakerResult::NotTaken) return r;
        return client.hotkey_add_capture_keys(event);
    }
    bool covers_world(float, float) override {
        return client.hotkey_windows.assign_open || client.hotkey_windows.cell_key_capture ||
               client.hotkey_page.add_capture;
    }
    bool modal_open(std::uint8_t) const override {
        return client.hotkey_windows.assign_open || client.hotkey_windows.cell_key_capture.has_value();
    }
    bool window_open() const override { return client.hotkey_page.add_capture.has_value(); }
    void leave_game() override {
        // The hotkey windows and the page's captures go; the page itself stays as it was.
        client.hotkey_windows = {};
        client.hotkey_page.rebinding.reset();
        client.hotkey_page.usage_capture = 255;
        client.hotkey_page.defaults_confirm = false;
        client.drop_hotkey_capture();
    }

private:
    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_hotkeys_feature(ClientApp& app) { return std::make_unique<HotkeysFeature>(app); }

}  // namespace vandel::app
