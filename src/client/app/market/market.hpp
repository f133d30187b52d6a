#pragma once
// The market in the application: the player's choices in the market window (`MarketUi`) with what the
// application keeps beside them, and the market's part of the messages and keys. It reads the market the
// server opened and asks the application, through an `Outlet`, to send its commands and to show a refusal;
// leaving (the command, the market dropped from the copy of the game state) is the application's. UI thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "client/net/command.hpp"
#include "client/windows/market/market.hpp"
#include "client/ui_host/market_msg.hpp"
#include "platform/keys.hpp"

namespace vandel::app::market {

// The root of the market window.
inline constexpr std::string_view root_name = "market";

// What the market asks of the application: a command sent (false when nothing went out, the player having
// been told), and a refusal shown in red on the status line.
struct Outlet {
    std::function<bool(net::NetCommand)> send;
    std::function<void(std::string_view)> refuse;
};

// What the window's layout takes from the current text size: the widths of the tables' number columns (the
// offer books' and those of the own offers and history), the height of the tables' headings and the steps of the
// offer form's rows (from its caption to the field captions, and from those to the fields). Each is the window's
// own at the smallest text size and grows where a larger text needs more; the window grows by what the taller
// rows need.
struct Measures {
    float amount = 44, total = 76, piece = 86, end = 56;
    float own_amount = 70, own_piece = 100, own_total = 110;
    float header = 16;
    float form_caption = 16, field_caption = 12;
    bool operator==(const Measures&) const = default;

    // How much taller the window stands than at the smallest text size.
    float growth() const;
};

// After a message or a key: the player stays in the market or leaves it.
enum class After : std::uint8_t { Stay, Leave };

// What a key event did in the market.
enum class KeyOutcome : std::uint8_t { NotTaken, Taken, Leave };

struct Market {
    windows::market::MarketUi ui;
    // The market was open in the last frame; its first frame starts from the default `ui`.
    bool seen = false;
    // The key the window was last built from; none while it is closed.
    std::optional<windows::market::MarketKey> window_key;
    // The measures it was built with.
    Measures window_measures;

    // Each frame of an open market: the first one resets `ui` and sets `seen`.
    void open_frame();
    // Keeps the browser's list for an open market: rebuilt from the filters in the Market Offers view,
    // emptied in the others (and without a market).
    void refresh_browse_items(const kemu::game::MarketState* market);

    // A message of the market window, for the open market.
    After apply(const ui_host::MarketMsg& msg, const kemu::game::MarketState& market, const Outlet& out);
    // The market's keys while its window is open: typing into the focused field, Backspace, Escape (leaves);
    // every other key and the wheel are kept from the world.
    KeyOutcome key(const kemu::platform::InputEvent& event);

    // The commands, each only through `out`.
    bool browse(std::uint16_t item, const Outlet& out) const;
    // Accepts the offer for the amount typed; an amount that does not read, is 0 or passes 65,535 is refused
    // with "Enter an amount.", one past the offer's own amount with its limit, and nothing is sent (it never
    // means the whole offer).
    void accept(const kemu::game::MarketOffer& offer, const Outlet& out) const;
    bool cancel(std::uint32_t time, std::uint16_t counter, const Outlet& out) const;
    // The offer form as it stands: a refusal, or the create command for the browsed item.
    void create(const kemu::game::MarketState& market, const Outlet& out) const;
};

}  // namespace vandel::app::market
