#pragma once
// The merchant shop's client side: what the "NPC Trade" window and the shop's keys act on beside the game
// state's shop and goods, the shop's rules applied to the UI copy of the game state, the paced "Sell All",
// and the commands each operation asks to send (the application sends them while it has the network
// handle). The shop feature (shop_feature.hpp) holds it; the rows listed this frame are the face's rows. UI
// thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "client/app/shop/shop_msg.hpp"
#include "client/app/shop/shop_rules.hpp"
#include "client/app/shop/shop_window.hpp"
#include "client/input_model/focused_field.hpp"
#include "client/net/command.hpp"
#include "platform/keys.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace kemu::game {
struct GameState;
}
namespace kemu::dat {
struct Things;
}

namespace vandel::app::shop {

// What the shop reads of the application on each call.
struct World {
    const kemu::game::GameState* game = nullptr;  // the UI copy; none outside the game world
    const kemu::dat::Things* things = nullptr;     // none before the type files loaded
};

// Sends one command; false when nothing went out (the player has been told). An operation changes the shop's
// client state only once its command went out: offline nothing changes.
using Send = std::function<bool(net::NetCommand)>;

// A sell-all portion goes out at most this often.
inline constexpr std::chrono::milliseconds sell_pacing{1100};

// What a shop message did besides its commands: a refusal to show in the status line, a close to carry out.
struct Applied {
    std::optional<std::string> status;
    bool close = false;
};

struct ShopUi {
    ShopMode mode = ShopMode::Buy;
    std::optional<std::pair<std::uint16_t, std::uint8_t>> selected;  // (item id, sub-type)
    std::uint8_t amount = 1;
    // The amount field's selection; no caret shows in it, so without a selection digits go at its end.
    input_model::FieldCaret amount_caret;
    bool with_backpack = false;
    bool show_all = false;  // kept from one shop to the next
    std::string search;
    kemu::ui::widgets::field::cursor::TextField search_field = shop::search_field();
    bool search_focused = false;
    float scroll = 0;
    std::deque<SellEntry> sell_queue;
    std::optional<kemu::base::SteadyTime> sell_due;
    bool was_open = false;  // a shop was there at the last synchronisation
    // What the open window was built from; none while no window is open.
    std::optional<ShopKey> memo;
    // What the window reads this frame, the listed rows among it.
    ShopFace face;
    // The goods last logged: each change of money or goods is logged once.
    std::optional<kemu::game::ShopGoods> goods_seen;

    // ---- The rules on the UI copy
    static bool present(World w);
    // The selected item (listed or not), else none.
    const kemu::game::ShopItem* selected_item(World w) const;
    // The selected item when it is among the listed rows.
    const kemu::game::ShopItem* listed_row(World w) const;
    std::vector<const kemu::game::ShopItem*> listed_rows(World w) const;
    // The listed rows as the window shows them.
    std::vector<ShopRow> list_rows(World w) const;
    // The most of the selected item one trade may carry now, 0 to 100.
    std::uint8_t max_amount(World w) const;
    // Whether Max offers that amount: always when buying, when selling only for an exact owned count.
    bool max_offerable(World w) const;
    // The amount as it is used: 0 counts as 1, never past max(1, max_amount).
    std::uint8_t used_amount(World w) const;
    // The amount the field shows: as it is used, bounded by 1 while no listed row is selected.
    std::uint8_t shown_amount(World w) const;
    std::optional<ShopTotal> total(World w) const;
    std::optional<kemu::ui::strings::Text> backpack_line(World w) const;
    // Why the selected item cannot be traded ("Select an item first." without one), or none.
    std::optional<std::string> refusal(World w) const;

    // ---- Edits
    void bump_amount(World w, std::int16_t delta);
    // The digits the amount field holds after an edit: their value, at most 255, by the amount rule.
    void set_amount_text(World w, std::string_view digits);
    void toggle_backpack(World w);
    // Unless the selected item is listed, nothing stays selected and the amount is 1.
    void drop_hidden_selection(World w);
    // The search takes the keyboard, its caret at the end of its text with nothing selected.
    void focus_search();
    // Whether the amount takes what is typed: a listed row is selected and at least one of it can be traded.
    bool amount_takes_text(World w) const;
    // Tab (Shift+Tab with `back`): the keyboard goes from the search to the amount or back, the text of the field
    // it comes to selected; while the amount takes no text, the search keeps the keyboard.
    void tab(World w, bool back);
    // A typed character or an editing key for the search; a changed text scrolls to the top and drops a
    // hidden selection.
    void type_search(World w, char32_t c);
    kemu::ui::widgets::field::cursor::KeyOutcome search_key(World w, kemu::platform::Key key,
                                                            kemu::platform::Modifiers modifiers,
                                                            std::optional<std::string> paste);

    // ---- Commands, each through `send`
    // Buys or sells the selected item (listed or not) by the amount; nothing when none can be traded. Once it
    // went out, any paced sell-all still queued is cancelled.
    void send_trade(World w, const Send& send);
    // Everything the merchant buys that the player owns: all at once, or paced (the first portion now, the
    // rest queued once it went out).
    void sell_all(World w, bool paced, kemu::base::SteadyTime now, const Send& send);
    // The next paced portion once its time has come; a portion that cannot go ends the queue.
    void poll_sell_all(World w, kemu::base::SteadyTime now, const Send& send);
    // The close command; once it went out the client state starts over and true is returned (the caller then
    // forgets the shop in the game state).
    bool close(const Send& send);

    // ---- Each synchronisation: a shop just opened starts afresh, the paced portions go out, and the face
    // follows the state. Returns the window's key, none when no window is wanted.
    std::optional<ShopKey> sync(World w, bool in_game, kemu::base::SteadyTime now, const Send& send);
    // One message of the window.
    Applied apply(World w, const ShopMsg& msg, kemu::base::SteadyTime now, const Send& send);

private:
    void clear_queue();
    void clear_search();
    ShopFace make_face(World w, std::vector<ShopRow> rows) const;
};

}  // namespace vandel::app::shop
