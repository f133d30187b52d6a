// The market window "market": built from its memo key, every element placed on the body's canvas; the
// browser, the two offer books, the own-offer and history tables and the offer form. Everything that changes
// without changing the key (field texts, balance, total and fee, tab and select states, enabled states,
// highlighted rows, the browser's scroll) is read by bound callbacks. `sync_market_root` opens, rebuilds and
// closes it. UI thread only.

#include <spdlog/spdlog.h>

#include <fmt/format.h>

#include "client/app/core.hpp"
#include "client/app/keyed_root.hpp"
#include "client/app/market/market_feature.hpp"
#include "client/app/market/market_msg.hpp"
#include "client/app/market/market_widgets.hpp"
#include "game/catalog.hpp"
#include "game/game_state.hpp"
#include "ui/format.hpp"
#include "ui/scale.hpp"
#include "ui/string_names.hpp"
#include "ui/text.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/check.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/rule.hpp"
#include "ui/widgets/select.hpp"
#include "ui/widgets/switch.hpp"
#include "ui/widgets/tabs.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::market {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using market::MarketMsg;
using Kind = MarketMsg::Kind;
using ku::layout::Size;
using ku::strings::Str;
namespace str = kemu::ui::strings::str;
using ku::strings::Text;
using kw::Element;
using kw::label::Tone;

// The height holds for captions and headings at their usual size. market_root passes it to the
// window as a minimum together with Measures::growth(), so taller text makes the window taller and
// the elements placed below it keep their distances.
constexpr float window_width = 700, window_height = 530;
// The tables: offer books of 16 px rows under their header, own-offer rows of 34 px.
constexpr float book_width = 474, book_height = 128, book_row = 16, own_width = 688, own_row = 34;
// The least width of a book's player column: about what it has at the usual text size (the book less its
// insets, four gaps and the number columns with their headings), which a player's name of 20 letters fills.
constexpr float book_player = 160;
// The offer form: its rule, and its caption under it.
constexpr float form_rule = 380, form_top = 388;

// The menus of the window's selects, closed with it.
constexpr std::string_view select_menus[] = {"category_menu", "slot_menu", "requirement_menu", "type_menu"};

// The window's measures at the current text size: the tables' number columns widened where a heading (with the
// sort arrow a book's heading may carry) needs more, so that no heading is cut; the headings, the captions and the
// field captions as tall as their lines.
Measures measures_for(const ku::text::TextMetrics& metrics) {
    // Line heights are rounded up to whole pixels before they enter the measures, since the
    // vertical positions further down are sums of these values and a fraction would carry into the
    // rows below.
    const float px = ku::scale::TextSize{10}.px();
    const float line = std::ceil(metrics.line_height(px));
    // Widens a column and does not narrow it: a heading of 50.2 px needs 51 + 1 = 52, so a width
    // of 40 becomes 52 while a width of 60 stays. With `arrow`, the heading is measured inside
    // string 371, the form book() shows for an ascending sort. The room is reserved whether or not
    // the column is sorted at the moment, so choosing another sort column leaves the widths alone.
    const auto fit = [&](float width, Str heading, bool arrow) {
        std::string shown(ku::strings::en(heading));
        if (arrow) shown = ku::strings::fill_placeholders(ku::strings::en(371), {{"col", shown}});
        return std::max(width, std::ceil(metrics.measure(shown, px)) + 1);
    };
    Measures cols;
    // The 3 px are the top padding of the header rows. book() and own_table() set that padding,
    // and head_cell() takes the same 3 px off the height of a clickable heading, so the three
    // places must change together.
    cols.header = std::max(cols.header, line + 3);
    cols.form_caption = std::max(cols.form_caption, std::ceil(metrics.line_height(ku::scale::TextSize{12}.px())));
    cols.field_caption = std::max(cols.field_caption, line);
    // A book's amount, total and piece columns can be sorted and need room for the arrow. The end
    // column and the own-offer columns have plain headings, so they are measured without it.
    cols.amount = fit(cols.amount, 364, true);
    cols.total = fit(cols.total, 365, true);
    cols.piece = fit(cols.piece, 366, true);
    cols.end = fit(cols.end, 367, false);
    cols.own_amount = fit(cols.own_amount, 364, false);
    cols.own_piece = fit(cols.own_piece, 366, false);
    cols.own_total = fit(cols.own_total, 365, false);
    return cols;
}

}  // namespace

// How much taller the window must be than window_height. One view is built at a time, so the
// larger need counts, not the sum. With form_caption 19, field_caption 15 and header 18, the form
// needs 3 + 3 = 6 and the own offers 2 * 3 + 2 * 2 = 10, which gives 10. The history page has one
// caption and one heading, half of what the own offers need, so it has no term of its own.
float Measures::growth() const {
    // The offer form's two caption rows; the own offers' two captions and two headings.
    const float form = (form_caption - 16) + (field_caption - 12);
    const float own_offers = 2 * (form_caption - 16) + 2 * (header - 16);
    return std::max(form, own_offers);
}

namespace {

// Wraps the message twice: UiMsg is what the bridge carries, and ku::Msg is what the widgets take.
// The overload below covers messages that are nothing but a kind.
ku::Msg send(MarketMsg msg) { return ku::Msg(ui_bridge::UiMsg{msg}); }
ku::Msg send(Kind kind) { return send(MarketMsg::of(kind)); }

// The window's bindings read the application's core: the market's choices are its feature's, the market itself
// is the game state's.
const market::MarketUi& ui_of(const Core& core) { return core.feature<MarketFeature>().state.ui; }
// Null without a game or without a market in it, so a caller tests the result before reading. The
// pointer leads into the game state and lasts no longer than the market there; the bindings
// therefore ask again at each read instead of capturing it.
const kemu::game::MarketState* market_of(const Core& core) {
    return core.game && core.game->trade->market ? &*core.game->trade->market : nullptr;
}

// An element whose top-left corner is pinned at (x, y) of its parent, keeping its own size.
Element pin(Element e, float x, float y) {
    e.common.layout.left = kw::to_parent(kw::Edge::Left, x);
    e.common.layout.top = kw::to_parent(kw::Edge::Top, y);
    return e;
}

// Steps right of the sibling `key` (keeping `gap` px) when that sibling's text grew past the element's place.
Element after(Element e, std::string_view key, float gap) {
    // A lower bound on the left edge, not a new position: the element stays where it was pinned
    // until the right edge of `key` plus `gap` passes that place. `key` must be the name of a
    // sibling.
    e.common.layout.not_before_x = ku::layout::Anchor{key, gap, kw::Edge::Right};
    return e;
}

// A button over the right end of the book `book`, 64 wide and 16 high at the usual text size, wider leftwards
// for a larger text: its right edge stays at the book's.
Element beside_book(Element e, std::string_view book, float y) {
    // No left edge is set. With the right edge anchored and the width automatic, a longer label
    // can only extend to the left; a left edge here would fix the width and undo that.
    e.common.layout.right = ku::layout::Anchor{book, 0, kw::Edge::Right};
    e.common.layout.top = kw::to_parent(kw::Edge::Top, y);
    e.common.layout.width = Size::automatic();
    e.common.layout.min_w = 64;
    e.common.layout.height = Size::fixed(16);
    return e;
}

const Requests& requests_of(const Core& core) { return core.feature<MarketFeature>().state.requests; }

// Buy Now or Sell Now: usable while an offer of its book is selected (`selected`) and its last request has had
// its answer; otherwise shown disabled (busy while it waits), with a tooltip that says why, and a click on it
// says so on the status line. Once the answer came it looks usable again; the rest of the double click that sent
// is swallowed by the market.
kw::button::Button spend_button(Str label, Kind kind, Spend spend, bool selected, std::string_view unselected) {
    // The order of the tests decides which reason is told: a request still waiting comes before a
    // missing selection. `selected` is a copy from build time, so a change of the selected side
    // has to change the window's key to reach this button. `unselected` is a view that the closure
    // keeps after this call, so it must refer to text that outlives the window, such as the
    // market's constants.
    const auto why = [spend, selected, unselected](const Core& a) -> std::optional<std::string> {
        if (requests_of(a).waiting(spend, a.clock.now())) return std::string(market::wait_for_answer_text);
        if (!selected) return std::string(unselected);
        return std::nullopt;
    };
    // The refused click sends the same message as an accepted one. The button therefore decides
    // nothing about the request itself: whoever applies the message has to check the selection and
    // the waiting request again, and can report the reason there.
    return kw::button::Button::label(Text(label), send(kind))
        .disabled([selected](const Core&) { return !selected; })
        .busy([spend](const Core& a) { return requests_of(a).waiting(spend, a.clock.now()); })
        .hint(why)
        .on_refused_click(send(kind));
}

// The tone comes in as the number of a Tone value and is cast without a range check, so a caller
// must pass a number that Tone has. Taking numbers lets own_table() pick a tone from a small table
// by offer state.
kw::label::Label text(Text t, std::int8_t size, std::uint8_t tone) {
    return kw::label::Label::of(std::move(t)).text_size(size).tone(static_cast<Tone>(tone));
}

Text gold(std::uint64_t n) { return Text::fmt(str::n_gold, {{"n", ku::format::amount(n)}}); }

// The caret, and what is selected, while that field has the focus.
kw::field::Field app_field(std::string (*read)(const market::MarketUi&), std::uint8_t focus) {
    // A text field whose text lives in MarketUi and not in the widget. `read` fetches it, and
    // `focus` is the field's number as sent in `b` of a Focus message and kept in ui.focus. `read`
    // is a plain function pointer, so the lambdas passed in cannot capture anything. Two fields
    // with the same number would both show the caret.
    return kw::field::Field{}
        .text(kw::bound<std::string>([read](const Core& a) { return read(ui_of(a)); }))
        .edited_by_app(kw::bound<std::optional<kw::field::Selection>>(
                           [read, focus](const Core& a) -> std::optional<kw::field::Selection> {
                               // The caret state is shared by the fields, so a field that does not
                               // have the focus returns nothing instead of showing a caret that
                               // belongs to another text.
                               if (ui_of(a).focus != focus) return std::nullopt;
                               return a.feature<MarketFeature>().state.field_caret.shown(read(ui_of(a)), focus);
                           }),
                       send(MarketMsg{Kind::Focus, focus}));
}

// An item's 34 x 34 picture in a row's flow.
Element item_picture(std::uint16_t id, std::uint8_t count) {
    // Packs id and count into one number, the id in the low 16 bits and the count from bit 16 up.
    // Item 3031 with count 5 becomes 3031 + 5 * 65536 = 330711. Both are widened to 64 bits before
    // the shift, and as the id has 16 bits, the two parts cannot overlap.
    return kw::picture::Picture::item(std::uint64_t{id} | std::uint64_t{count} << 16)
        .size(Size::fixed(34), Size::fixed(34))
        .named("picture");
}

// ---- Item browser (view 0, left column)

Element browse_rows(const Core& core) {
    // Builds rows just for the items that browse_view() returns for the current scroll, not for
    // the whole list. browse_pane() hangs this function on a switch over the same view, so it runs
    // apart from the window's key and a scroll step does not need a new window.
    const market::BrowseView view = market::browse_view(ui_of(core));
    auto column = kw::flex::Column{};
    for (std::size_t k = 0; k < view.items.size(); ++k) {
        const auto [id, count] = view.items[k];
        const auto name = kemu::game::catalog::name(id);
        // The row is keyed by item id and not by its place in the view, so an item that moves up
        // or down by scrolling keeps its key. The selected state is a bound callback for a similar
        // reason: another browsed item changes the highlight without new rows.
        auto row = kw::list::ListRow::tall()
                       .gap(6)
                       .on_click(send(MarketMsg{Kind::Browse, 0, id}))
                       .selected([id](const Core& a) {
                           const auto* m = market_of(a);
                           return m && m->browsed_item == id;
                       })
                       .child(item_picture(id, count))
                       .child(text(Text::literal(name ? std::string(*name) : std::string("(unnamed)")), 10, 4)
                                  .width(Size::fill(1))
                                  .named("name"))
                       .keyed(std::uint64_t{id});
        // `shift` moves the rows up by the part of the first row that is scrolled out. With a
        // shift of 10, row 0 starts at -10 and row 1 at browse_row_height - 10. The overhang at
        // the top and bottom is cut by the clip set on the list in browse_pane().
        const float top = static_cast<float>(k) * market::browse_row_height - view.shift;
        column = std::move(column).child(kw::placed(Element(std::move(row)), 0, top, market::browse_width, market::browse_row_height));
    }
    return kw::placed(Element(std::move(column)), 0, 0, market::browse_width, market::browse_view_height);
}

// Adds the left column to the body. The widgets' child() is called on a moved value and its result
// is assigned back, so `body` is whole again after each statement and must not be read in between.
// Everything is placed by coordinates: a changed height here does not push the elements below it,
// their own tops have to be changed too.
void browse_pane(kw::flex::Column& body) {
    // A category is known by its position in category_names: that index is sent in `p`, kept in
    // ui.category and compared with the weapon categories below. Sorting the names for display
    // would therefore select other categories.
    std::vector<Text> categories;
    for (const auto name : market::category_names) categories.push_back(Text::literal(std::string(name)));
    auto category = kw::select::Select::make("category", std::move(categories), std::nullopt, false, {})
                        .selected<Core>([](const Core& a) -> std::optional<std::size_t> { return ui_of(a).category; })
                        .on_pick([](std::size_t i) { return send(MarketMsg::page(Kind::Category, i)); });
    body = std::move(body).child(kw::placed(std::move(category), 0, 26, market::browse_width, 20));

    // The order of the three options is the meaning of `p` in a Hands message: 0 any, 1
    // one-handed, 2 two-handed.
    auto hands = kw::select::Select::make("slot", {Text(str::any_hand), Text(str::one_handed), Text(str::two_handed)}, std::nullopt,
                                          false, {})
                     .selected<Core>([](const Core& a) -> std::optional<std::size_t> { return ui_of(a).hands; })
                     .disabled<Core>([](const Core& a) {
                         // Usable for the categories from first_weapon_category to
                         // last_weapon_category, both included. Outside that range the select is
                         // disabled but still shows ui.hands, so an earlier choice is visible
                         // again as it was.
                         const std::size_t c = ui_of(a).category;
                         return c < market::first_weapon_category || c > market::last_weapon_category;
                     })
                     .on_pick([](std::size_t i) { return send(MarketMsg::page(Kind::Hands, i)); });
    body = std::move(body).child(kw::placed(std::move(hands), 0, 50, market::browse_width, 20));

    // The browser has no level or vocation filter: these stay unticked and disabled.
    const auto never = [](const Core&) { return false; };
    const auto always = [](const Core&) { return true; };
    body = std::move(body).child(pin(kw::check::Check::make<Core>("level", str::level, never).disabled<Core>(always), 0, 78));
    body = std::move(body).child(
        pin(kw::check::Check::make<Core>("vocation", str::vocation, never).disabled<Core>(always), 56, 78));
    // A single option, bound to index 0 and without an on_pick: there is nothing to choose, and no
    // message comes from it.
    auto requirement = kw::select::Select::make("requirement", {Text(str::any)}, std::nullopt, false, {})
                           .selected<Core>([](const Core&) -> std::optional<std::size_t> { return 0; })
                           .disabled<Core>(always);
    // At 126 and 80 wide, or after a wider "Vocation" and narrower, its right edge kept at the column's.
    Element requirement_el = kw::placed(std::move(requirement), 126, 74, 80, 20);
    requirement_el.common.layout.width = Size::automatic();
    // The body is wider than this column, so its right edge cannot serve here. The anchor goes to
    // the parent's left edge with a negative gap, which puts the right edge browse_width to the
    // right of it. At the usual text size that edge is at 126 + 80 = 206, where the button at 158
    // with its width of 48 ends too.
    requirement_el.common.layout.right = ku::layout::Anchor{std::nullopt, -market::browse_width, kw::Edge::Left};
    requirement_el.common.layout.not_before_x = ku::layout::Anchor{"vocation", 4, kw::Edge::Right};
    body = std::move(body).child(std::move(requirement_el));

    auto depot = kw::button::Button::toggle("depot_only", Text(str::show_depot_only), [](const Core& a) { return ui_of(a).depot_only; })
                     .on_click(send(Kind::DepotOnly));
    body = std::move(body).child(kw::placed(std::move(depot), 0, 98, market::browse_width, 16));

    // The scroll callbacks carry a float in the integer field `x`, so they must go through
    // with_float(), and the receiver must read them with number(). Reading `x` itself would give
    // the float's bit pattern.
    market::BrowseWell well;
    well.scroll = kw::bound<market::BrowseScroll>([](const Core& a) {
        // The stored offset may lie beyond the end once the list has become shorter, for example
        // under a narrower filter. It is clamped for display here and the state is left untouched.
        // std::clamp needs an upper bound not below the lower one, so browse_max_scroll() must
        // return at least 0 even for an empty list.
        const std::size_t n = ui_of(a).browse_items.size();
        return market::BrowseScroll{std::clamp(ui_of(a).browse_scroll, 0.0f, market::browse_max_scroll(n)), market::browse_view_height,
                                static_cast<float>(n) * market::browse_row_height};
    });
    well.wheel = [](float dy) { return send(MarketMsg::with_float(Kind::BrowseWheel, dy)); };
    well.scroll_to = [](float offset) { return send(MarketMsg::with_float(Kind::BrowseScrollTo, offset)); };
    Element list = Element::make(std::move(well)).named("list");
    // Needed because the first row may start above the well and the last may end below it; without
    // the clip they would be drawn over the neighbouring controls.
    list.common.clip = true;
    list.common.children.push_back(
        kw::switch_::Switch::bound<Core>([](const Core& a) { return market::browse_view(ui_of(a)); }, browse_rows));
    body = std::move(body).child(kw::placed(std::move(list), 0, 120, market::browse_width, market::browse_view_height));

    // Two ways to empty the search: the field's own control sends ClearSearch, the button beside
    // it sends ClearSearchAndFocus. The 3 is the search field's focus number, which must differ
    // from the form's 1 and 2.
    auto search = app_field([](const market::MarketUi& u) { return u.search_text; }, 3)
                      .search(send(Kind::ClearSearch))
                      .named("search");
    body = std::move(body).child(kw::placed(std::move(search), 0, 454, 154, 20));
    // Made as a toggle but bound to false, so it does not stay pressed: each click just sends its
    // message.
    auto all = kw::button::Button::toggle("all", Text(str::all), [](const Core&) { return false; })
                   .on_click(send(Kind::ClearSearchAndFocus))
                   .button_height(20);
    body = std::move(body).child(kw::placed(std::move(all), 158, 454, 48, 20));
}

// ---- Offer books

// A column heading; with a message it sorts its book when clicked.
Element head_cell(std::string_view key, Text label, Size width, float height, bool right, std::optional<ku::Msg> msg) {
    // Both results carry `key` and `width` on the outer element, so a row can treat plain and
    // clickable headings alike. The clickable one wraps the label in a SortCell and lets the label
    // fill it, so the area that takes the click is the whole column width and not just the text.
    auto name = text(std::move(label), 10, 0).right_aligned(right);
    if (!msg) return std::move(name).width(width).named(key);
    market::SortCell cell;
    cell.msg = std::move(*msg);
    Element e = Element::make(std::move(cell)).named(key);
    e.common.layout.width = width;
    e.common.layout.height = Size::fixed(height - 3);
    e.common.children.push_back(std::move(name).width(Size::fill(1)).named("label"));
    return e;
}

// One side of the book (1 sell offers, 0 buy offers) under its sortable heading.
Element book(std::string_view key, std::uint8_t side, std::vector<market::OfferRow> rows, bool descending,
             std::uint8_t column, const Measures& cols) {
    // A heading without `sorts` gets no message and thus no click and no arrow. The order of the
    // entries is the order of the columns, and the cells of the rows below must be added in the
    // same order with the same widths.
    struct Heading {
        std::string_view key;
        Str label;
        Size width;
        std::optional<std::uint8_t> sorts;
    };
    // The player's column keeps at least the width it has at the usual text size, so that "Seller" and a
    // player's name stay whole when the number columns widen; the book grows instead.
    const Heading headings[] = {{"player", Str(side == 1 ? 362 : 363), Size::automatic(), market::sort_name},
                                {"amount", 364, Size::fixed(cols.amount), market::sort_amount},
                                {"total", 365, Size::fixed(cols.total), market::sort_total},
                                {"piece", 366, Size::fixed(cols.piece), market::sort_piece},
                                {"end", 367, Size::fixed(cols.end), std::nullopt}};
    // The insets and gaps fix when a book outgrows book_width: 474 - 12 for the insets - 24 for
    // four gaps - 160 for the player leaves 278 px. Once the four number columns together need
    // more than that, the book becomes wider than 474.
    auto header = kw::flex::Row{}.named("header").width(Size::fill(1)).height(Size::fixed(cols.header)).padding(6, 3, 6, 0).gap(6);
    for (const Heading& h : headings) {
        Text label(h.label);
        std::optional<ku::Msg> msg;
        if (h.sorts) {
            // The sorted column's text is replaced by the form with the sort mark, 372 for
            // descending and 371 for ascending. The message names the column but not a direction,
            // so what a second click on the same heading does is decided where the message is
            // applied.
            if (*h.sorts == column) {
                label = Text::fmt(Str(descending ? 372 : 371), {{"col", ku::strings::en(h.label)}});
            }
            msg = send(MarketMsg{side == 1 ? Kind::SortSell : Kind::SortBuy, *h.sorts});
        }
        Element cell = head_cell(h.key, std::move(label), h.width, cols.header, h.key != "player", std::move(msg));
        // The minimum is set on the heading alone. It widens the header, the shelf with its
        // automatic width follows, and the rows fill the shelf.
        if (h.key == "player") cell.common.layout.min_w = book_player;
        header = std::move(header).child(std::move(cell));
    }

    // The rows are captured at build time, so the source returns the same rows at each call and a
    // changed book shows up through a new window key. Time and counter together name an offer, and
    // the row key joins them, as in "1700000000-12".
    auto list = kw::list::List::keyed(
                    [rows = std::move(rows)](const Core&) { return rows; },
                    [](const market::OfferRow& r) { return fmt::format("{}-{}", r.time, r.counter); },
                    [cols](market::OfferRow r) {
                        // The id is copied out first because the row's strings are moved into the
                        // cells afterwards. Mind the order: ui.selected compares as time, then
                        // counter, while MarketMsg has `w` for the counter before `x` for the
                        // time, so the message below takes id.second first.
                        const std::pair id{r.time, r.counter};
                        const auto cell = [](std::string_view name, std::string value, float width) {
                            return text(Text::literal(std::move(value)), 10, 0)
                                .right_aligned()
                                .width(Size::fixed(width))
                                .named(name);
                        };
                        // An offer without a name gets the "anonymous" text in another tone, which
                        // also sets it apart from a player who happens to have that name.
                        auto player = r.name ? text(Text::literal(*r.name), 10, 0) : text(Text(str::anonymous), 10, 2);
                        return kw::list::ListRow::make()
                            .gap(6)
                            .width(Size::fill(1))
                            .selected([id](const Core& a) { return ui_of(a).selected == id; })
                            .on_click(send(MarketMsg{Kind::Select, 0, id.second, id.first}))
                            .child(std::move(player).width(Size::fill(1)).named("player"))
                            .child(cell("amount", std::move(r.amount), cols.amount))
                            .child(cell("total", std::move(r.total), cols.total))
                            .child(cell("piece", std::move(r.piece), cols.piece))
                            .child(cell("end", std::move(r.end), cols.end));
                    })
                    .row_height(book_row)
                    .named("rows")
                    .width(Size::fill(1))
                    .height(Size::fixed(book_height - cols.header));
    // The shelf keeps its height and the rows get what the header leaves: with a header of 16 that
    // is 112 px, seven rows of 16; with a header of 19 it is 109 px, six whole rows and part of a
    // seventh. This is why a taller book header adds nothing to Measures::growth().
    Element shelf = kw::flex::Column{}.named(key).size(Size::automatic(), Size::fixed(book_height));
    shelf.common.layout.min_w = book_width;
    return std::move(shelf)
        .child(std::move(header))
        .child(std::move(list));
}

// ---- Own-offer and history tables

Element own_table(std::string_view key, std::vector<market::OwnRow> rows, std::size_t visible, bool history,
                  const Measures& cols) {
    const auto heading = [](std::string_view name, Str label, float width, bool right) {
        return text(Text(label), 10, 0).right_aligned(right).width(Size::fixed(width)).named(name);
    };
    // The item column fills what the fixed columns leave. History adds a type column before the
    // amounts and a state column at the end; the row builder below repeats both conditions and the
    // widths 44 and 82, and the columns line up just as long as the two agree.
    auto header = kw::flex::Row{}
                      .named("header")
                      .width(Size::fill(1))
                      .height(Size::fixed(cols.header))
                      .padding(1, 3, 6, 0)
                      .gap(6)
                      .child(text(Text(str::market_item_header), 10, 0).width(Size::fill(1)).named("item"));
    if (history) header = std::move(header).child(heading("type", 369, 44, false));
    header = std::move(header)
                 .child(heading("amount", 364, cols.own_amount, true))
                 .child(heading("piece", 366, cols.own_piece, true))
                 .child(heading("total", 365, cols.own_total, true));
    if (history) {
        header = std::move(header).child(
            kw::flex::Row{}.named("state").width(Size::fixed(82)).padding(12, 0, 0, 0).child(text(Text(str::state), 10, 0)));
    }

    // Pairs a row with its place in the table, because the list's key function sees one entry and
    // not its index.
    struct Entry {
        market::OwnRow row;
        std::size_t position;
    };
    std::vector<Entry> entries;
    // Moves the rows out of `rows`, which is this function's own copy, so the caller's key stays
    // intact for later comparison.
    for (std::size_t i = 0; i < rows.size(); ++i) entries.push_back({std::move(rows[i]), i});
    auto list =
        kw::list::List::keyed(
            [entries = std::move(entries)](const Core&) { return entries; },
            [history](const Entry& e) {
                // History rows are keyed by position, so two entries with the same time and
                // counter still get different keys. Own offers are keyed by the offer itself and
                // keep their key when another offer is removed.
                return history ? std::to_string(e.position) : fmt::format("{}-{}", e.row.time, e.row.counter);
            },
            [history, cols](Entry e) {
                market::OwnRow& r = e.row;
                const auto cell = [](std::string_view name, std::string value, float width) {
                    return text(Text::literal(std::move(value)), 10, 0).right_aligned().width(Size::fixed(width)).named(name);
                };
                auto row = kw::list::ListRow::tall()
                               .gap(6)
                               .width(Size::fill(1))
                               .child(item_picture(r.item, 1))
                               .child(text(Text::literal(std::move(r.item_name)), 10, 0).width(Size::fill(1)).named("item"));
                if (history) {
                    row = std::move(row).child(text(Text(Str(r.kind == 0 ? 386 : 387)), 10, 0).width(Size::fixed(44)).named("type"));
                }
                row = std::move(row)
                          .child(cell("amount", std::move(r.amount), cols.own_amount))
                          .child(cell("piece", std::move(r.piece), cols.own_piece))
                          .child(cell("total", std::move(r.total), cols.own_total));
                if (history) {
                    constexpr std::uint8_t state_tones[] = {0, 2, 2, 7};
                    // Guards both uses of the state: the index into the four tones and the string
                    // number 390 + state. State 3 gives string 393 and tone 7; a state of 4 or
                    // more is treated as 0 and gives string 390 and tone 0.
                    const std::uint8_t state = r.state < 4 ? r.state : 0;
                    row = std::move(row).child(kw::flex::Row{}
                                                   .named("state")
                                                   .width(Size::fixed(82))
                                                   .padding(12, 0, 0, 0)
                                                   .child(text(Text(Str(390 + state)), 10, state_tones[state]).named("value")));
                    // History rows leave here, before selection and click are attached: they
                    // cannot be picked, so they do not touch ui.selected, which the books and the
                    // own offers share.
                    return row;
                }
                const std::pair id{r.time, r.counter};
                return std::move(row)
                    .selected([id](const Core& a) { return ui_of(a).selected == id; })
                    .on_click(send(MarketMsg{Kind::Select, 0, id.second, id.first}));
            })
            .row_height(own_row)
            .named("rows")
            .width(Size::fill(1))
            .height(Size::fixed(own_row * static_cast<float>(visible)));
    // The height follows `visible` and not the number of rows: five visible rows under a header of
    // 16 take 5 * 34 + 16 = 186 px even when the table holds fewer. The callers compute the
    // positions below the table from the same sum.
    return kw::flex::Column{}
        .named(key)
        .size(Size::fixed(own_width), Size::fixed(own_row * static_cast<float>(visible) + cols.header))
        .child(std::move(header))
        .child(std::move(list));
}

// Stacks two tables whose heights vary, so each top is derived from the one before. With captions
// and headers of 16 and five rows in both tables, the buy table starts at 44, the sell caption at
// 44 + 16 + 170 + 12 = 242, the sell table at 258 and the cancel button at 258 + 16 + 170 + 8 =
// 452.
void my_offers(kw::flex::Column& body, const market::MarketKey& key, const Measures& cols) {
    // Both counts go in together because the tables share the height of one page: the rows shown
    // for one side limit what is left for the other.
    const market::OwnTableRows split = market::own_table_rows(key.own_buy.size(), key.own_sell.size());
    const float buy_rows = static_cast<float>(split.buy), sell_rows = static_cast<float>(split.sell);
    const float buy_top = 28 + cols.form_caption;
    const float sell_caption = buy_top + cols.header + own_row * buy_rows + 12;
    const float sell_top = sell_caption + cols.form_caption;
    body = std::move(body)
               .child(pin(text(Text(str::buy_offers), 12, 1).named("buy_caption"), 0, 28))
               .child(pin(own_table("own_buy", key.own_buy, split.buy, false, cols), 0, buy_top))
               .child(pin(text(Text(str::sell_offers), 12, 1).named("sell_caption"), 0, sell_caption))
               .child(pin(own_table("own_sell", key.own_sell, split.sell, false, cols), 0, sell_top));
    // The disabled state and the tooltip make the same test, so a disabled button comes with its
    // reason. The test asks for an own offer and not merely for a selection, since rows of the
    // offer books write to ui.selected as well. Without a market the button counts as unselected.
    auto cancel = kw::button::Button::label(Text(str::cancel_offer), send(Kind::CancelSelected))
                      .named("cancel")
                      .style(kw::button::ButtonStyle::Danger)
                      .disabled([](const Core& a) {
                          const auto* m = market_of(a);
                          return !m || !market::own_offer_selected(ui_of(a), *m);
                      })
                      .hint([](const Core& a) -> std::optional<std::string> {
                          const auto* m = market_of(a);
                          if (m && market::own_offer_selected(ui_of(a), *m)) return std::nullopt;
                          return std::string(market::select_own_offer_text);
                      })
                      .on_refused_click(send(Kind::CancelSelected));
    // Its right edge is at 604 + 84 = 688, the tables' own_width.
    body = std::move(body).child(kw::placed(std::move(cancel), 604, sell_top + cols.header + own_row * sell_rows + 8, 84, 16));
}

void history_page(kw::flex::Column& body, const market::MarketKey& key, const Measures& cols) {
    // The table's height depends on the number of entries, as decided by history_table_rows().
    const std::size_t visible = market::history_table_rows(key.history.size());
    const bool empty = key.history.empty();
    const float top = 28 + cols.form_caption + 2;
    body = std::move(body)
               .child(pin(text(Text(str::completed_offers), 12, 1).named("caption"), 0, 28))
               .child(pin(own_table("history", key.history, visible, true, cols), 0, top));
    // The note lies over the table's first row, below the header: with measures of 16 the table
    // starts at 46 and the note at 46 + 16 + 11 = 73.
    if (empty) body = std::move(body).child(pin(text(Text(str::no_completed_offers), 10, 2).named("empty"), 6, top + cols.header + 11));
}

// ---- Offers area and the offer form (view 0)

void offers_pane(kw::flex::Column& body, const market::MarketKey& key, const Measures& cols) {
    using kw::picture::Pic;
    // Without an item the picture stays in place with an empty Pic. With one, the value has the
    // packing of item_picture(), with a count of 1.
    Pic pic;
    if (key.item) pic = Pic{Pic::Item{std::uint64_t{*key.item} | std::uint64_t{1} << 16}};
    body = std::move(body).child(kw::placed(kw::picture::Picture::of(pic).named("picture"), 214, 26, 34, 34));
    // The name reaches up to the detail tabs, whose width grows with the text.
    const auto before_tabs = [](Element e) {
        // Left and right are both set, so the width follows from the space between x = 256 and the
        // tabs. The anchor finds them by the name "subtabs"; renaming the tabs means renaming it
        // here.
        e = pin(std::move(e), 256, 37);
        e.common.layout.right = ku::layout::Anchor{"subtabs", 6, kw::Edge::Left};
        return e;
    };
    if (key.item) {
        const auto name = kemu::game::catalog::name(*key.item);
        auto label = text(Text::literal(name ? std::string(*name) : fmt::format("Item #{}", *key.item)), 12, 4)
                         .bold()
                         .named("name");
        body = std::move(body).child(before_tabs(std::move(label)));
    } else {
        body = std::move(body).child(before_tabs(text(Text(str::select_item_to_browse), 10, 2).named("name")));
    }
    // The order of the pages gives the numbers in detail_tab: 0 offers, 1 details, 2 statistics.
    // The tab shown is read by a callback, but the content under it comes from the key, so
    // detail_tab stands in the key as well.
    Element subtabs = kw::tabs::Tabs::make(
        "subtabs", {kw::tabs::Page::of(str::offers), kw::tabs::Page::of(str::details), kw::tabs::Page::of(str::statistics)},
        [](const Core& a) { return ui_of(a).detail_tab; },
        [](std::size_t i) { return send(MarketMsg::page(Kind::DetailTab, i)); });
    subtabs.common.layout.right = kw::to_parent(kw::Edge::Right, 0);
    subtabs.common.layout.top = kw::to_parent(kw::Edge::Top, 34);
    body = std::move(body).child(std::move(subtabs));

    // Details and statistics share one element and differ in key.pane_text, which arrives ready to
    // show. It ends at 70 + 302 = 372, the same line as the lower book (244 + 128), just above the
    // form's rule at 380. Other tab values fall through to the books.
    if (key.detail_tab == 1 || key.detail_tab == 2) {
        auto detail = kw::flex::Column{}.named("detail").padding(6, 6, 6, 0).child(
            text(key.pane_text, 10, 4).width(Size::fill(1)).named("text"));
        body = std::move(body).child(kw::placed(std::move(detail), 214, 70, book_width, 302));
    } else {
        // The sides cross over: buying takes a sell offer, so Buy Now needs side 1 and Sell Now
        // side 0, and another value disables both. key.sort holds two pairs, the descending flag
        // and the column of the sell book at 0 and 1, those of the buy book at 2 and 3. The names
        // "sell_offers" and "buy_offers" given to beside_book() must match the names of the books.
        const std::uint8_t side = key.selection_side;
        body = std::move(body)
                   .child(pin(text(Text(str::sell_offers), 12, 1).named("sell_caption"), 214, 70))
                   .child(beside_book(spend_button(str::buy_now, Kind::BuySelected, Spend::Buy, side == 1,
                                                   market::select_sell_offer_text)
                                          .named("buy_now"),
                                      "sell_offers", 68))
                   .child(pin(book("sell_offers", 1, key.sell_rows, key.sort[0] != 0, key.sort[1], cols), 214, 88))
                   .child(pin(text(Text(str::buy_offers), 12, 1).named("buy_caption"), 214, 226))
                   .child(beside_book(spend_button(str::sell_now, Kind::SellSelected, Spend::Sell, side == 0,
                                                   market::select_buy_offer_text)
                                          .named("sell_now"),
                                      "buy_offers", 224))
                   .child(pin(book("buy_offers", 0, key.buy_rows, key.sort[2] != 0, key.sort[3], cols), 214, 244));
    }
}

void offer_field(kw::flex::Column& body, const Measures& cols) {
    // The rows of the form hang on these two sums. With captions of 16 and 12 the captions lie at
    // 404 and the fields at 416; with 19 and 15 they lie at 407 and 422. Those 6 px are the `form`
    // term of Measures::growth(), so a further text row here needs its share there.
    const float captions = form_top + cols.form_caption, fields = captions + cols.field_caption;
    body = std::move(body)
               .child(kw::placed(kw::rule::Rule{}, 214, form_rule, book_width, 1))
               .child(pin(text(Text(str::create_offer_caption), 12, 1).named("create_caption"), 214, form_top))
               .child(pin(text(Text(str::offer_type_caption), 10, 2).named("type_caption"), 214, captions))
               .child(pin(text(Text(str::piece_price), 10, 2).named("piece_caption"), 286, captions))
               .child(pin(text(Text(str::offer_amount_caption), 10, 2).named("amount_caption"), 390, captions))
               .child(pin(text(Text(str::total_price), 10, 2).right_aligned().width(Size::fixed(100)).named("total_caption"), 454, captions));
    // Option 0 is buy and option 1 is sell, the numbers that ui.offer_kind and the OfferKind
    // message use.
    auto kind = kw::select::Select::make("type", {Text(str::offer_kind_buy), Text(str::offer_kind_sell)}, std::nullopt, false, {})
                    .selected<Core>([](const Core& a) -> std::optional<std::size_t> { return ui_of(a).offer_kind; })
                    .on_pick([](std::size_t i) { return send(MarketMsg::page(Kind::OfferKind, i)); });
    auto price = app_field([](const market::MarketUi& u) { return u.price_text; }, 1)
                     .align(kw::field::FieldAlign::Right)
                     .named("piece");
    auto amount = app_field([](const market::MarketUi& u) { return u.amount_text; }, 2)
                      .align(kw::field::FieldAlign::Right)
                      .named("amount");
    // Computed from the typed price and amount at each read, so it follows the typing without a
    // new window. The minimum width of 100 equals the caption's fixed width, which keeps both
    // right edges at 554 for totals that fit.
    auto total = kw::label::Label::bound([](const Core& a) { return gold(market::offer_total(ui_of(a))); })
                     .text_size(10)
                     .tone(Tone::Bright)
                     .right_aligned()
                     .min_w(100)
                     .named("total");
    auto anonymous = kw::check::Check::make<Core>("anonymous", str::anonymous, [](const Core& a) { return ui_of(a).anonymous; })
                         .on_click(send(Kind::Anonymous));
    auto fee = kw::flex::Row{}
                   .named("fee")
                   .gap(2)
                   .child(text(Text(str::fee), 10, 2).named("caption"))
                   .child(kw::label::Label::bound([](const Core& a) { return gold(market::market_fee(ui_of(a))); })
                              .text_size(10)
                              .tone(Tone::Bright)
                              .named("value"));
    // Returns the reason why no offer can be created, or nothing. One function feeds the disabled
    // state and the tooltip, so they agree. The market is fetched at each call and may be null,
    // which create_blocked() has to handle.
    const auto create_blocked = [](const Core& a) {
        return a.feature<MarketFeature>().state.create_blocked(market_of(a), a.clock.now());
    };
    auto create = kw::button::Button::label(Text(str::create_offer), send(Kind::Create))
                      .named("create")
                      .disabled([create_blocked](const Core& a) { return create_blocked(a).has_value(); })
                      .busy([](const Core& a) { return requests_of(a).waiting(Spend::Create, a.clock.now()); })
                      .hint(create_blocked)
                      .on_refused_click(send(Kind::Create))
                      .style(kw::button::ButtonStyle::Primary)
                      .button_height(20);
    // The distances fit exactly at the usual size: the total ends at 454 + 100 = 554, and 16 more
    // is the 570 of the checkbox. A total of 120 px ends at 574 and moves the checkbox to 590. The
    // create button ends at 600 + 88 = 688, level with the rule above it (214 + 474).
    body = std::move(body)
               .child(kw::placed(std::move(kind), 214, fields, 64, 20))
               .child(kw::placed(std::move(price), 286, fields, 96, 20))
               .child(kw::placed(std::move(amount), 390, fields, 56, 20))
               .child(pin(std::move(total), 454, fields + 5))
               .child(after(pin(std::move(anonymous), 570, fields + 4), "total", 16))
               .child(pin(std::move(fee), 214, fields + 31))
               .child(kw::placed(std::move(create), 600, fields + 26, 88, 20));
}

// ---- The window

void top_row(kw::flex::Column& body) {
    // The page order gives the numbers in ui.view, which market_root() uses to choose what to
    // build.
    Element tabs = kw::tabs::Tabs::make(
        "tabs", {kw::tabs::Page::of(str::market_offers), kw::tabs::Page::of(str::my_offers), kw::tabs::Page::of(str::history)},
        [](const Core& a) { return ui_of(a).view; },
        [](std::size_t i) { return send(MarketMsg::page(Kind::View, i)); });
    auto balance = kw::flex::Row{}
                       .named("balance")
                       .gap(2)
                       .right(kw::to_parent(kw::Edge::Right, 0))
                       .top(kw::to_parent(kw::Edge::Top, 4))
                       .child(text(Text(str::balance), 10, 0).named("caption"))
                       .child(kw::label::Label::bound([](const Core& a) {
                                  // A missing market reads as a balance of 0, so the binding has a
                                  // value to show even when it is read after the market has gone.
                                  const auto* m = market_of(a);
                                  return gold(m ? m->balance : 0);
                              })
                                  .text_size(10)
                                  .tone(Tone::Gold)
                                  .right_aligned()
                                  .named("value"));
    body = std::move(body).child(pin(std::move(tabs), 0, 0)).child(std::move(balance));
}

// Builds the tab row and then the parts of one view; a view other than 0 and 1 gives the history.
// The pages reuse names such as "sell_caption" and "buy_caption", which works because two pages
// are not built into the same body. Whatever is read from `key` here is fixed until the next
// build; what must change in between has to be a bound callback.
ku::tree::RootSpec market_root(const market::MarketKey& key, const Measures& cols) {
    auto body = kw::flex::Column{};
    top_row(body);
    if (key.view == 0) {
        browse_pane(body);
        offers_pane(body, key, cols);
        offer_field(body, cols);
    } else if (key.view == 1) {
        my_offers(body, key, cols);
    } else {
        history_page(body, key, cols);
    }
    // The strip along the title moves the window.
    auto title = kw::flex::Column{}
                     .named("title")
                     .height(Size::fixed(16))
                     .left(kw::to_parent(kw::Edge::Left, 0))
                     .right(kw::to_parent(kw::Edge::Right, 0))
                     .top(kw::to_parent(kw::Edge::Top, 0))
                     .move_handle()
                     .hit(ku::input::Solid);
    // The close control sends Leave, and sync_market_root() closes the root when no market is left
    // to make a key from. In the bottom row the empty column between the two buttons fills the
    // free width and so pushes Refresh to the right end.
    auto window = kw::window::Window::make(root_name)
                      .titled(Text(str::market))
                      .with_close()
                      .on_close(send(Kind::Leave))
                      .at_least(window_width, window_height + cols.growth())
                      .child(std::move(title))
                      .with_body(Element(std::move(body)))
                      .button(kw::button::Button::label(Text(str::reset_market), send(Kind::Reset)).named("reset").button_height(20))
                      .button(kw::flex::Column{}.width(Size::fill(1)).height(Size::fixed(1)))
                      .button(kw::button::Button::label(Text(str::refresh_offers), send(Kind::Refresh)).named("refresh").button_height(20));
    auto root = kw::window::Window::root(std::move(window));
    root.host_painted = true;
    return root;
}

}  // namespace

// Compares what should be shown with what was last built and takes one of three ways: close when
// there is no market to show, update just the inert flag when nothing has changed, or build anew.
// Repeated calls without a change are therefore cheap, and calling it after a change of state is
// enough to bring the window up to date.
void MarketFeature::sync_market_root(bool inert) {
    // Only over a world on screen: while a reconnect runs the band paints no market, so no window of it stays.
    const bool shown = core.screen == Screen::InGame && core.in_world;
    const auto& game = core.game;
    // Null covers every reason not to show the window, so the rest of the function tests the key
    // alone.
    const kemu::game::MarketState* open = shown && game && game->trade->market ? &*game->trade->market : nullptr;
    std::optional<market::MarketKey> key;
    if (open) key = market::market_key(state.ui, *open, market::unix_now(core.clock.wall_now()));
    // Runs before the tree is touched, because the rows and the scroll range are read from
    // ui.browse_items when the window is framed below. With no market it is given null.
    state.refresh_browse_items(key ? open : nullptr);

    // The selects' menus are closed by their own names, so a new select in this window needs its
    // menu in select_menus, or the menu could stay open without it.
    const auto close_all = [](kemu::ui::tree::Ui& tree) {
        tree.close(root_name);
        for (const auto menu : select_menus) tree.close(menu);
    };
    if (!key) {
        // Nothing to close without a tree; a window closed by other means is closed with its menus too.
        if (core.ui.state != ui_bridge::UiSlot::State::Ready) {
            // Forgets what was built, so that a later opening with an equal key is not taken for
            // the window that is already there.
            state.window_key.reset();
            return;
        }
        core.with_ui([&](kemu::ui::tree::Ui& tree) {
            // Either sign is enough: a remembered key without an open root still has menus to
            // close, and an open root without a remembered key must not stay either. With neither,
            // the tree is left alone, which is the usual case while no market is open.
            if (state.window_key || tree.is_open(root_name)) close_all(tree);
            state.window_key.reset();
        });
        return;
    }
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        // Keys and typed text pass the window to the market's keys (MarketFeature::market_keys), which stand
        // in the fixed order of the windows' keys. A new text size measures the window anew.
        const Measures cols = measures_for(tree.metrics);
        // The open test is needed beside the two comparisons: a root closed by other means leaves
        // key and measures equal, and the window would not come back. `inert` is not part of the
        // key, so it is passed on even when nothing is rebuilt.
        if (state.window_key == key && state.window_measures == cols && tree.is_open(root_name)) {
            tree.set_inert(root_name, inert);
            return;
        }
        // The same call serves the first opening and a rebuild under the same name. The new root
        // does not take over the inert flag by itself here; it is set again right after.
        tree.open(market_root(*key, cols));
        state.window_measures = cols;
        tree.set_inert(root_name, inert);
        // Must come before the log below, which reads the tabs' rectangles out of the tree: the
        // new root is framed at once instead of waiting for the next frame. The bindings get the
        // core as const, so reading a value for display cannot change the state.
        tree.frame_root(root_name, kemu::ui::AppRef(std::as_const(core)), core.clock.now());
        // Moved after market_root() has read it; from here on the key is empty of use and is read
        // through `k`, which refers to the stored one.
        state.window_key = std::move(key);
        const auto& k = *state.window_key;
        // What was built and where its page tabs lie, for whoever drives the window from outside.
        const auto tab = [&](std::string_view n) { return app::part_rect_text(tree, root_name, n); };
        // An absent item is logged as -1, which no 16-bit id can be. "tabs/0" to "tabs/2" are the
        // pages of the element named "tabs" in top_row(), so a new name there has to be repeated
        // here.
        spdlog::info("market: window built view={} tab={} item={} sell={} buy={} own_buy={} own_sell={} history={} "
                     "tabs={};{};{}",
                     k.view, k.detail_tab, k.item ? static_cast<int>(*k.item) : -1, k.sell_rows.size(), k.buy_rows.size(),
                     k.own_buy.size(), k.own_sell.size(), k.history.size(), tab("tabs/0"), tab("tabs/1"), tab("tabs/2"));
        app::log_window_shown(tree, root_name);
    });
}

}  // namespace vandel::app::market
