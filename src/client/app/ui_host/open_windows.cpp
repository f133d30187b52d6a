// What the input routes, the map views and the band's tooltips ask about the windows on screen: whether a
// modal window or dialog is open, and whether any other window, dialog or menu is.

#include "client/app/client_app.hpp"
#include "game/game_state.hpp"
#include "ui/tree.hpp"

namespace vandel {

namespace {
constexpr std::string_view loot_help_root = "loot_help";
}  // namespace

bool ClientApp::modal_open() const { return modal_open_except(255); }

bool ClientApp::any_window_open() const {
    const bool loot_help = ui.state == ui_host::UiSlot::State::Ready && ui.tree->is_open(loot_help_root);
    const bool trading = game && (game->trade->own_trade || game->trade->counter_trade);
    const bool market = game && game->trade->market;
    return context_menu.has_value() || more_menu_open || loot_help || hotkey_page.add_capture.has_value() ||
           shop_present() || trading || market || store_window.open;
}

}  // namespace vandel
