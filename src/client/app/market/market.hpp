#pragma once
// The market in the application: the player's choices in the market window (`MarketUi`) with what the
// application keeps beside them, and the market's part of the messages and keys. It reads the market the
// server opened and asks the application, through an `Outlet`, to send its commands and to show a refusal;
// leaving (the command, the market dropped from the copy of the game state) is the application's. UI thread.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.hpp"
#include "client/app/market/market_model.hpp"
#include "client/app/market/market_msg.hpp"
#include "client/input_model/focused_field.hpp"
#include "client/net/command.hpp"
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

// The market's actions that spend the player's goods: Buy Now, Sell Now and Create Offer.
enum class Spend : std::uint8_t { Buy, Sell, Create };
inline constexpr std::size_t spend_count = 3;

// How long a spending request waits for the market's answer before its button takes clicks again.
inline constexpr std::chrono::seconds answer_timeout{5};

// Where a spending action stands for a click made at a given time: free to send; waiting for the market's
// answer to the request it sent; or answered, with the click still inside the double-click time of the click that
// sent, so the click is the tail of a double or triple click.
enum class Hold : std::uint8_t { Free, Waiting, Answered };

// The spending requests on their way. Each action sends one request and takes no other click until the market
// answered (any market message, or a failure text) and the double-click time since its click has passed, so that
// neither a slow answer nor a quick one lets a double click spend twice; or until the request timed out. Clicks
// are timed by when they were made, so a slow frame between a double click's two clicks does not split them.
struct Requests {
    struct Sent {
        kemu::base::SteadyTime at;  // when the click that sent it was made
        bool answered = false;
    };
    std::array<std::optional<Sent>, spend_count> sent;

    Hold hold(Spend s, kemu::base::SteadyTime at) const;
    // Whether it waits for the market's answer to a click made at `at`.
    bool waiting(Spend s, kemu::base::SteadyTime at) const { return hold(s, at) == Hold::Waiting; }
    void start(Spend s, kemu::base::SteadyTime at) { sent[static_cast<std::size_t>(s)] = Sent{at}; }
    // The market answered: what waited has its answer. True when a request was waiting for it.
    bool answered();
    // Forgets the requests that wait no more at `now`; true when one of them timed out without an answer.
    bool expire(kemu::base::SteadyTime now);
};

// After a message or a key: the player stays in the market or leaves it.
enum class After : std::uint8_t { Stay, Leave };

// What a key event did in the market.
enum class KeyOutcome : std::uint8_t { NotTaken, Taken, Leave };

struct Market {
    MarketUi ui;
    // The market was open in the last frame; its first frame starts from the default `ui`.
    bool seen = false;
    // The key the window was last built from; none while it is closed.
    std::optional<MarketKey> window_key;
    // The measures it was built with.
    Measures window_measures;
    Requests requests;
    // The caret and selection of the focused field.
    input_model::FieldCaret field_caret;

    // Each frame of an open market: the first one resets `ui` and sets `seen`.
    void open_frame();
    // Keeps the browser's list for an open market: rebuilt from the filters in the Market Offers view,
    // emptied in the others (and without a market).
    void refresh_browse_items(const kemu::game::MarketState* market);

    // A message of the market window, for the open market, from a click made at `now`. A button that cannot act
    // says why.
    After apply(const MarketMsg& msg, const kemu::game::MarketState& market, const Outlet& out,
                kemu::base::SteadyTime now);
    // The market's keys while its window is open: typing into the focused field, Backspace, Tab and Shift+Tab
    // (the next field of the page and the one before), Escape (leaves); every other key and the wheel are kept
    // from the world.
    KeyOutcome key(const kemu::platform::InputEvent& event);
    // The field that has the keyboard, as every focused field is edited: an offer field takes up to 12 digits,
    // the search up to 40 characters from the space up (the C1 controls and DEL not), and a changed search
    // shows the browser's list from its top. None while no field has it.
    std::optional<input_model::FocusedField> focused_field();

    // The commands, each only through `out`.
    bool browse(std::uint16_t item, const Outlet& out) const;
    // Accepts the offer for the amount typed; an amount that does not read, is 0 or passes 65,535 is refused
    // with "Enter an amount.", one past the offer's own amount with its limit, and nothing is sent (it never
    // means the whole offer). True when the command went out.
    bool accept(const kemu::game::MarketOffer& offer, const Outlet& out) const;
    bool cancel(std::uint32_t time, std::uint16_t counter, const Outlet& out) const;
    // The offer form as it stands: a refusal, or the create command for the browsed item; true when it went out.
    bool create(const kemu::game::MarketState& market, const Outlet& out) const;

    // Why Create Offer looks disabled, or none: its last offer waits for the answer, no item is browsed, or the
    // form holds a number no offer may have (its refusal). An empty field does not disable it, nor does an
    // answered offer whose double-click time still runs (a click then is swallowed).
    std::optional<std::string> create_blocked(const kemu::game::MarketState* market, kemu::base::SteadyTime now) const;

private:
    // A spending action's message: refused while its last request waits for the answer, swallowed without a
    // word as the tail of the double click that sent it once the answer came, else `act` (true when it sent).
    void spend(Spend s, kemu::base::SteadyTime now, const Outlet& out, const std::function<bool()>& act);
};

}  // namespace vandel::app::market
