// The market's messages and keys: what each changes in the window's state and which command it sends.

#include "client/app/market/market.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <variant>

#include "client/input_model/tab_focus.hpp"
#include "game/catalog.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel::app::market {

namespace {

using Kind = market::MarketMsg::Kind;
using kemu::game::MarketOffer;
using kemu::game::MarketState;
namespace in = kemu::platform::input;

// Carries messages and keys into the market window's state and sends the commands that follow from
// them. Market::apply changes ui in place; buying, selling and creating pass through spend, which
// asks Requests whether an earlier click still holds and records a new one only after a successful
// send. Keys and focused_field edit the same texts, chosen by these focus numbers, with 0 for no
// field. open_frame gives a newly shown window fresh state, and refresh_browse_items rebuilds the
// item list from the filters.
constexpr std::uint8_t focus_price = 1, focus_amount = 2, focus_search = 3;

// The text fields of the Market Offers page in the window's order: the search under the item list, then the
// offer form's piece price and amount. The other pages show none.
constexpr std::uint8_t offers_page_fields[] = {focus_search, focus_price, focus_amount};

// The text of a field by its focus number; none for no field.
std::string* field_text(market::MarketUi& ui, std::uint8_t focus) {
    switch (focus) {
        case focus_price: return &ui.price_text;
        case focus_amount: return &ui.amount_text;
        case focus_search: return &ui.search_text;
        default: return nullptr;
    }
}

// An offer is known by its time and counter together. The result points into the given list and is
// null when nothing is selected or the selected offer is no longer there.
const MarketOffer* find_offer(const std::vector<MarketOffer>& offers,
                              const std::optional<std::pair<std::uint32_t, std::uint16_t>>& id) {
    if (!id) return nullptr;
    const auto it = std::ranges::find_if(offers, [&](const MarketOffer& o) {
        return o.time == id->first && o.counter == id->second;
    });
    return it == offers.end() ? nullptr : &*it;
}

// The same column again flips the direction; another one starts ascending.
void sort_by(market::SortOrder& order, std::uint8_t column) {
    // From column 2 ascending, another click on 2 gives descending, and a click on 3 then gives
    // column 3 ascending.
    if (order.column == column) {
        order.descending = !order.descending;
    } else {
        order = {column, false};
    }
}

}  // namespace

// An answer is not matched to one request: every slot still waiting is marked. The slots stay
// filled, since hold still needs their sending time. False means that nothing was waiting.
bool Requests::answered() {
    bool waited = false;
    for (auto& s : sent) {
        if (!s || s->answered) continue;
        s->answered = true;
        waited = true;
    }
    return waited;
}

Hold Requests::hold(Spend s, kemu::base::SteadyTime at) const {
    const auto& r = sent[static_cast<std::size_t>(s)];
    if (!r) return Hold::Free;
    // Both limits run from the sending, not from the answer. An answer that takes longer than the
    // double-click time therefore frees the slot at once, while a quick one still holds back the
    // second half of a double click.
    const auto since = at - r->at;
    if (!r->answered) return since < answer_timeout ? Hold::Waiting : Hold::Free;
    return since < kemu::ui::tree::DOUBLE_CLICK_TIME ? Hold::Answered : Hold::Free;
}

// Empties slots that have reached the timeout, answered or not, but reports only those that never
// got an answer. The flag has to be read before the reset.
bool Requests::expire(kemu::base::SteadyTime now) {
    bool overdue = false;
    for (auto& r : sent) {
        if (!r || now - r->at < answer_timeout) continue;
        overdue = overdue || !r->answered;
        r.reset();
    }
    return overdue;
}

// Acts only while seen is unset, so later frames keep what the player typed and the requests under
// way.
void Market::open_frame() {
    if (seen) return;
    ui = {};
    requests = {};
    seen = true;
}

// Filter changes in apply touch only their own settings; the list follows them when this runs. On
// the other pages, or without a market, it is emptied.
void Market::refresh_browse_items(const MarketState* market) {
    if (market && ui.view == 0) {
        ui.browse_items = market::market_browse_items(ui, market->depot_items);
    } else {
        ui.browse_items.clear();
    }
}

// The player's own offers and the history are asked for by the same command, with a special item
// number in place of a real one.
bool Market::browse(std::uint16_t item, const Outlet& out) const { return out.send(net::cmd::MarketBrowse{item}); }

bool Market::accept(const MarketOffer& offer, const Outlet& out) const {
    const auto amount = market::read_field<std::uint16_t>(ui.amount_text);
    // validate_accept receives the amount still optional and has to refuse an empty one, because
    // the send below dereferences it.
    if (const auto refusal = market::validate_accept(amount, offer.amount)) {
        out.refuse(*refusal);
        return false;
    }
    return out.send(net::cmd::MarketAcceptOffer{offer.time, offer.counter, *amount});
}

bool Market::cancel(std::uint32_t time, std::uint16_t counter, const Outlet& out) const {
    return out.send(net::cmd::MarketCancelOffer{time, counter});
}

bool Market::create(const MarketState& market, const Outlet& out) const {
    if (!market.browsed_item) {
        out.refuse(market::select_item_text);
        return false;
    }
    const std::uint16_t item = *market.browsed_item;
    // A field that does not read as a number goes to the validation as 0, for the amount and the
    // price alike.
    const std::uint16_t amount = market::read_field<std::uint16_t>(ui.amount_text).value_or(0);
    const std::uint64_t price = market::read_field<std::uint64_t>(ui.price_text).value_or(0);
    if (const auto refusal = market::validate_offer(amount, price, kemu::game::catalog::stackable(item), market.active_offers)) {
        out.refuse(*refusal);
        return false;
    }
    return out.send(
        net::cmd::MarketCreateOffer{ui.offer_kind, item, amount, price, static_cast<std::uint8_t>(ui.anonymous)});
}

// Gives the reason why creating is not possible now, or nothing when no reason is found. It only
// reads: a request still waiting comes first, then the missing item, then the values in the form,
// worded by the same validation that create uses.
std::optional<std::string> Market::create_blocked(const MarketState* market, kemu::base::SteadyTime now) const {
    if (requests.waiting(Spend::Create, now)) return std::string(market::wait_for_answer_text);
    if (!market || !market->browsed_item) return std::string(market::select_item_text);
    const std::uint16_t item = *market->browsed_item;
    if (!market::impossible_offer(ui, kemu::game::catalog::stackable(item))) return std::nullopt;
    return market::validate_offer(market::read_field<std::uint16_t>(ui.amount_text).value_or(0),
                              market::read_field<std::uint64_t>(ui.price_text).value_or(0),
                              kemu::game::catalog::stackable(item), market->active_offers);
}

// Guards one kind of spending against repeated clicks. The action runs only when its slot is free,
// so a held click neither looks up an offer nor sends anything.
void Market::spend(Spend s, kemu::base::SteadyTime now, const Outlet& out, const std::function<bool()>& act) {
    switch (requests.hold(s, now)) {
        case Hold::Waiting: out.refuse(market::wait_for_answer_text); return;
        // The market has answered the click this one follows: telling the player to wait would be untrue, and
        // the click only repeats what was answered.
        case Hold::Answered: spdlog::info("market: click swallowed after the answer"); return;
        case Hold::Free: break;
    }
    // A refused or unsent action leaves the slot as it was, so the player can correct the form and
    // click again without waiting.
    if (act()) requests.start(s, now);
}

After Market::apply(const market::MarketMsg& msg, const MarketState& market, const Outlet& out,
                    kemu::base::SteadyTime now) {
    switch (msg.kind) {
        case Kind::Leave: return After::Leave;
        // Only the window's state is cleared. The requests stay, so a reset does not lift the hold
        // on a purchase still waiting for its answer.
        case Kind::Reset: ui = {}; break;
        case Kind::Refresh:
            // Asks again for what the current page shows; the offers page sends nothing until an
            // item has been browsed.
            if (ui.view == 2) {
                browse(market::history_item, out);
            } else if (ui.view == 1) {
                browse(market::own_offers_item, out);
            } else if (market.browsed_item) {
                browse(*market.browsed_item, out);
            }
            break;
        case Kind::View:
            // The page changes before its request goes out and stays changed even if the send
            // fails. Page 0 sends nothing, and a number above 2 has no effect.
            if (msg.p == 0) ui.view = 0;
            if (msg.p == 1) {
                ui.view = 1;
                browse(market::own_offers_item, out);
            }
            if (msg.p == 2) {
                ui.view = 2;
                browse(market::history_item, out);
            }
            break;
        case Kind::DetailTab: ui.detail_tab = msg.p == 1 || msg.p == 2 ? static_cast<std::uint8_t>(msg.p) : 0; break;
        case Kind::Category:
            if (msg.p < market::category_count) {
                ui.category = msg.p;
                // The old offset belongs to another list, and a hands choice from one weapon
                // category should not carry over into the next.
                ui.browse_scroll = 0;
                ui.hands = 0;
            }
            break;
        case Kind::Hands:
            if (msg.p < 3) {
                ui.hands = static_cast<std::uint8_t>(msg.p);
                ui.browse_scroll = 0;
            }
            break;
        case Kind::OfferKind: ui.offer_kind = msg.p == 1 ? 1 : 0; break;
        // The scroll offset is kept here; browse_view clamps it if the other list is shorter.
        case Kind::DepotOnly: ui.depot_only = !ui.depot_only; break;
        case Kind::Anonymous: ui.anonymous = !ui.anonymous; break;
        case Kind::ClearSearchAndFocus:
            ui.search_text.clear();
            ui.browse_scroll = 0;
            ui.focus = focus_search;
            break;
        case Kind::ClearSearch:
            ui.search_text.clear();
            ui.browse_scroll = 0;
            break;
        case Kind::Focus: ui.focus = msg.b; break;
        case Kind::BrowseWheel: {
            // A delta that is not a number scrolls nothing.
            const float delta = msg.number();
            if (!std::isfinite(delta)) break;
            const float top = market::browse_max_scroll(ui.browse_items.size());
            // A positive delta moves towards the top. Were a notch 30, an offset of 100 and a
            // delta of 1 would give 70. The upper limit is applied last, so an empty list ends at
            // 0.
            ui.browse_scroll = std::min(top, std::max(0.0f, ui.browse_scroll - market::browse_notch * delta));
            break;
        }
        case Kind::BrowseScrollTo:
            // An offset that is no number is refused; one past either end is held at it.
            if (std::isfinite(msg.number())) {
                ui.browse_scroll = std::min(market::browse_max_scroll(ui.browse_items.size()), std::max(0.0f, msg.number()));
            }
            break;
        case Kind::Browse:
            // The item's tab and a selection in its book start afresh once the request went out.
            if (browse(msg.w, out)) {
                ui.detail_tab = 0;
                ui.selected.reset();
            }
            break;
        case Kind::SortSell: sort_by(ui.sell_sort, msg.b); break;
        case Kind::SortBuy: sort_by(ui.buy_sort, msg.b); break;
        // The selection is held as time and counter rather than as a row, so sorting the book does
        // not move it to another offer.
        case Kind::Select: ui.selected = std::pair{msg.x, msg.w}; break;
        // Buy Now takes a sell offer, Sell Now a buy offer; with none of its book selected it says so.
        case Kind::BuySelected:
        case Kind::SellSelected: {
            const bool buy = msg.kind == Kind::BuySelected;
            // Buying and selling have separate slots, so one waiting for its answer does not hold
            // up the other.
            spend(buy ? Spend::Buy : Spend::Sell, now, out, [&] {
                if (const auto* offer = find_offer(buy ? market.sell_offers : market.buy_offers, ui.selected)) {
                    return accept(*offer, out);
                }
                out.refuse(buy ? market::select_sell_offer_text : market::select_buy_offer_text);
                return false;
            });
            break;
        }
        case Kind::Create: spend(Spend::Create, now, out, [&] { return create(market, out); }); break;
        case Kind::CancelSelected: {
            const auto* offer = find_offer(market.own_buy_offers, ui.selected);
            // One selection serves both of the player's books, so the sell offers are searched
            // when the buy offers do not have it.
            if (!offer) offer = find_offer(market.own_sell_offers, ui.selected);
            if (!offer) out.refuse(market::select_own_offer_text);
            // Cancelling does not go through spend. Dropping the selection after a successful send
            // does a similar job: a second click finds no offer and is told to select one.
            if (offer && cancel(offer->time, offer->counter, out)) ui.selected.reset();
            break;
        }
    }
    return After::Stay;
}

// Describes the focused text for the shared field editing, or gives nothing when no field has the
// focus. The result holds pointers into this Market, through its caret and its store function, so
// it must not outlive it.
std::optional<input_model::FocusedField> Market::focused_field() {
    std::string* text = field_text(ui, ui.focus);
    if (text == nullptr) return std::nullopt;
    const bool search = ui.focus == focus_search;
    auto& edit = field_caret.on(*text, ui.focus);
    // One caret serves all three fields, so the limit is set anew for whichever has the focus.
    edit.max_chars = search ? market::search_length : market::number_field_length;
    input_model::FocusedField field;
    field.root = root_name;
    field.text = *text;
    field.caret = &field_caret;
    // The plus turns the lambda into a plain function pointer, giving both branches one type. The
    // search refuses control characters, those below 32 and from 127 to 159; the number fields
    // take decimal digits.
    field.accepts = search ? +[](char32_t c) { return c >= 32 && !(c >= 127 && c <= 159); } : &input_model::is_decimal_digit;
    field.store = [this, text, search](std::string edited) {
        *text = std::move(edited);
        // A changed search gives a different list, so it is shown from the top.
        if (search) ui.browse_scroll = 0;
    };
    return field;
}

// Decides whether the window keeps an event from the game world. Text is handled first, then the
// wheel, then keys, where Escape leaves before Tab or Backspace is looked at.
KeyOutcome Market::key(const kemu::platform::InputEvent& event) {
    if (const auto* typed = std::get_if<in::Text>(&event)) {
        const char32_t c = typed->c;
        if (ui.focus == focus_search) {
            kemu::ui::widgets::field::cursor::TextField field;
            field.max_chars = market::search_length;
            if (c >= 32 && !(c >= 127 && c <= 159) && field.type_char(ui.search_text, c)) ui.browse_scroll = 0;
            // Taken even when the character was refused or the field was full, so typing in the
            // search does not reach the world.
            return KeyOutcome::Taken;
        }
        if (c < U'0' || c > U'9') return KeyOutcome::NotTaken;
        // Up to 12 digits; with no field focused the digit is kept from the world and dropped.
        std::string* text = ui.focus == focus_price ? &ui.price_text : ui.focus != 0 ? &ui.amount_text : nullptr;
        // Only ASCII digits get this far, so the size in bytes is also the number of characters.
        if (text && text->size() < market::number_field_length) text->push_back(static_cast<char>(c));
        return KeyOutcome::Taken;
    }
    if (std::holds_alternative<in::MouseWheel>(event)) return KeyOutcome::Taken;
    const auto* key = std::get_if<in::Key>(&event);
    if (!key) return KeyOutcome::NotTaken;
    if (key->pressed && key->code == kemu::platform::Key::Escape) return KeyOutcome::Leave;
    if (const auto back = input_model::tab_press(event)) {
        // Pages other than the offers page have no fields, so Tab is given an empty list there.
        const std::span<const std::uint8_t> fields = ui.view == 0 ? std::span<const std::uint8_t>(offers_page_fields)
                                                                  : std::span<const std::uint8_t>();
        const auto focus = ui.focus == 0 ? std::nullopt : std::optional(ui.focus);
        // Focus 0 means no field: it goes in as an empty optional, and an empty result is stored
        // as 0 again. The callback places the caret in the field being entered and relies on the
        // list holding only numbers that field_text knows.
        ui.focus = input_model::tab_enter(fields, focus, *back, [&](std::uint8_t field) {
                       field_caret.enter(*field_text(ui, field), field);
                   }).value_or(0);
        return KeyOutcome::Taken;
    }
    if (key->pressed && key->code == kemu::platform::Key::Backspace) {
        std::string* text = field_text(ui, ui.focus);
        if (text && !text->empty()) {
            // Erasing from the previous boundary removes a character of several bytes whole
            // instead of leaving half of it behind.
            text->erase(kemu::ui::widgets::field::cursor::prev_boundary(*text, text->size()));
        }
        if (ui.focus == focus_search) ui.browse_scroll = 0;
    }
    // Other keys, and key releases too, stop here while the market handles the keyboard.
    return KeyOutcome::Taken;
}

}  // namespace vandel::app::market
