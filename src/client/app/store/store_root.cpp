// The store window and its confirmation dialog: built from their keys, kept in step with the store by the store
// feature's `sync_store_root` on every reconciliation, and the window painted by the modal band with the store's
// own painter. What changes often (coins, status, the account line, the selection, the panel) follows the store
// through bindings and the panel's switch, never through the keys. UI thread only.

#include "client/app/core.hpp"
#include "client/app/store/store_feature.hpp"

#include <cmath>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "base/text.hpp"
#include "client/app/keyed_root.hpp"
#include "client/app/store/store_msg.hpp"
#include "client/app/store/store_painter.hpp"
#include "client/app/store/store_ui.hpp"
#include "client/chrome/item_sprites.hpp"
#include "client/chrome/torch.hpp"
#include "dat/spr.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "ui/paint.hpp"
#include "ui/scale.hpp"
#include "ui/string_names.hpp"
#include "ui/text.hpp"
#include "ui/tokens.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/card.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/group.hpp"
#include "ui/widgets/key_value.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/modal.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/rule.hpp"
#include "ui/widgets/state_view.hpp"
#include "ui/widgets/switch.hpp"
#include "ui/widgets/tabs.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::store {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Size;
using ku::strings::Text;
using Element = ku::tree::Element;
using Tone = kw::label::Tone;
using Kind = StoreMsg::Kind;

constexpr float window_width = 520, window_height = 420;
constexpr float list_top = 46, list_height = 318, row_height = 34;
// The panel stands 8 px right of the list.
constexpr float product_gap = 8, product_width = 256;
// A list row: 1 px inset, the 34 px picture, two 6 px gaps, the name, the price and the 6 px inset; the list's
// scroll bar strip beside it.
constexpr float row_chrome = 1 + 34 + 6 + 6 + 6, list_bar = 9;
constexpr float panel_text_left = 50, panel_text_width = 198;
constexpr float confirm_width = 300;
// The product panel's rows at the smallest text size, each step growing with the text: a title line, the variant
// under the title, a description line, the caption of the choices, a choice; the rule above the price.
constexpr float title_step = 12.5f, variant_step = 14.5f, line_step = 16, choose_step = 14, choice_height = 22;
constexpr float price_rule = 284;
constexpr std::int64_t day = 86400;
// The client's colour for a refusal of what the player asked.
constexpr ku::tokens::Srgb8 refusal_colour{255, 96, 96, 255};

ku::Msg store_msg(Kind kind, std::uint64_t value = 0) {
    return ku::Msg(ui_bridge::UiMsg{StoreMsg{kind, value}});
}

Element at(Element e, float x, float y) { return kw::pinned(std::move(e), x, y); }

Element at(Element e, float x, float y, float w) {
    e = kw::pinned(std::move(e), x, y);
    e.common.layout.width = Size::fixed(w);
    return e;
}

kw::label::Label label(Text text, std::int8_t size, Tone tone) {
    return kw::label::Label::of(std::move(text)).text_size(size).tone(tone);
}

std::string resolved(const Text& text) { return text.resolve().str(); }

// Seconds since the epoch on the wall clock; 0 before it.
std::int64_t wall_seconds(const Core& core) {
    const auto since = std::chrono::duration_cast<std::chrono::seconds>(core.clock.wall_now().time_since_epoch()).count();
    return std::max<std::int64_t>(since, 0);
}

// ---- The window's parts.

Element coin_line() {
    auto caption = kw::label::Label::bound([](const StoreFeature& store) {
                       const auto& s = store.window;
                       return Text(s.coins || s.credentials ? ku::strings::str::your_coins : ku::strings::str::log_in_to_buy);
                   })
                       .text_size(12)
                       .tone(Tone::Normal)
                       .keyed("caption");
    auto value = kw::label::Label::bound([](const StoreFeature& store) { return Text::literal(coin_value_text(store.window)); })
                     .text_size(12)
                     .tone(Tone::Amber)
                     .keyed("value");
    Element line = at(kw::flex::Row{}.gap(2).keyed("coins").child(std::move(caption)).child(std::move(value)), 0, 26);
    // The note after it starts at 110 px or after the coins, whichever is further.
    line.common.layout.min_w = 102;
    return line;
}

// The account's line at the right end: the VIP days, else the free account (one of the two is empty), each as
// wide as its text, the VIP line outermost.
Element account_label(std::string_view name, bool vip) {
    Element e = kw::label::Label::bound([vip](const Core& core) { return account_line(core, vip); })
                    .text_size(12)
                    .tone(vip ? Tone::Green : Tone::Bright)
                    .keyed(name);
    e.common.layout.top = kw::to_parent(kw::Edge::Top, 26);
    e.common.layout.right = vip ? kw::to_parent(kw::Edge::Right, 0) : ku::layout::Anchor{"vip", 0, kw::Edge::Left};
    return e;
}

// The note between the coins and the account's line, cut short where a larger text leaves it too little room.
Element purchase_note() {
    Element e = label(Text(ku::strings::str::purchases_arrive_in_game), 10, Tone::Muted).keyed("note");
    e.common.layout.top = kw::to_parent(kw::Edge::Top, 27);
    e.common.layout.left = ku::layout::Anchor{"coins", 8, kw::Edge::Right};
    e.common.layout.right = ku::layout::Anchor{"account", 8, kw::Edge::Left};
    return e;
}

Element list_row(std::size_t i, const StoreRow& row) {
    auto name = kw::label::Label::of(Text::literal(row.name)).text_size(10).tone(Tone::White).width(Size::fill(1)).keyed("name");
    auto price = label(coins(row.price, row.several), 10, Tone::Amber).keyed("price");
    return kw::list::ListRow::tall()
        .gap(6)
        .width(Size::fill(1))
        .height(Size::fixed(row_height))
        .on_click(store_msg(Kind::SelectStoreGroup, i))
        .selected([i, group = row.name](const StoreFeature& store) {
            const auto& selected = store.window.group;
            return selected ? *selected == group : i == 0;
        })
        .child(store_pic(row_picture | static_cast<std::uint32_t>(i)))
        .child(std::move(name))
        .child(std::move(price))
        .keyed(std::uint64_t{i});
}

Element product_list(const std::vector<StoreRow>& rows, float list_width) {
    std::vector<std::pair<std::size_t, StoreRow>> items;
    for (std::size_t i = 0; i < rows.size(); ++i) items.emplace_back(i, rows[i]);
    Element list = kw::list::List::keyed([items](const StoreFeature&) { return items; },
                                         [](const std::pair<std::size_t, StoreRow>& item) { return item.first; },
                                         [](std::pair<std::size_t, StoreRow> item) { return list_row(item.first, item.second); })
                       .row_height(row_height)
                       .named("list");
    return kw::placed(std::move(list), 0, list_top, list_width, list_height);
}

Element list_notice(Element notice, float list_width) {
    return kw::placed(kw::flex::Column{}.named("list").child(std::move(notice)), 0, list_top, list_width, list_height);
}

Element product_box(float list_width) {
    auto view = kw::switch_::Switch::bound<StoreFeature>(
        [](const StoreFeature& store) { return store.window.panel; },
        [](const StoreFeature& store) -> Element {
            if (store.window.panel) return store_panel(*store.window.panel);
            return kw::flex::Column{}.width(Size::fill(1)).height(Size::fill(1));
        });
    view.common.layout.width = Size::fill(1);
    view.common.layout.height = Size::fill(1);
    return kw::placed(kw::group::Group{}.named("product").child(std::move(view)), list_width + product_gap, list_top,
                      product_width, list_height);
}

}  // namespace

namespace {

std::string confirm_title(const StoreOffer& offer) {
    return offer.variant ? fmt::format("{} ({})", offer.group, *offer.variant) : offer.description;
}

// The lines under the confirmation's rows: why it cannot be bought, then, whatever the state, where an inbox
// entry goes.
std::vector<std::pair<ku::strings::Str, Tone>> confirm_notes(const ConfirmLayout& c, const StoreOffer& offer) {
    std::vector<std::pair<ku::strings::Str, Tone>> notes;
    if (c.state == ConfirmLayout::State::ShortOfCoins) notes.emplace_back(348, Tone::Red);
    if (c.state == ConfirmLayout::State::NotOnSale) notes.emplace_back(349, Tone::Red);
    if (offer.inbox) {
        notes.emplace_back(350, Tone::Gold);
        notes.emplace_back(351, Tone::Gold);
    }
    return notes;
}

}  // namespace

std::string coin_value_text(const StoreWindow& store) {
    if (store.coins) return std::to_string(*store.coins);
    // Someone is logged in whose balance is not known (yet): while it is asked, or, when it could not be, with
    // the status line saying why.
    return store.credentials ? "\u2026" : "";
}

std::string status_text(const StoreWindow& store) {
    if (store.status) return *store.status;
    if (const auto* failed = std::get_if<OffersFailed>(&store.offers)) return failed->why;
    return "";
}

Text coins(std::uint32_t n, bool from) {
    return Text::fmt(from ? ku::strings::str::from_n_coins : ku::strings::str::n_coins, {{"n", std::to_string(n)}});
}

Text account_text(std::optional<std::int64_t> vip_until, std::int64_t now, bool vip) {
    if (!vip_until) return Text::literal("");
    std::int64_t left = 0;
    if (__builtin_sub_overflow(*vip_until, now, &left)) {
        left = now > 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    if (left > day) {
        if (!vip) return Text::literal("");
        const std::int64_t days = left / day + (left % day != 0 ? 1 : 0);
        return Text::fmt(ku::strings::str::vip_account_days_left, {{"days", std::to_string(days)}});
    }
    if (left > 0) return vip ? Text(ku::strings::str::vip_account_1_day) : Text::literal("");
    return vip ? Text::literal("") : Text(ku::strings::str::free_account);
}

ConfirmLayout confirm_layout(const StoreOffer& offer, std::optional<std::uint32_t> coins) {
    using State = ConfirmLayout::State;
    ConfirmLayout c;
    if (!offer.id) c.state = State::NotOnSale;
    else if (coins && *coins < offer.points) c.state = State::ShortOfCoins;
    c.rows = 1 + (offer.id ? 1 : 0) + (c.state == State::Ready && coins ? 1 : 0);
    c.notes = (c.state == State::ShortOfCoins ? 1 : 0) + (c.state == State::NotOnSale ? 1 : 0) + (offer.inbox ? 2 : 0);
    c.notes_top = 16.0f * static_cast<float>(c.rows + 1) + 2;
    c.height = std::max(c.notes_top + 14.0f * static_cast<float>(c.notes) - 66, 0.0f) + 120;
    return c;
}

std::pair<float, float> confirm_origin(const kemu::graphics::Rect& store, float width, float height) {
    return {std::round(store.x + (store.w - width) / 2), std::round(store.y + (store.h - height) / 2)};
}

float confirm_width_for(const StoreOffer& offer, std::optional<std::uint32_t> coins, const ku::text::TextMetrics& metrics) {
    const float px = ku::scale::TextSize{10}.px();
    const auto measure = [&](ku::strings::Str s) { return metrics.measure(ku::strings::en(s), px); };
    float widest = measure(343) + metrics.measure_styled(true, confirm_title(offer), px) + measure(344) + 4;
    for (const auto& note : confirm_notes(confirm_layout(offer, coins), offer)) widest = std::max(widest, measure(note.first));
    // The body stands 6 px inside the window on either side.
    return std::max(confirm_width, std::ceil(widest) + 12);
}

float list_width_for(const StoreKey& key, const ku::text::TextMetrics& metrics) {
    float width = 244;
    const auto* rows = std::get_if<std::vector<StoreRow>>(&key.list);
    if (!rows) return width;
    const float px = ku::scale::TextSize{10}.px();
    for (const StoreRow& row : *rows) {
        const float name = metrics.measure(row.name, px), price = metrics.measure(coins(row.price, row.several).resolve().view(), px);
        width = std::max(width, std::ceil(row_chrome + name + price + list_bar));
    }
    return width;
}

StoreKey store_key(const StoreWindow& store) {
    StoreKey key;
    key.tab = store.tab;
    std::vector<StoreRow> rows;
    for (const auto& g : store.groups()) {
        std::uint32_t lowest = g.offers.front().points;
        for (const auto& o : g.offers) lowest = std::min(lowest, o.points);
        rows.push_back({g.name, lowest, g.offers.size() >= 2});
    }
    if (!rows.empty()) key.list = std::move(rows);
    else if (std::holds_alternative<OffersLoading>(store.offers)) key.list = StoreKey::Loading{};
    else key.list = StoreKey::Empty{};
    return key;
}

StorePanel store_panel_for(const StoreWindow& store, const StoreGroup& group, std::size_t shown_index,
                           const StoreOffer& selected, const ku::text::TextMetrics& metrics) {
    StorePanel p;
    p.zoom = ku::scale::TextSize{10}.px() / 10;
    p.title_lines = metrics.wrap_styled(true, group.name, ku::scale::TextSize{12}.px(), panel_text_width);
    p.blurb_lines = metrics.wrap(offer_blurb(selected), ku::scale::TextSize{10}.px(), panel_text_width);
    if (group.offers.size() >= 2) {
        for (const auto& o : group.offers) p.choices.emplace_back(o.variant.value_or(o.description), o.points);
    }
    p.variant = selected.variant;
    // At most five description lines, and no more than leave the choices above the price's rule.
    const float above = 10 + title_step * p.zoom * static_cast<float>(p.title_lines.size()) +
                        (p.variant ? variant_step * p.zoom : 0) + 3;
    const float choices = p.choices.empty() ? 0 : 8 + choose_step * p.zoom + choice_height * static_cast<float>(p.choices.size());
    const float room = std::floor((price_rule - 2 - above - choices) / (line_step * p.zoom));
    p.blurb_lines.resize(std::min(p.blurb_lines.size(), static_cast<std::size_t>(std::clamp(room, 0.0f, 5.0f))));
    p.shown_index = shown_index;
    const auto it = std::ranges::find(group.offers, selected);
    p.variant_position = it == group.offers.end() ? 0 : static_cast<std::size_t>(it - group.offers.begin());
    p.price = selected.points;
    p.owned = store.already_owned(selected);
    return p;
}

Element store_panel(const StorePanel& panel) {
    auto column = kw::flex::Column{}.width(Size::fixed(product_width)).height(Size::fixed(list_height));
    // 1. The selected entry's picture, its title and its variant.
    column = std::move(column).child(at(store_pic(selected_picture), 8, 8));
    const float z = panel.zoom;
    float y = 10;
    for (const auto& line : panel.title_lines) {
        column = std::move(column).child(
            at(label(Text::literal(line), 12, Tone::White).bold(), panel_text_left, std::round(y), panel_text_width));
        y += title_step * z;
    }
    if (panel.variant) {
        column = std::move(column).child(at(label(Text::literal(*panel.variant), 10, Tone::Gold).keyed("variant"),
                                            panel_text_left, std::round(y + 3.5f * z)));
        y += variant_step * z;
    }
    // 2. The description under it.
    const float y0 = std::round(y);
    const float b = line_step * z * static_cast<float>(panel.blurb_lines.size());
    for (std::size_t k = 0; k < panel.blurb_lines.size(); ++k) {
        column = std::move(column).child(at(label(Text::literal(panel.blurb_lines[k]), 10, Tone::Normal), panel_text_left,
                                            std::round(y0 + 3 + line_step * z * static_cast<float>(k)), panel_text_width));
    }
    // 3. The variants to choose from.
    if (!panel.choices.empty()) {
        const float choices_top = std::round(y0 + b + 8 + choose_step * z);
        column = std::move(column).child(at(label(Text(ku::strings::str::store_choose), 10, Tone::Muted).keyed("choose"), 8, std::round(y0 + b + 8)));
        auto choices = kw::flex::Column{}.named("choices");
        for (std::size_t j = 0; j < panel.choices.size(); ++j) {
            Element card = kw::card::Card::choice_toned(Text::literal(panel.choices[j].first), coins(panel.choices[j].second, false),
                                                        Tone::Amber)
                               .selected_const(j == panel.variant_position)
                               .on_click(store_msg(Kind::SelectStoreVariant, j))
                               .keyed(std::uint64_t{j});
            choices = std::move(choices).child(at(std::move(card), 0, choice_height * static_cast<float>(j), 240));
        }
        column = std::move(column).child(
            kw::placed(std::move(choices), 8, choices_top, 240, choice_height * static_cast<float>(panel.choices.size())));
    }
    // 4. The price and what can be done.
    column = std::move(column).child(kw::placed(kw::rule::Rule{}, 8, price_rule, 240, 1));
    column = std::move(column).child(at(label(coins(panel.price, false), 12, Tone::Amber).bold().keyed("price"), 8, 293));
    if (panel.owned) {
        column = std::move(column).child(
            at(label(Text(ku::strings::str::owned), 10, Tone::Muted).right_aligned().keyed("owned"), 96, 295, 60));
        column = std::move(column).child(
            at(kw::button::Button::label(Text(ku::strings::str::show_in_inbox), store_msg(Kind::ShowStoreInbox)).keyed("show_in_inbox"), 164,
               290, 84));
    } else {
        column = std::move(column).child(
            at(kw::button::Button::label(Text(ku::strings::str::buy), store_msg(Kind::ClickBuy, panel.shown_index)).keyed("buy"),
               188, 290, 60));
    }
    return column;
}

ku::tree::RootSpec store_root(const StoreKey& key) {
    std::vector<kw::tabs::Page> pages;
    for (ku::strings::Str s = 326; s <= 331; ++s) pages.push_back(kw::tabs::Page::of(Text(s)));
    auto tabs = kw::tabs::Tabs::make(
        "tabs", std::move(pages), [](const StoreFeature& store) { return static_cast<std::int64_t>(store.window.tab); },
        [](std::size_t page) { return store_msg(Kind::SelectStoreTab, page); });

    auto body = kw::flex::Column{}
                    .child(std::move(tabs))
                    .child(coin_line())
                    .child(purchase_note())
                    .child(account_label("vip", true))
                    .child(account_label("account", false));
    if (const auto* rows = std::get_if<std::vector<StoreRow>>(&key.list)) {
        body = std::move(body).child(product_list(*rows, key.list_width)).child(product_box(key.list_width));
    } else if (std::holds_alternative<StoreKey::Loading>(key.list)) {
        body = std::move(body).child(
            list_notice(kw::state_view::StateView::with(Text(ku::strings::str::loading), Tone::Muted, std::nullopt), key.list_width));
    } else {
        body = std::move(body).child(list_notice(kw::state_view::StateView::empty(Text(ku::strings::str::coming_soon)), key.list_width));
    }

    // A refusal of what the player asked stands out in red from the news around it.
    auto status = kw::label::Label::bound([](const StoreFeature& store) { return Text::literal(status_text(store.window)); })
                      .colour_bound([](const StoreFeature& store) {
                          return store.window.status_refuses() ? refusal_colour
                                                               : kw::label::tone_colour(ku::tokens::client_theme(), Tone::Normal);
                      })
                      .text_size(10)
                      .tone(Tone::Normal)
                      .width(Size::fill(1))
                      .keyed("status");
    auto window = kw::window::Window::make(root_name)
                      .titled(Text(ku::strings::str::store_title))
                      .with_close()
                      .on_close(store_msg(Kind::CloseStore))
                      .at_least(window_width, window_height)
                      .child(kw::window::title_grip(0))
                      .with_body(Element(std::move(body)))
                      .button(kw::button::Button::label(Text(ku::strings::str::open_shop_on_site), store_msg(Kind::OpenShopSite)).named("site"))
                      .button(std::move(status))
                      .button(kw::button::Button::label(Text(ku::strings::str::buy_coins), store_msg(Kind::OpenCheckoutSite))
                                  .named("coins_button"));
    auto root = kw::window::Window::root(std::move(window));
    // The modal band paints it, with the painter that draws the store's pictures.
    root.host_painted = true;
    return root;
}

ku::tree::RootSpec confirm_root(const StoreConfirmKey& key) {
    using State = ConfirmLayout::State;
    const StoreOffer& offer = key.offer;
    const ConfirmLayout c = confirm_layout(offer, key.coins);
    const std::string title = confirm_title(offer);

    auto question = kw::flex::Row{}
                        .gap(2)
                        .keyed("question")
                        .child(label(Text(ku::strings::str::store_buy_question), 10, Tone::Normal))
                        .child(label(Text::literal(title), 10, Tone::White).bold().keyed("offer"))
                        .child(label(Text(ku::strings::str::question_mark), 10, Tone::Normal));
    const auto line = [](std::string_view name, ku::strings::Str key_text, std::string value, bool bold) {
        auto kv = kw::key_value::KeyValue::of(Text(key_text), std::move(value)).tone(Tone::Amber);
        if (bold) kv = std::move(kv).style(kemu::graphics::FontStyle::Bold);
        return std::move(kv).width(Size::fill(1)).min_h(16).keyed(name);
    };
    auto rows = kw::flex::Column{}.width(Size::fixed(key.width - 12)).keyed("rows");
    rows = std::move(rows).child(line("price", 345, resolved(coins(offer.points, false)), false));
    if (offer.id) {
        rows = std::move(rows).child(
            line("balance", 346, key.coins ? resolved(coins(*key.coins, false)) : std::string("\u2026"), false));
    }
    if (c.state == State::Ready && key.coins) {
        const std::uint32_t after = *key.coins >= offer.points ? *key.coins - offer.points : 0;
        rows = std::move(rows).child(line("after", 347, resolved(coins(after, false)), true));
    }
    // The design's places are the least: at a larger text size the rows grow, each note follows the one above
    // it, and the window grows to hold them.
    auto body = kw::flex::Column{}.child(at(std::move(question), 0, 2)).child(at(std::move(rows), 0, 16));
    const auto notes = confirm_notes(c, offer);
    static constexpr std::string_view note_keys[] = {"note0", "note1", "note2", "note3"};
    for (std::size_t k = 0; k < notes.size() && k < std::size(note_keys); ++k) {
        auto note = at(label(Text(notes[k].first), 10, notes[k].second).named(note_keys[k]), 0, c.notes_top + 14 * static_cast<float>(k));
        note.common.layout.not_before_y = ku::layout::Anchor{k == 0 ? std::string_view("rows") : note_keys[k - 1], k == 0 ? 2.0f : 0.0f,
                                                             kw::Edge::Bottom};
        body = std::move(body).child(std::move(note));
    }

    auto window = kw::window::Window::make(confirm_name)
                      .titled(Text(ku::strings::str::confirm_purchase))
                      .with_close()
                      .on_close(store_msg(Kind::CancelPurchase))
                      .at_least(key.width, c.height)
                      .with_body(Element(std::move(body)))
                      .button(kw::button::Button::label(Text(ku::strings::str::cancel), store_msg(Kind::CancelPurchase)).named("cancel"));
    if (c.state == State::ShortOfCoins) {
        window = std::move(window).button(
            kw::button::Button::label(Text(ku::strings::str::buy_coins), store_msg(Kind::ConfirmPurchase)).named("buy"));
    } else if (c.state == State::Ready) {
        window = std::move(window).button(kw::button::Button::label(Text(ku::strings::str::buy), store_msg(Kind::ConfirmPurchase))
                                              .named("buy")
                                              .style(kw::button::ButtonStyle::Primary));
    }
    kw::modal::Modal modal{std::move(window), std::string(root_name), store_msg(Kind::CancelPurchase), std::nullopt, true};
    auto root = kw::modal::Modal::root(std::move(modal));
    root.kind = ku::tree::RootKind::dialog(std::string(root_name));
    // Buy spends coins: the dialog takes no press before it has been on screen a while.
    root.spends = true;
    // Nothing dims or blocks the store window below: it can still be dragged, and the dialog follows it.
    root.backdrop.reset();
    if (key.rect) {
        // Centred at the height it has on screen: its title strip grows with the text size.
        const float height = c.height + kw::window::title_growth();
        const auto [x, y] = confirm_origin(*key.rect, key.width, height);
        root.placement = ku::layout::RootPlacement::at({x, y, key.width, height});
    }
    return root;
}

Text account_line(const Core& core, bool vip) {
    return account_text(core.feature<StoreFeature>().window.vip_until, wall_seconds(core), vip);
}

using kemu::ui::tree::Ui;

namespace {

// Where the window's controls stand, for whoever drives the window from outside.
void log_store_shown(const Ui& tree, std::size_t rows) {
    std::string parts;
    for (std::size_t i = 0; i < tab_count; ++i) {
        parts += fmt::format(" tab{}={}", i, app::part_rect_text(tree, root_name, fmt::format("tabs/{}", i)));
    }
    for (std::size_t i = 0; i < rows; ++i) {
        parts += fmt::format(" row{}={}", i, app::part_rect_text(tree, root_name, fmt::format("list/{}", i)));
    }
    for (const std::string_view part : {"coins/value", "product/buy", "product/show_in_inbox", "site", "status", "coins_button"}) {
        parts += fmt::format(" {}={}", part.substr(part.rfind('/') + 1), app::part_rect_text(tree, root_name, part));
    }
    spdlog::info("store: window shown rows={}{}", rows, parts);
}

}  // namespace

void StoreFeature::sync_store_root() {
    // 1. The window is wanted on the game screen while the store is open.
    std::optional<StoreKey> wanted;
    if (core.screen == Screen::InGame && window.open) wanted = store_key(window);
    if (wanted) core.with_ui([&](Ui& tree) { wanted->list_width = list_width_for(*wanted, tree.metrics); });
    // 2. The one-per-character items the character holds follow the game state.
    if (wanted) {
        window.owned = core.game && core.game->belongings->owned_items ? *core.game->belongings->owned_items
                                                                           : std::vector<std::uint16_t>{};
    } else if (core.ui.state == ui_bridge::UiSlot::State::Absent || core.ui.state == ui_bridge::UiSlot::State::Disabled) {
        return;
    }
    core.with_ui([&](Ui& tree) {
        auto& s = window;
        const kemu::ui::AppRef app_ref(std::as_const(core));
        // 3. The window, built again only when its key changed or it was closed by other means.
        bool built = false;
        if (!wanted) {
            if (s.window_memo) spdlog::info("store: window closed");
            tree.close(root_name);
            s.window_memo.reset();
        } else if (!s.window_memo || *s.window_memo != *wanted || !tree.is_open(root_name)) {
            tree.open(store_root(*wanted));
            s.window_memo = wanted;
            built = true;
        }
        // 4. The panel of the selected product and entry.
        std::optional<StorePanel> panel;
        if (wanted && std::holds_alternative<std::vector<StoreRow>>(wanted->list)) {
            const auto group = s.selected_group();
            const auto offer = s.selected_offer();
            if (group && offer) panel = store_panel_for(s, group->second, offer->first, offer->second, tree.metrics);
        }
        const bool panel_changed = panel != s.panel;
        s.panel = std::move(panel);
        // 5. Bound and laid out at once; the dialog is centred on where the window now stands.
        std::optional<kemu::graphics::Rect> rect;
        if (wanted) {
            tree.frame_root(root_name, app_ref, core.clock.now());
            rect = tree.logical_rect(root_name);
            if (built || panel_changed) {
                const auto* rows = std::get_if<std::vector<StoreRow>>(&wanted->list);
                log_store_shown(tree, rows ? rows->size() : 0);
            }
            // What the coin line and the status line say, each time it changes (the site's texts among them).
            auto said = fmt::format("coins={} refusal={} status={}", coin_value_text(s), s.status_refuses() ? 1 : 0,
                                    kemu::base::escape_control(status_text(s)));
            if (said != s.said) {
                spdlog::info("store: says {}", said);
                s.said = std::move(said);
            }
        }
        // 6. The confirmation dialog, rebuilt when its entry, the balance or the window's place changed.
        std::optional<StoreConfirmKey> confirm;
        if (wanted && s.confirm) {
            confirm = StoreConfirmKey{*s.confirm, s.coins, rect, confirm_width_for(*s.confirm, s.coins, tree.metrics)};
        }
        if (!confirm) {
            if (s.confirm_memo || tree.is_open(confirm_name)) tree.close(confirm_name);
            s.confirm_memo.reset();
        } else if (!s.confirm_memo || !(*s.confirm_memo == *confirm) || !tree.is_open(confirm_name)) {
            tree.open(confirm_root(*confirm));
            tree.frame_root(confirm_name, app_ref, core.clock.now());
            s.confirm_memo = std::move(confirm);
            spdlog::info("store: confirm shown buy={} cancel={}", app::part_rect_text(tree, confirm_name, "buy"),
                         app::part_rect_text(tree, confirm_name, "cancel"));
        }
    });
}

void StoreFeature::paint_store_root(kemu::base::SteadyTime now) {
    if (!window.open || core.ui.state != ui_bridge::UiSlot::State::Ready) return;
    core.with_ui([&](Ui& tree) {
        if (!tree.is_open(root_name)) return;
        // 1. What the pictures show: each product's first entry, the selected entry, the player's own look.
        std::vector<StoreOffer> heads;
        for (auto& g : window.groups()) heads.push_back(std::move(g.offers.front()));
        std::optional<StoreOffer> selected;
        if (auto offer = window.selected_offer()) selected = std::move(offer->second);
        const auto own = core.game ? own_outfit(*core.game) : std::nullopt;
        // 2. Bound and laid out again, so the paint shows this frame's state.
        tree.frame_root(root_name, kemu::ui::AppRef(std::as_const(core)), now);
        // 3. Painted only with everything its pictures need.
        if (!core.things || !core.sprites || !core.renderer) return;
        chrome::ClientSprites items(*core.things, *core.sprites, chrome::torch_none);
        StorePainter painter(items, *core.things, *core.sprites, std::move(heads), std::move(selected), own);
        kemu::ui::paint::RendererCanvas canvas(*core.renderer);
        tree.paint_root(root_name, canvas, painter);
    });
}

}  // namespace vandel::app::store
