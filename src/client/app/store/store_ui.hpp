#pragma once
// The store window: its root "store" (tabs, coin and account lines, the product list, the detail panel,
// the status line and the site's buttons) and the purchase confirmation "store_confirm" that follows it, both
// built from their keys; the texts and measures they are made of. UI thread.

#include <cstdint>
#include <optional>
#include <string>

#include "client/app/store/store.hpp"
#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"

namespace kemu::ui::text {
class TextMetrics;
}
namespace vandel::app {
class Core;
}

namespace vandel::app::store {

inline constexpr std::string_view root_name = "store";
inline constexpr std::string_view confirm_name = "store_confirm";

// The coin line's value: the balance, "…" while it is not known, empty while nobody is logged in.
std::string coin_value_text(const StoreWindow& store);
// The status line: the store's status, else why the offer list failed, else nothing.
std::string status_text(const StoreWindow& store);

// "{n} coins", or "from {n} coins" when `from`, with n in decimal digits.
kemu::ui::strings::Text coins(std::uint32_t n, bool from);

// The account line at `now` (seconds since the epoch) for a VIP end time: the VIP label (`vip`) shows the
// days left while there are any, the other label "Free Account" once the time is over; at most one of the
// two shows text. Saturating: no end time near the 64-bit limits overflows.
kemu::ui::strings::Text account_text(std::optional<std::int64_t> vip_until, std::int64_t now, bool vip);
// The account line of the store window now, by the application's wall clock.
kemu::ui::strings::Text account_line(const Core& core, bool vip);

// The confirmation dialog of an entry at a balance: its state, its lines and its size.
struct ConfirmLayout {
    enum class State : std::uint8_t { NotOnSale, ShortOfCoins, Ready } state = State::Ready;
    std::size_t rows = 1;   // price, then balance and "after purchase" where they show
    std::size_t notes = 0;  // warning lines under the rows
    float notes_top = 0;    // y1
    float height = 120;
};
ConfirmLayout confirm_layout(const StoreOffer& offer, std::optional<std::uint32_t> coins);
// Where the dialog of that size stands: centred on the store window's rectangle.
std::pair<float, float> confirm_origin(const kemu::graphics::Rect& store, float width, float height);
// The dialog's width: 300 px, or what its question and notes need at the current text size.
float confirm_width_for(const StoreOffer& offer, std::optional<std::uint32_t> coins,
                        const kemu::ui::text::TextMetrics& metrics);

// The list of the window key: the tab's products, else loading or empty.
StoreKey store_key(const StoreWindow& store);
// The product list's width for its rows at the current text size: each row's picture, name and price whole.
float list_width_for(const StoreKey& key, const kemu::ui::text::TextMetrics& metrics);
// The panel for the selected product and entry, texts wrapped with `metrics`.
StorePanel store_panel_for(const StoreWindow& store, const StoreGroup& group, std::size_t shown_index,
                           const StoreOffer& selected, const kemu::ui::text::TextMetrics& metrics);

kemu::ui::tree::RootSpec store_root(const StoreKey& key);
kemu::ui::tree::Element store_panel(const StorePanel& panel);
kemu::ui::tree::RootSpec confirm_root(const StoreConfirmKey& key);

}  // namespace vandel::app::store
