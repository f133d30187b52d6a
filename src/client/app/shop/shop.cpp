/*
 * Keeps what the player has chosen in the merchant's window (tab, row, amount, backpack, search,
 * scroll) and works out the rest from the game state passed into each call. sync runs once a
 * frame: it sets a newly opened shop to its starting choices, sends the next waiting sale, then
 * builds the face the window draws. apply turns the window's messages into changed choices or into
 * commands for the send callback, whose false result means the command did not go out. The row
 * limits used for scrolling come from the face of the last sync, so sync has to run before scroll
 * messages make sense.
 */
#include "client/app/shop/shop.hpp"

#include <algorithm>
#include <vector>

#include <spdlog/spdlog.h>

#include "client/input_model/tab_focus.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"

namespace vandel::app::shop {

using kemu::game::ShopItem;
using shop::ShopMode;
using Kind = ShopMsg::Kind;

namespace {

// Without the things table each flag reads as unset, so an item counts as neither stackable nor
// fluid.
bool has_flag(World w, std::uint16_t id, unsigned flag) {
    return w.things && kemu::game::item_has_flag(*w.things, id, flag);
}
bool stackable(World w, std::uint16_t id) { return has_flag(w, id, kemu::dat::flag::stackable); }
bool fluid(World w, std::uint16_t id) {
    return has_flag(w, id, kemu::dat::flag::fluid_container) || has_flag(w, id, kemu::dat::flag::splash);
}

// Dereferences the game and the shop unchecked, as goods_of does for the game: callers establish
// present(w) first, directly or through a non-null selected_item.
const kemu::game::ShopState& shop_of(World w) { return *w.game->trade->shop; }
const std::optional<kemu::game::ShopGoods>& goods_of(World w) { return w.game->trade->shop_goods; }

// The free capacity in hundredths of an ounce, once the stats arrived.
std::optional<std::uint64_t> capacity_of(World w) {
    if (!w.game->stats) return std::nullopt;
    // Widened before multiplying, so the product is formed in 64 bits and cannot wrap at a
    // narrower field's limit.
    return std::uint64_t{w.game->stats->capacity} * 100;
}

net::NetCommand sell_command(const shop::SellEntry& e) {
    return net::cmd::SellItem{e.id(), e.sub_type(), e.amount(), 1};
}

}  // namespace

bool ShopUi::present(World w) { return w.game && w.game->trade->shop; }

// The selection is stored as an item id and sub type and looked up afresh on each call, so no
// pointer into the shop's rows is kept from one frame to the next.
const ShopItem* ShopUi::selected_item(World w) const {
    if (!present(w) || !selected) return nullptr;
    return shop_of(w).row(selected->first, selected->second);
}

std::vector<const ShopItem*> ShopUi::listed_rows(World w) const {
    if (!present(w)) return {};
    return shop::shop_filtered_rows(shop_of(w), mode, goods_of(w), show_all, search);
}

// The selected row only if the current tab, search and "Show all items" still list it. The
// comparison is by address, so both lookups must yield pointers to the same elements of the shop,
// not to copies.
const ShopItem* ShopUi::listed_row(World w) const {
    const ShopItem* item = selected_item(w);
    if (!item) return nullptr;
    const auto rows = listed_rows(w);
    return std::ranges::find(rows, item) != rows.end() ? item : nullptr;
}

// Zero means nothing can be traded, which includes having no selection. Capacity goes in as a flag
// and a value, so that stats which have not arrived are told apart from a capacity of zero.
std::uint8_t ShopUi::max_amount(World w) const {
    const ShopItem* item = selected_item(w);
    if (!item) return 0;
    const auto capacity = capacity_of(w);
    return shop::shop_max_amount_with(shop_of(w), *item, mode, goods_of(w), capacity.has_value(), capacity.value_or(0),
                                    with_backpack, stackable(w, item->item_id));
}

// Buying has no condition beyond a selected row; selling needs an exact count of what the player
// owns. Where this is false, AmountMax does nothing and selecting a row to sell leaves the amount
// at 1.
bool ShopUi::max_offerable(World w) const {
    const ShopItem* item = selected_item(w);
    if (!item) return false;
    if (mode == ShopMode::Buy) return true;
    return shop::shop_owned(shop_of(w), *item, goods_of(w)).kind == shop::OwnedCount::Kind::Exact;
}

std::uint8_t ShopUi::used_amount(World w) const { return shop::clamped_amount(amount, max_amount(w)); }

std::uint8_t ShopUi::shown_amount(World w) const {
    return listed_row(w) != nullptr ? used_amount(w) : shop::clamped_amount(amount, 1);
}

std::optional<shop::ShopTotal> ShopUi::total(World w) const {
    const ShopItem* item = listed_row(w);
    if (!item) return std::nullopt;
    return shop::shop_total_with(*item, mode, used_amount(w), with_backpack, stackable(w, item->item_id),
                               shop::backpack_price(shop_of(w)));
}

std::optional<kemu::ui::strings::Text> ShopUi::backpack_line(World w) const {
    if (mode != ShopMode::Buy || !with_backpack) return std::nullopt;
    const ShopItem* item = listed_row(w);
    if (!item) return std::nullopt;
    return shop::backpack_line(used_amount(w), stackable(w, item->item_id), shop::backpack_price(shop_of(w)));
}

// The reason the selected row cannot be traded, or nothing when the rules find none. A missing
// selection has its own text, so an empty result means a trade is possible.
std::optional<std::string> ShopUi::refusal(World w) const {
    const ShopItem* item = selected_item(w);
    if (!item) return std::string("Select an item first.");
    const auto capacity = capacity_of(w);
    const auto reason = shop::shop_refusal_reason(shop_of(w), *item, mode, goods_of(w), capacity.has_value(),
                                                capacity.value_or(0), with_backpack, stackable(w, item->item_id));
    if (!reason) return std::nullopt;
    return std::string(*reason);
}

void ShopUi::set_amount_text(World w, std::string_view digits) {
    int value = 0;
    for (const char c : digits) {
        // Characters other than digits are skipped and the value is held at 255 after each digit,
        // so long input cannot overflow: "300" goes 3, 30, 255, and "1a2" gives 12.
        if (c >= '0' && c <= '9') value = std::min(value * 10 + (c - '0'), 255);
    }
    amount = shop::clamped_amount(static_cast<std::uint8_t>(value), max_amount(w));
}

void ShopUi::bump_amount(World w, std::int16_t delta) {
    // Summed as int, because a byte would wrap: 250 plus 10 is 260 and is held at 255, and 1 minus
    // 5 is held at 1.
    const int bumped = std::clamp(int{amount} + delta, 1, 255);
    amount = shop::clamped_amount(static_cast<std::uint8_t>(bumped), max_amount(w));
}

void ShopUi::toggle_backpack(World w) {
    with_backpack = !with_backpack;
    // The backpack enters into the largest amount possible, so the amount is bounded again after
    // the switch.
    amount = used_amount(w);
}

// Called after a change to the search or to "Show all items", so that a row the player no longer
// sees does not stay selected. The amount belongs to the row and goes back to 1 with it.
void ShopUi::drop_hidden_selection(World w) {
    if (!present(w) || listed_row(w)) return;
    selected.reset();
    amount = 1;
}

void ShopUi::type_search(World w, char32_t c) {
    if (!search_field.type_char(search, c)) return;
    scroll = 0;
    drop_hidden_selection(w);
}

kemu::ui::widgets::field::cursor::KeyOutcome ShopUi::search_key(World w, kemu::platform::Key key,
                                                                kemu::platform::Modifiers modifiers,
                                                                std::optional<std::string> paste) {
    // Keys that only move the caret leave the text alone; comparing with this copy keeps the
    // scroll position and the selection for them.
    const std::string before = search;
    auto outcome = search_field.handle_key(search, key, modifiers, paste);
    if (search != before) {
        scroll = 0;
        drop_hidden_selection(w);
    }
    return outcome;
}

void ShopUi::send_trade(World w, const Send& send) {
    const ShopItem* item = selected_item(w);
    const std::uint8_t most = max_amount(w);
    if (!item || most == 0) return;
    // An amount of 0 is sent as 1, and one above the limit is cut to it: 50 with a limit of 20
    // sends 20. The limit is read now, since goods or capacity may have changed after the amount
    // was set.
    const std::uint8_t a = amount == 0 ? 1 : std::min(amount, most);
    const auto backpack = static_cast<std::uint8_t>(with_backpack ? 1 : 0);
    const bool sent = mode == ShopMode::Sell ? send(net::cmd::SellItem{item->item_id, item->sub_type, a, 1})
                                             : send(net::cmd::BuyItem{item->item_id, item->sub_type, a, 0, backpack});
    // A trade made by hand ends a paced sell-all under way; a command that did not go out leaves
    // the queue as it was.
    if (sent) clear_queue();
}

void ShopUi::sell_all(World w, bool paced, kemu::base::SteadyTime now, const Send& send) {
    if (!present(w)) return;
    const auto plan = shop::shop_sell_all_plan(shop_of(w), goods_of(w));
    // With nothing to sell, sales still waiting from an earlier run are dropped too.
    if (plan.empty()) {
        clear_queue();
        return;
    }
    // The first sale goes out at once in both modes. If it cannot be sent, an earlier queue stays
    // untouched; only a sent one replaces it.
    if (!send(sell_command(plan.front()))) return;
    clear_queue();
    if (!paced) {
        for (std::size_t i = 1; i < plan.size(); ++i) {
            // A refused send ends the loop, and the remaining sales are dropped, not queued.
            if (!send(sell_command(plan[i]))) break;
        }
        return;
    }
    // The rest waits for poll_sell_all. With a plan of three sales made at time t, the first has
    // gone at t, the second is due at t + sell_pacing, and the third one pacing after the second
    // was sent. A plan of one leaves no due time.
    sell_queue.assign(plan.begin() + 1, plan.end());
    if (!sell_queue.empty()) sell_due = now + sell_pacing;
}

// Sends at most one waiting sale per call, once its time has come. A closed shop or a failed send
// drops the whole queue, so old sales cannot reach a shop opened later.
void ShopUi::poll_sell_all(World w, kemu::base::SteadyTime now, const Send& send) {
    if (!present(w)) {
        clear_queue();
        return;
    }
    if (!sell_due || now < *sell_due) return;
    if (sell_queue.empty() || !send(sell_command(sell_queue.front()))) {
        clear_queue();
        return;
    }
    sell_queue.pop_front();
    if (sell_queue.empty()) {
        sell_due.reset();
    } else {
        // Counted from now, not from the old due time, so a late frame does not make the following
        // sales catch up in a burst.
        sell_due = now + sell_pacing;
    }
}

// Puts the caret at the end with nothing selected, unlike tab, which selects the whole text on
// entering the field.
void ShopUi::focus_search() {
    search_focused = true;
    search_field.caret = search.size();
    search_field.anchor.reset();
}

bool ShopUi::amount_takes_text(World w) const { return listed_row(w) != nullptr && max_amount(w) > 0; }

void ShopUi::tab(World w, bool back) {
    // The window's text fields in its order: the search over the list, the amount under it. The amount has the
    // keyboard whenever the search does not; with no row to trade it is passed over.
    enum class Field : std::uint8_t { Search, Amount };
    std::vector<Field> fields{Field::Search};
    if (amount_takes_text(w)) fields.push_back(Field::Amount);
    // The callback runs for the field that tab_enter picks from the list; search_focused alone
    // records which of the two has the keyboard.
    input_model::tab_enter(fields, search_focused ? Field::Search : Field::Amount, back, [&](Field field) {
        if (field == Field::Search) {
            search_focused = true;
            search_field.select_all(search);
        } else {
            search_focused = false;
            amount_caret.enter(std::to_string(shown_amount(w)), 0);
        }
    });
}

bool ShopUi::close(const Send& send) {
    // If the command cannot be sent, the window keeps its whole state and the caller learns it
    // from the false result. The search text is not cleared here; sync does that at the next
    // opening.
    if (!send(net::cmd::CloseShop{})) return false;
    scroll = 0;
    selected.reset();
    mode = ShopMode::Buy;
    with_backpack = false;
    amount = 1;
    clear_queue();
    search_focused = false;
    return true;
}

// Returns the key of the window to show, or nothing when there is none to show. was_open turns the
// shop's presence into opening and closing, so the starting choices are set once per opening and
// not on each frame.
std::optional<shop::ShopKey> ShopUi::sync(World w, bool in_game, kemu::base::SteadyTime now, const Send& send) {
    const bool is_open = present(w);
    // 1. A shop that has just opened starts in Buy mode, unless it sells nothing; "Show all items" stays.
    if (is_open && !was_open) {
        scroll = 0;
        selected.reset();
        with_backpack = false;
        amount = 1;
        const auto& items = shop_of(w).items;
        // One item with a row on the Buy tab is enough to start there; a merchant who only buys
        // from the player opens on Sell.
        const bool sells = std::ranges::any_of(items, [](const ShopItem& i) { return shop::shop_rows(i, ShopMode::Buy); });
        mode = sells ? ShopMode::Buy : ShopMode::Sell;
        clear_search();
        search_focused = false;
        clear_queue();
        spdlog::info("shop: opened rows={} mode={}", items.size(), sells ? "buy" : "sell");
    }
    if (!is_open && was_open) spdlog::info("shop: closed");
    was_open = is_open;
    // A static empty value gives both branches below the same type, so the reference binds without
    // copying the goods. It also makes a closed shop read as having no goods, so goods_seen is
    // forgotten and the next shop's goods are logged even if equal.
    static const std::optional<kemu::game::ShopGoods> no_goods;
    if (const auto& goods = is_open ? goods_of(w) : no_goods; goods != goods_seen) {
        if (goods) {
            std::string owned;
            // Builds a comma-separated list: two of item 2900 read as "2900x2".
            for (const auto& [id, count] : goods->items) owned += fmt::format("{}{}x{}", owned.empty() ? "" : ",", id, count);
            spdlog::info("shop: goods money={} owned={}", goods->money, owned);
        }
        goods_seen = goods;
    }
    // 2. The paced sell-all goes on only while the shop stays.
    if (is_open) {
        // Runs before the face is built, and after the opening step above has emptied any queue
        // left over.
        poll_sell_all(w, now, send);
    } else {
        clear_queue();
        search_focused = false;
    }
    // 3. The rows of this frame, and the key of the window that shows them.
    if (!in_game || !is_open) {
        // The face is replaced even when no window shows, so no rows of an earlier shop stay in
        // it.
        face = make_face(w, {});
        return std::nullopt;
    }
    face = make_face(w, list_rows(w));
    shop::ShopKey key;
    key.sell = mode == ShopMode::Sell;
    // The same condition as amount_takes_text: a row in view that can be traded at least once.
    key.actionable = listed_row(w) != nullptr && max_amount(w) > 0;
    return key;
}

std::vector<shop::ShopRow> ShopUi::list_rows(World w) const {
    std::vector<shop::ShopRow> rows;
    for (const ShopItem* item : listed_rows(w)) {
        rows.push_back(shop::shop_row(*item, mode, shop::shop_owned(shop_of(w), *item, goods_of(w)), fluid(w, item->item_id)));
    }
    return rows;
}

shop::ShopFace ShopUi::make_face(World w, std::vector<shop::ShopRow> rows) const {
    shop::ShopFace f;
    f.mode = mode;
    f.rows = std::move(rows);
    f.scroll = scroll;
    f.selected = selected;
    f.search = search;
    if (search_focused) {
        const std::size_t caret = search_field.cursor(search);
        const auto range = search_field.selection(search);
        // The pair is the selection's fixed end, then the caret. The range is ordered, so the
        // fixed end is whichever end the caret is not on: range 2 to 5 with the caret at 2 gives
        // (5, 2), with the caret at 5 gives (2, 5). With no selection both are the caret.
        f.search_caret = std::pair{range ? (range->first == caret ? range->second : range->first) : caret, caret};
    }
    f.show_all = show_all;
    f.with_backpack = with_backpack;
    if (present(w)) {
        if (w.game->stats) f.capacity = w.game->stats->capacity;
        if (goods_of(w)) f.money = goods_of(w)->money;
        f.listed = listed_row(w) != nullptr;
        // Without a listed row the amount shown is bounded by 1.
        f.amount = shown_amount(w);
        // Only the field with the keyboard shows what is selected in it.
        if (!search_focused) f.amount_selection = amount_caret.selected(std::to_string(f.amount), 0);
        f.max_offerable = max_offerable(w);
        f.total = total(w);
        f.backpack_line = backpack_line(w);
        if (mode == ShopMode::Sell) f.sell_all_tooltip = shop::shop_sell_all_tooltip(shop_of(w), goods_of(w));
    }
    return f;
}

// Messages that arrive after the shop has gone change nothing. Closing and the refusal text are
// only reported in the result, for the caller to act on; the other messages take effect here.
Applied ShopUi::apply(World w, const app::shop::ShopMsg& msg, kemu::base::SteadyTime now, const Send& send) {
    Applied done;
    if (!present(w)) return done;
    switch (msg.kind) {
        case Kind::CloseShop: done.close = true; break;
        case Kind::SelectShopTab: {
            const ShopMode next = msg.arg == 1 ? ShopMode::Sell : ShopMode::Buy;
            // Choosing the tab already shown keeps the selection, amount and scroll position. A
            // real switch drops them, as they refer to the other tab's rows.
            if (next != mode) {
                mode = next;
                selected.reset();
                amount = 1;
                scroll = 0;
            }
            break;
        }
        case Kind::FocusShopSearch: focus_search(); break;
        case Kind::ClearShopSearch:
            clear_search();
            scroll = 0;
            drop_hidden_selection(w);
            break;
        case Kind::BlurShopSearch: search_focused = false; break;
        case Kind::ToggleAllSellable:
            if (mode != ShopMode::Sell) break;
            show_all = !show_all;
            drop_hidden_selection(w);
            break;
        case Kind::ToggleBuyBackpack:
            if (mode == ShopMode::Buy) toggle_backpack(w);
            break;
        case Kind::SelectShopRow:
            selected = std::pair{static_cast<std::uint16_t>(msg.value), msg.arg};
            amount = 1;
            // A row to sell starts at the most that can be sold, when the count is exact. If that
            // is 0 the amount still reads 1, and send_trade refuses it by its own check of the
            // limit.
            if (mode == ShopMode::Sell && max_offerable(w)) amount = std::max<std::uint8_t>(1, max_amount(w));
            break;
        // Bounded by the rows of the last built face, which are the ones the player sees while
        // turning the wheel.
        case Kind::ScrollShop: scroll = shop::shop_wheel_scroll(scroll, msg.number, face.rows.size()); break;
        case Kind::SetShopScroll:
            // An offset that is no number is refused; one past either end is held at it.
            if (const auto to = shop::shop_scroll_to(msg.number, face.rows.size())) scroll = *to;
            break;
        case Kind::AmountDown:
            // Raising to 2 before subtracting keeps the byte from wrapping below zero: 5 becomes
            // 4, while 1 and 0 both become 1.
            amount = static_cast<std::uint8_t>(std::max<std::uint8_t>(amount, 2) - 1);
            amount = used_amount(w);
            break;
        case Kind::AmountUp:
            // At 255 the increment would wrap the byte to 0.
            if (amount < 255) ++amount;
            amount = used_amount(w);
            break;
        case Kind::AmountMax:
            if (max_offerable(w)) amount = std::max<std::uint8_t>(1, max_amount(w));
            break;
        case Kind::SellAll: sell_all(w, false, now, send); break;
        case Kind::SellAllPaced: sell_all(w, true, now, send); break;
        case Kind::LookAtShopItem:
            if (const ShopItem* item = selected_item(w)) send(net::cmd::InspectShop{item->item_id, item->sub_type});
            break;
        case Kind::SendShopTrade: send_trade(w, send); break;
        case Kind::ExplainShopRefusal: done.status = refusal(w); break;
    }
    return done;
}

// Queue and due time go together: sell_due is set only while sales are waiting, and poll_sell_all
// relies on that to do nothing otherwise.
void ShopUi::clear_queue() {
    sell_queue.clear();
    sell_due.reset();
}

// The caret and the selection's anchor are positions in the text, so they must go with it or they
// would point past its end. The keyboard focus is left as it is.
void ShopUi::clear_search() {
    search.clear();
    search_field.caret = 0;
    search_field.anchor.reset();
}

}  // namespace vandel::app::shop
