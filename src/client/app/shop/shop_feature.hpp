#pragma once
// The merchant's shop as a feature of the application: its client state (`ShopUi`) beside the game state's
// shop and goods, the window "shop" kept in step, its messages and the commands they send (while connected;
// offline the player is told and the shop stays as it was). The core reaches it through the feature host;
// ClientApp's shop entries forward here; its keys (shop_keys.cpp) are two of the keys of open windows. UI
// thread only.

#include "base/clock.hpp"
#include "client/app/feature.hpp"
#include "client/app/shop/shop.hpp"

namespace vandel::app::shop {

class ShopFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The window's messages (app/shop/shop_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    void sync_roots(const SyncPass& pass) override;
    // Its window stands over the map: no world tooltip shows through it.
    bool covers_world(float x, float y) override;
    // While a shop is there its window keeps the pointer from the docked panels beneath it.
    bool covers_docked_panels(float x, float y) const override;
    // A shop is there, whether or not its window is on screen yet.
    bool window_open() const override;
    // The amount field has the keyboard while the window is up, its search field does not, the chat line is
    // closed and no window whose keys come before the shop's is open.
    std::optional<input_model::FocusedField> focused_field() override;
    // The server's shop on its Buy and Sell tabs (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;
    // The amount field as every focused field is edited: digits, and the amount rule on what they make.
    input_model::FocusedField amount_field();

    // What the shop reads of the application now.
    World world() const;
    // The server opened a shop and it is in the copy of the game state.
    bool present() const;
    // Its window is on screen: the shop's keys act only then.
    bool on_screen() const;
    // The window follows the shop each frame and before every input event (`inert`: it lets keys pass).
    void sync_shop_root(bool inert);
    void apply(const ShopMsg& msg);
    // Sends the close, forgets the shop and the goods at once and starts the client state over.
    void shop_close();
    void shop_send_trade();

    // ---- Its keys among the keys of open windows (shop_keys.cpp)
    // The search field while it has the focus and no modal dialog is open: typing and its editing keys, Enter
    // or Escape let go of it, Tab hands the keyboard to the amount; every key and typed character is taken,
    // pointer events go on.
    input_model::TakerResult search_keys(const kemu::platform::InputEvent& event);
    // The amount: digits type it (at most 255, then bounded by what can be traded) and its field's editing keys
    // act on it (Ctrl+A selects it, Backspace drops the last digit or what is selected), Up and Down step it,
    // Tab hands the keyboard to the search, Escape closes the shop and Ctrl+Enter trades. Enter without Ctrl goes
    // on; every other key event is kept from the world, other typed text and pointer events go on.
    input_model::TakerResult amount_keys(const kemu::platform::InputEvent& event);

    ShopUi state;
};

}  // namespace vandel::app::shop
