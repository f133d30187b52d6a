// The charms page: category tabs and counters, the selected charm's detail with its grade cards and purchase
// button, the assign group with the creature search and list, the card grid, and the footer's notice, Retry Same
// and Refresh. UI thread.


#include <cmath>

#include <spdlog/spdlog.h>

#include "client/app/cyclopedia/bestiary/bestiary_parts.hpp"
#include "client/app/cyclopedia/charms/page.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/well.hpp"
#include "client/app/cyclopedia/window_parts.hpp"
#include "client/app/keyed_root.hpp"
#include "ui/format.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/card.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/group.hpp"
#include "ui/widgets/image.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/tabs.hpp"

namespace vandel::app::cyclopedia::charms {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
namespace art_ = app::cyclopedia;
using ku::layout::Size;
using ku::strings::Str;
namespace str = kemu::ui::strings::str;
using ku::strings::Text;
using ku::tree::Element;
using kw::label::Label;
using kw::label::Tone;
using Tag = cyclopedia::CyclopediaMsg::Tag;

// Three cards fill the grid's width: 4 px at the left, cards starting 228 px apart, so the third
// spans 460 to 684 and leaves 4 px of the 688 at the right.
constexpr float card_w = 224, card_h = 54, cards_w = 688;

Element label(Text text, Tone tone, std::int8_t size = 10) { return Label::of(std::move(text)).text_size(size).tone(tone); }

// Makes a shared copy for the widget to hold, so the element does not point into the caller's art.
// Missing art gives null, and image then has only its fallback text to offer.
std::shared_ptr<const ku::art::PixelArt> shared(const art_::Art& a) {
    if (!a) return nullptr;
    return std::make_shared<const ku::art::PixelArt>(*a);
}

Element image(const art_::Art& a, std::string_view fallback = {}) { return kw::image::Image::of(shared(a), fallback); }

// A caption in tone 2 and its value, side by side, two spaces apart: a value in the caption's own tone
// ("Unassigned") still reads as a value of its own.
Element pair(Str caption, Text value, Tone tone, std::string_view key) {
    // The caller's key tells one pair from another among its siblings, while the value inside each
    // is keyed "value".
    return kw::flex::Row{}.keyed(key).gap(8).child(label(Text(caption), Tone::Muted)).child(
        Label::of(std::move(value)).text_size(10).tone(tone).keyed("value"));
}

// A label centred in 104 px.
Element centred(Element l) {
    // The two fill spacers have equal weight and share what the label leaves: a label 40 px wide
    // leaves 64, so 32 go on each side.
    return kw::flex::Row{}
        .width(Size::fixed(104))
        .child(kw::flex::Row{}.width(Size::fill(1)))
        .child(std::move(l))
        .child(kw::flex::Row{}.width(Size::fill(1)));
}

// Lines stacked in a box `height` high. Each keeps at least its `room` (from its place to the next line's at the
// smallest text size) and its own height where a larger text needs more; the height left over is split above
// and below them as `above` to `below`. At the smallest text size every line stands where the page places it;
// at a larger one the lines move up together rather than run into each other or past the box.
struct StackedLine {
    Element line;
    float room;
};
template <typename... Lines>
Element stacked(float height, float above, float below, Lines... lines) {
    // The fill weights match pixels only when above, below and the rooms add up to the height. A
    // charm card has 7 + 3 + 16 + 14 + 14 = 54. If its lines grow by 5 px in all, 5 px are left
    // and split 7 to 3, so the first line starts at 3.5 instead of 7. Keep the sum when changing a
    // room or adding a line.
    auto column = kw::flex::Column{}.height(Size::fixed(height)).child(kw::flex::Column{}.height(Size::fill(above)));
    const auto add = [&](StackedLine l) {
        Element cell = kw::flex::Column{}.child(std::move(l.line));
        // Set as a minimum, not a fixed height, so a line that needs more than its room pushes the
        // next one down.
        cell.common.layout.min_h = l.room;
        column = std::move(column).child(std::move(cell));
    };
    (add(std::move(lines)), ...);
    return std::move(column).child(kw::flex::Column{}.height(Size::fill(below)));
}

// A charm's picture, 34 x 34; empty without art.
Element rune(const art_::CyclopediaArt& art, kc::CharmKey key) {
    // Art is looked up by the name of the key passed in. The callers here pass the row's art_key,
    // which is a separate field from the key that identifies the charm.
    const auto* picture = art.charms.rune(kc::name(key));
    return kw::image::Image::of(picture ? std::make_shared<const ku::art::PixelArt>(*picture) : nullptr, {});
}

// Without a state each charm counts as grade 0, so no grade card gets a check mark and the
// purchase button reads as an unlock.
std::uint8_t owned_grade(const std::optional<kc::CharmState>& state, kc::CharmKey key) { return state ? state->owned(key) : 0; }

// Works out which actions are allowed from the present UI state and cache. The buttons call it
// from their disabled callbacks, and apply_charm_msg tests the same charm_controls before it
// starts a purchase, assignment, clear or reset, so what a button shows and what its message does
// follow one rule.
CharmControls controls(const CyclopediaFeature& c) {
    return charm_controls(c.ui.charms, c.cache, ready(c.ui.charms, c.cache));
}

const CharmsUi& ui_of(const CyclopediaFeature& cyclopedia) { return cyclopedia.ui.charms; }

// The number of card rows and description lines of the page key the window was last built from.
std::size_t built_rows(const CyclopediaFeature& cyclopedia) {
    const auto& key = cyclopedia.ui.window_key;
    // Gives 0 until a window key with a charms part exists, which also makes the scroll range 0.
    // The count comes from the key rather than the cache, so that scrolling is limited by the rows
    // on screen.
    return key && key->charms ? key->charms->rows.size() : 0;
}
std::size_t built_lines(const CyclopediaFeature& cyclopedia) {
    const auto& key = cyclopedia.ui.window_key;
    return key && key->charms ? key->charms->lines.size() : 0;
}

// Rows of three, rounded up, plus the 4 px above the first: 7 cards give (7 + 2) / 3 = 3 rows.
// apply_charm_msg computes its limit for the cards with the same formula, so a change to the
// grid's layout must be made in both places.
float cards_content_h(const CyclopediaFeature& cyclopedia) {
    const std::size_t n = built_rows(cyclopedia);
    return n == 0 ? 0.0f : static_cast<float>((n + 2) / 3) * card_pitch + 4;
}
// The stored offset is limited on reading and left as it is. It can lie past the end when the list
// has become shorter, and drawing from it unlimited would leave the grid empty. When everything
// fits, max is 0 and so is the result.
float cards_scroll(const CyclopediaFeature& cyclopedia) {
    const float max = std::max(cards_content_h(cyclopedia) - cards_view, 0.0f);
    return std::min(max, std::max(0.0f, ui_of(cyclopedia).cards_offset));
}
// Limited in the same way, with the number of wrapped lines as the content. apply_charm_msg uses
// the same line_pitch and description_view for its own limit.
float description_scroll(const CyclopediaFeature& cyclopedia) {
    const float max = std::max(line_pitch * static_cast<float>(built_lines(cyclopedia)) - description_view, 0.0f);
    return std::min(max, std::max(0.0f, ui_of(cyclopedia).description_offset));
}
// Computes the list anew on each call from the live UI state and cache, so the scroll limit, the
// rows and the well's metrics agree within one pass.
std::vector<EligibleCreature> creatures_of(const CyclopediaFeature& cyclopedia) { return charm_creatures(ui_of(cyclopedia), cyclopedia.cache); }
// The limit follows the current list of creatures: when it gets shorter than the view, the offset
// reads as 0 whatever is stored.
float creatures_scroll(const CyclopediaFeature& cyclopedia) {
    const float max = std::max(creature_pitch * static_cast<float>(creatures_of(cyclopedia).size()) - creatures_view, 0.0f);
    return std::min(max, std::max(ui_of(cyclopedia).creatures_offset, 0.0f));
}

ku::Msg msg(Tag tag, cyclopedia::CyclopediaMsg::Payload payload = {}) { return cyclopedia::cyc_msg(tag, std::move(payload)); }

Element charm_card(const kc::CharmRow& row, const std::optional<kc::CharmState>& state, const art_::CyclopediaArt& art) {
    // The holder's name is empty without a state as well as when the charm is assigned to nothing;
    // both show as unassigned in the muted tone.
    const auto holder = assignment_name(state ? &*state : nullptr, row.key);
    // Copied so that the selected callback below can capture it by value. The callback runs after
    // this function has returned, when the row reference may no longer hold.
    const kc::CharmKey key = row.key;
    // The card is keyed by the charm's name rather than its place in the grid, so a card keeps its
    // key while scrolling changes which cards are built. log_window_parts finds a card by this
    // name.
    return kw::card::Card{}
        .keyed(kc::name(row.key))
        .size(Size::fixed(card_w), Size::fixed(card_h))
        .selected([key](const CyclopediaFeature& cyclopedia) { return ui_of(cyclopedia).selected == key; })
        .on_click(msg(Tag::SelectCharm, std::uint64_t{static_cast<std::uint8_t>(row.key)}))
        .child(kw::placed(rune(art, row.art_key), 5, 10, 34, 34))
        // The name at y 7, the grade at 23 and the holder at 37 (14 px high), 3 px above the card's foot.
        .child(kw::placed(stacked(card_h, 7, 3,
                                      StackedLine{Label::of(Text::literal(row.name)).text_size(12).tone(Tone::White).width(Size::fixed(170)).named("name"), 16},
                                      StackedLine{Label::of(Text::fmt(str::grade_3, {{"grade", std::to_string(owned_grade(state, row.key))}}))
                                                      .text_size(10)
                                                      .tone(Tone::Bright)
                                                      .width(Size::fixed(170))
                                                      .named("grade"),
                                                  14},
                                      StackedLine{Label::of(holder ? Text::literal(*holder) : Text(str::unassigned))
                                                      .text_size(10)
                                                      .tone(holder ? Tone::Normal : Tone::Muted)
                                                      .width(Size::fixed(170))
                                                      .named("holder"),
                                                  14}),
                          46, 0, 170, card_h));
}

// The cards of the rows in view, rebuilt when the clamped offset changes.
Element card_grid(const std::vector<kc::CharmRow>& rows, const std::optional<kc::CharmState>& state,
                  const art_::CyclopediaArt& art, float offset) {
    // The box is exactly as high as the view and the cards are placed in it by hand at their
    // scrolled positions, so the column does no stacking of its own.
    auto grid = kw::flex::Column{}.size(Size::fixed(cards_w), Size::fixed(cards_view));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The integer division gives the row: cards 0 to 2 are in row 0 and card 3 starts row 1,
        // at card_pitch + 4 - offset.
        const float y = std::floor(static_cast<float>(i / 3)) * card_pitch + 4 - offset;
        // Cards wholly above or below the view are not built. One that shows even partly is kept,
        // so a card at y -53 still has its last pixel row in view and is built, while one at -54
        // is skipped.
        if (y >= cards_view || y + card_h <= 0) continue;
        // The remainder gives the column, with x at 4, 232 or 460.
        grid = std::move(grid).child(kw::placed(charm_card(rows[i], state, art), 4 + 228 * static_cast<float>(i % 3), y, card_w, card_h));
    }
    return grid;
}

Text price(const kc::CharmGrade& g) {
    // Shared by echoes and points; gold has its own formatter.
    const std::string amount = ku::format::amount(g.cost);
    switch (g.currency) {
        case kc::CharmCurrency::Gold: return Text::literal(ku::format::gold(g.cost));
        case kc::CharmCurrency::Echoes: return Text::fmt(str::amount_echoes, {{"amount", amount}});
        case kc::CharmCurrency::Points: break;
    }
    // Reached by points through the break above, and by a currency value that none of the cases
    // names.
    return Text::fmt(str::amount_points, {{"amount", amount}});
}

// Builds one grade's card, 104 x 98: the pictures in the upper 50 px and the text lines in the 48
// below. The owned grade and the selection are passed in as plain values, so a change in either
// shows only when the page is built again.
Element grade_card(const kc::CharmRow& row, const kc::CharmGrade& g, std::uint8_t owned, bool selected, const art_::CyclopediaArt& art) {
    const auto& grades = art.charms.grades;
    // The grade is limited to 1 to 3 before it picks a picture, so a grade 0 uses the first and a
    // grade 5 the third instead of reading outside the pictures. The click still sends the grade
    // as it is.
    auto card = kw::card::Card{}
                    .keyed(std::uint64_t{g.grade})
                    .size(Size::fixed(104), Size::fixed(98))
                    .selected_const(selected)
                    .on_click(msg(Tag::SelectGrade, std::uint64_t{g.grade}))
                    .child(kw::pinned(image(grades[std::clamp<std::size_t>(g.grade, 1, 3) - 1]), 29, 4))
                    .child(kw::pinned(rune(art, row.art_key), 41, 16));
    // The border starts one pixel left of and above the grade picture at 29, 4.
    if (selected) card = std::move(card).child(kw::pinned(image(art.charms.grade_border), 28, 3));
    // The grade at y 54, the price at 66 and the echoes earned at 78, under the pictures (which end at 50).
    Element grade = centred(Label::of(Text::fmt(str::grade, {{"grade", std::to_string(g.grade)}})).text_size(10).tone(Tone::White).named("grade"));
    Element cost = centred(Label::of(price(g)).text_size(10).tone(Tone::Bright).named("cost"));
    // With no reward the third line is left out and its 20 px go to the price line, 12 + 20 = 32.
    // The sum stays 48, so grade and price stand at the same height on cards with and without a
    // reward.
    if (g.echo_reward != 0) {
        // Picture 2 of the categories is the echoes icon, which the page's counter uses too; the
        // tabs use only 0 and 1.
        auto echoes = kw::flex::Row{}.gap(4).child(image(art.charms.categories[2])).child(
            Label::of(Text::fmt(str::charm_echo_amount, {{"amount", ku::format::amount(g.echo_reward)}})).text_size(10).tone(Tone::Bright).named("echoes"));
        Element line = kw::flex::Row{}
                           .width(Size::fixed(104))
                           .child(kw::flex::Row{}.width(Size::fill(1)))
                           .child(std::move(echoes))
                           .child(kw::flex::Row{}.width(Size::fill(1)));
        card = std::move(card).child(
            kw::placed(stacked(48, 4, 0, StackedLine{std::move(grade), 12}, StackedLine{std::move(cost), 12}, StackedLine{std::move(line), 20}), 0,
                       50, 104, 48));
    } else {
        card = std::move(card).child(
            kw::placed(stacked(48, 4, 0, StackedLine{std::move(grade), 12}, StackedLine{std::move(cost), 32}), 0, 50, 104, 48));
    }
    // Grades are owned up to the current one: with grade 2 owned, cards 1 and 2 get the mark and
    // card 3 does not. The text mark stands in when the art is missing.
    if (g.grade <= owned) card = std::move(card).child(kw::pinned(image(art.check_mark, "\u2713").named("owned"), 4, 3));
    return card;
}

Element detail_group(const cyclopedia::CharmsKey& key, const art_::CyclopediaArt& art) {
    auto column = kw::flex::Column{}.size(Size::fixed(340), Size::fixed(210));
    // Tests the row, not selected_key: a charm that is selected but absent from the list shows the
    // hint as well.
    if (!key.selected) {
        column = std::move(column).child(kw::pinned(label(Text(str::select_charm_below_to), Tone::Normal).named("pick"), 10, 35));
        return kw::group::Group{}.named("detail").size(Size::fixed(340), Size::fixed(210)).child(std::move(column));
    }
    const auto& row = *key.selected;
    const std::uint8_t owned = owned_grade(key.state, row.key);
    // Copied out of the key because the well's callbacks keep the lines after this function
    // returns.
    auto lines = key.lines;
    // The well gets its wheel and scroll bar messages, its metrics, the value it watches for
    // changes, and the builder of its content. Watching the offset is enough here, as the lines
    // are fixed when the page is built; another charm or grade brings new lines with a new page
    // key.
    auto description = cyclopedia::well(
        "description", [](float n) { return cyclopedia::cyc_msg(Tag::CharmDescriptionScroll, n); },
        [](float px) { return cyclopedia::cyc_msg(Tag::CharmDescriptionScrollTo, px); },
        [n = lines.size()](const CyclopediaFeature& cyclopedia) {
            // The height uses the captured count, while description_scroll takes its limit from
            // the window key. The two agree as long as window_key is the key this page was built
            // from.
            return cyclopedia::WellMetrics{description_scroll(cyclopedia), description_view, static_cast<float>(n) * line_pitch};
        },
        [](const CyclopediaFeature& cyclopedia) { return description_scroll(cyclopedia); },
        [lines](const CyclopediaFeature& cyclopedia) -> Element {
            const float offset = description_scroll(cyclopedia);
            // 284 px wide, although keys.cpp wraps the text to 271, which leaves 13 px free to the
            // right of the longest line.
            auto box = kw::flex::Column{}.size(Size::fixed(284), Size::fixed(description_view));
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const float y = line_pitch * static_cast<float>(i) - offset;
                // Only lines that show at least partly are built, by the same test as the cards.
                if (y >= description_view || y + line_pitch <= 0) continue;
                // Keyed by its index in the whole description, so a line keeps its key as others
                // scroll out of view.
                box = std::move(box).child(kw::pinned(Label::of(Text::literal(lines[i])).text_size(10).tone(Tone::Normal).keyed(i), 0, y + 3));
            }
            return box;
        },
        284, description_view);
    auto grades = kw::flex::Row{}.named("grades").size(Size::fixed(324), Size::fixed(98));
    for (std::size_t j = 0; j < row.grades.size(); ++j) {
        const auto& g = row.grades[j];
        // Cards start 108 px apart: three end at 320, inside the row's 324, while a fourth would
        // start at its right edge.
        grades = std::move(grades).child(kw::placed(grade_card(row, g, owned, g.grade == key.grade, art), 108 * static_cast<float>(j), 0, 104, 98));
    }
    column = std::move(column)
                 // The name at y 6, over the picture and the description at 28.
                 .child(kw::placed(stacked(28, 6, 6, StackedLine{Label::of(Text::literal(row.name)).text_size(16).tone(Tone::White).bold().named("name"), 16}),
                                   8, 0, 324, 28))
                 .child(kw::placed(rune(art, row.art_key), 8, 28, 34, 34))
                 .child(kw::pinned(std::move(description), 48, 28))
                 .child(kw::placed(std::move(grades), 8, 80, 324, 98))
                 .child(kw::pinned(pair(str::owned_grade, Text::fmt(str::owned_grade_value, {{"grade", std::to_string(owned)}}), Tone::Bright, "owned"), 8, 186));
    // The chosen grade need not be one the row has: selecting a charm sets the owned grade plus
    // one, up to 3, and SelectGrade accepts numbers up to 255. Without a matching grade there is
    // nothing to price, so the button is left out.
    if (std::ranges::any_of(row.grades, [&](const auto& g) { return g.grade == key.grade; })) {
        // The caption depends on whether any grade is owned, not on the chosen one; whether the
        // purchase is allowed is left to the disabled callback. A click while disabled sends
        // Refused with the tag of the refused action as its payload.
        Element purchase = kw::button::Button::label(Text(owned == 0 ? str::unlock : str::upgrade), msg(Tag::PurchaseCharm))
                               .named("purchase")
                               .on_refused_click(msg(Tag::Refused, static_cast<std::uint64_t>(Tag::PurchaseCharm)))
                               .style(kw::button::ButtonStyle::Primary)
                               .button_height(20)
                               .disabled([](const CyclopediaFeature& cyclopedia) { return !controls(cyclopedia).purchase; });
        // Anchored to the right edge without a fixed width, so a longer caption or a larger text
        // extends the button to the left and not out of the group.
        purchase.common.layout.right = kw::to_parent(ku::layout::Edge::Right, 8);
        purchase.common.layout.top = kw::to_parent(ku::layout::Edge::Top, 182);
        column = std::move(column).child(std::move(purchase));
    }
    return kw::group::Group{}.named("detail").size(Size::fixed(340), Size::fixed(210)).child(std::move(column));
}

// The creature's small outfit, 34 x 34, drawn by the cyclopedia's painter.
Element creature_slot(std::uint16_t id) {
    cyclopedia::bestiary::CreatureSlot slot;
    // Flag and id share one code. The id may use all 16 of its bits, so the flag has to lie above
    // them or it would alter some ids.
    slot.code = cyclopedia::bestiary::small_outfit_code | id;
    ku::tree::Common common;
    common.key = ku::id::Segment::name("creature");
    // Both sides use creature_pitch, so the slot is as high as the list row that holds it.
    common.layout.width = Size::fixed(creature_pitch);
    common.layout.height = Size::fixed(creature_pitch);
    return Element::make(std::move(slot), std::move(common));
}

// Runs as the well's builder and reads the live state, so it captures nothing from the page key.
// An empty list, whether from the search or from the state, gives a single muted label instead of
// rows.
Element creature_rows(const CyclopediaFeature& cyclopedia) {
    const auto creatures = creatures_of(cyclopedia);
    if (creatures.empty()) return label(Text(str::no_eligible_creatures), Tone::Muted).named("empty");
    const float offset = creatures_scroll(cyclopedia);
    auto column = kw::flex::Column{}.size(Size::fixed(326), Size::fixed(creatures_view));
    for (std::size_t i = 0; i < creatures.size(); ++i) {
        const float y = creature_pitch * static_cast<float>(i) - offset;
        // A row exactly one pitch above the view, or starting at its foot, is skipped; partly
        // visible rows are built.
        if (y <= -creature_pitch || y >= creatures_view) continue;
        const auto& c = creatures[i];
        // Rows are keyed by their position in the filtered list, so after a new search the same
        // key can stand for another creature. A click sends the creature's id, which
        // apply_charm_msg looks up in the state to store its monster; that is why the selected
        // test compares monsters and not ids.
        auto row = kw::card::Card{}
                       .keyed(i)
                       .row()
                       .gap(6)
                       .align(ku::layout::Align::Center)
                       .selected([monster = c.monster](const CyclopediaFeature& cyclopedia) { return ui_of(cyclopedia).picked_creature == monster; })
                       .on_click(msg(Tag::SelectCreature, std::uint64_t{c.id}))
                       .child(creature_slot(c.id))
                       .child(label(Text::literal(c.name), Tone::Normal));
        // The row is 317 px wide in a box of 326, leaving 9 px free at the right.
        column = std::move(column).child(kw::placed(std::move(row), 0, y, 317, creature_pitch));
    }
    return column;
}

Element assign_group(const cyclopedia::CharmsKey& key) {
    auto column = kw::flex::Column{}.size(Size::fixed(342), Size::fixed(210));
    // Without a selected charm the group is drawn as an empty box of the same size, so the page's
    // layout does not shift.
    if (key.selected) {
        const auto holder = assignment_name(key.state ? &*key.state : nullptr, key.selected->key);
        // Without a state both captions show a price of 0. They are taken from the page key, so a
        // new price appears when the page is built again.
        const std::uint64_t clear_gold = key.state ? key.state->clear_gold : 0, reset_gold = key.state ? key.state->reset_gold : 0;
        // The field keeps no text of its own: it shows ui.search, and clicks on it or its clear
        // control come back as messages.
        Element search = kw::field::Field{}
                             .text(kw::bound<std::string>([](const CyclopediaFeature& cyclopedia) { return ui_of(cyclopedia).search; }))
                             .edited_by_app(kw::bound<std::optional<kw::field::Selection>>([](const CyclopediaFeature& cyclopedia) -> std::optional<kw::field::Selection> {
                                                // No selection is returned unless the search has the
                                                // focus, so the field draws no caret. The caret
                                                // helper serves the whole window and is given the
                                                // tab's number with the text.
                                                const auto& ui = ui_of(cyclopedia);
                                                if (!ui.search_focus) return std::nullopt;
                                                return cyclopedia.ui.search_caret.shown(ui.search, static_cast<int>(CyclopediaTab::Charms));
                                            }),
                                            msg(Tag::FocusCreatureSearch))
                             .search(msg(Tag::ClearCreatureSearch))
                             .named("search");
        // The content depends on the search and the state as well as the offset, so the watched
        // value is the offset together with the list itself. With the offset alone, typing in the
        // search would leave the old rows standing while the offset stayed 0.
        auto creatures = cyclopedia::well(
            "creatures", [](float n) { return cyclopedia::cyc_msg(Tag::CharmCreaturesScroll, n); },
            [](float px) { return cyclopedia::cyc_msg(Tag::CharmCreaturesScrollTo, px); },
            [](const CyclopediaFeature& cyclopedia) {
                return cyclopedia::WellMetrics{creatures_scroll(cyclopedia), creatures_view, creature_pitch * static_cast<float>(creatures_of(cyclopedia).size())};
            },
            [](const CyclopediaFeature& cyclopedia) { return std::pair{creatures_scroll(cyclopedia), creatures_of(cyclopedia)}; }, creature_rows, 326, creatures_view);
        // The search, the list and the lower buttons share the edges 8 and 334: 8 + 326, and on
        // the button row 110 + 224. The last button ends at 204 of the group's 210 px.
        column = std::move(column)
                     .child(kw::pinned(pair(str::assigned, holder ? Text::literal(*holder) : Text(str::unassigned), holder ? Tone::White : Tone::Muted, "assigned"), 8, 8))
                     .child(kw::placed(std::move(search), 8, 22, 326, 20))
                     .child(kw::pinned(std::move(creatures), 8, 48))
                     .child(kw::placed(kw::button::Button::label(Text(str::charm_page_assign), msg(Tag::AssignCharm))
                                           .named("assign")
                                           .style(kw::button::ButtonStyle::Primary)
                                           .button_height(20)
                                           .disabled([](const CyclopediaFeature& cyclopedia) { return !controls(cyclopedia).assign; }),
                                       8, 158, 96, 20))
                     .child(kw::placed(kw::button::Button::label(Text::fmt(str::clear_gold, {{"gold", ku::format::gold(clear_gold)}}), msg(Tag::ClearCharm))
                                           .named("clear")
                                           .style(kw::button::ButtonStyle::Danger)
                                           .button_height(20)
                                           .disabled([](const CyclopediaFeature& cyclopedia) { return !controls(cyclopedia).clear; }),
                                       110, 158, 224, 20))
                     .child(kw::placed(kw::button::Button::label(Text::fmt(str::reset_all_gold, {{"gold", ku::format::gold(reset_gold)}}), msg(Tag::ResetCharms))
                                           .named("reset")
                                           .style(kw::button::ButtonStyle::Danger)
                                           .button_height(20)
                                           .disabled([](const CyclopediaFeature& cyclopedia) { return !controls(cyclopedia).reset; }),
                                       8, 184, 326, 20));
    }
    return kw::group::Group{}.named("assign").size(Size::fixed(342), Size::fixed(210)).child(std::move(column));
}

}  // namespace

// Builds the page from its key and the art. What is read from the key, such as rows, state, lines
// and prices, is fixed until the next build; selection marks on cards, scrolling, search text and
// disabled buttons go through callbacks that read the live feature instead. A new field that
// should change without a rebuild needs a callback, and any other must be part of the key.
Element charms_page(const cyclopedia::CharmsKey& key, const art_::CyclopediaArt& art) {
    auto page = kw::flex::Column{}.named(cyclopedia::page_name(cyclopedia::CyclopediaTab::Charms)).size(Size::fixed(cyclopedia::page_width), Size::fixed(cyclopedia::page_height));
    // 1. The category tabs.
    auto categories = kw::flex::Row{}.named("categories").gap(2);
    // The index serves as picture number, message payload and value of ui.tab, and charms_key
    // matches it against a row's category. apply_charm_msg refuses numbers above 1, so a third tab
    // needs a change there too.
    for (std::uint8_t i = 0; i < 2; ++i) {
        // The captions are consecutive string numbers, 782 for tab 0 and 783 for tab 1, so those
        // two entries must stay next to each other in this order. This inner page is the tab's
        // caption and picture and hides the outer one inside the loop.
        auto page = kw::tabs::Page::of(Text(static_cast<Str>(782 + i))).art(shared(art.charms.categories[i]));
        categories = std::move(categories).child(
            kw::tabs::Tab::of(std::move(page), [i](const CyclopediaFeature& cyclopedia) { return ui_of(cyclopedia).tab == i; }, msg(Tag::CharmCategory, std::uint64_t{i}))
                .keyed(std::uint64_t{i})
                .size(Size::fixed(150), Size::fixed(34)));
    }
    // Two tabs of 150 px and the gap of 2 end at 302, short of the counters at 315.
    page = std::move(page).child(kw::pinned(std::move(categories), 0, 0));
    // 2. The counters, or the wait for the state.
    if (!key.state) {
        page = std::move(page).child(kw::pinned(label(Text(str::waiting_for_character_state), Tone::Muted).named("waiting"), 315, 10));
    } else {
        const auto& s = *key.state;
        const auto slash = [](std::string a, std::string b) { return Text::literal(a + " / " + b); };
        // Side by side from x 315: each counter (its icon and its pair) takes at least the room from its place to
        // the next one's at the smallest text size, and counters keep two spaces between them where a larger text
        // or a larger number needs more.
        constexpr float counter_gap = 8;
        // The rooms passed below leave out the gap that follows: the first is 426 - 315 - 8 = 103,
        // so the second counter starts at 315 + 103 + 8 = 426, and the third likewise at 536.
        const auto counter = [](Element icon, float icon_w, float icon_top, Element value, float room) {
            Element cell = kw::flex::Column{}.padding(0, icon_top, 0, 0).child(std::move(icon));
            // The icon's cell keeps its width even when the art is missing, so the text beside it
            // does not move.
            cell.common.layout.min_w = icon_w;
            Element out = kw::flex::Row{}.gap(3).child(std::move(cell)).child(std::move(value));
            out.common.layout.min_w = room;
            return out;
        };
        auto counters =
            kw::flex::Row{}
                .named("counters")
                .gap(counter_gap)
                .child(counter(image(art.bestiary.bonus_points), 12, 2,
                               pair(str::points, slash(ku::format::amount(s.available_points), ku::format::amount(s.earned_points)), Tone::Bright, "points"),
                               426 - 315 - counter_gap))
                .child(counter(image(art.charms.categories[2]), 13, 1,
                               pair(str::echoes, slash(ku::format::amount(s.echoes), ku::format::amount(s.earned_echoes)), Tone::Bright, "echoes"),
                               536 - 426 - counter_gap))
                .child(pair(str::charms_active, slash(std::to_string(s.active_count), std::to_string(s.active_limit)), Tone::Bright, "active"));
        // At 315 while they fit the page beside the category tabs; a larger text moves them left, the last one
        // ending at the page's edge.
        Element placed_counters = std::move(counters);
        // The minimum width together with the right anchor puts the left edge at 315. Only content
        // wider than that minimum moves the edge to the left.
        placed_counters.common.layout.min_w = cyclopedia::page_width - 315;
        placed_counters.common.layout.right = kw::to_parent(kw::Edge::Right, 0);
        placed_counters.common.layout.top = kw::to_parent(kw::Edge::Top, 10);
        page = std::move(page).child(std::move(placed_counters));
    }
    // 3. The two groups and the card grid.
    auto rows = key.rows;
    // Rows and state are copied because the grid's builder runs again on scrolling, when the key
    // may be gone. The art is captured by reference instead, so it has to outlive the page built
    // here.
    auto state = key.state;
    // Only the offset is watched, since a change of rows or state arrives as a new page key.
    auto grid = cyclopedia::well(
        "cards", [](float n) { return cyclopedia::cyc_msg(Tag::CharmCardsScroll, n); }, [](float px) { return cyclopedia::cyc_msg(Tag::CharmCardsScrollTo, px); },
        [](const CyclopediaFeature& cyclopedia) { return cyclopedia::WellMetrics{cards_scroll(cyclopedia), cards_view, cards_content_h(cyclopedia)}; },
        [](const CyclopediaFeature& cyclopedia) { return cards_scroll(cyclopedia); },
        [rows = std::move(rows), state = std::move(state), &art](const CyclopediaFeature& cyclopedia) { return card_grid(rows, state, art, cards_scroll(cyclopedia)); },
        cards_w, cards_view);
    // The groups span y 40 to 250 and the grid starts 6 px below. Across, 340 + 6 + 342 = 688, the
    // width of the grid.
    return std::move(page)
        .child(kw::placed(detail_group(key, art), 0, 40, 340, 210))
        .child(kw::placed(assign_group(key), 346, 40, 342, 210))
        .child(kw::pinned(std::move(grid), 0, 256));
}

// Logs where chosen parts of the window stand, found by paths made of the names and keys given
// while building. Renaming an element means changing its path here as well. Some parts exist only
// at times: the purchase button needs a selected charm with the chosen grade, and the retry button
// a pending operation.
void log_window_parts(const ku::tree::Ui& tree) {
    using app::part_rect_text;
    spdlog::info("charms: window parts tab={} card={} purchase={} retry={} notice={} grades={} creatures={} assign={}",
                 part_rect_text(tree, "cyclopedia", "tabs/strip/3"), part_rect_text(tree, "cyclopedia", "tabs/charms/cards/ember_brand"),
                 part_rect_text(tree, "cyclopedia", "tabs/charms/detail/purchase"), part_rect_text(tree, "cyclopedia", "retry"),
                 part_rect_text(tree, "cyclopedia", "notice"), part_rect_text(tree, "cyclopedia", "tabs/charms/detail/grades"),
                 part_rect_text(tree, "cyclopedia", "tabs/charms/assign/creatures"),
                 part_rect_text(tree, "cyclopedia", "tabs/charms/assign/assign"));
}

Element notice_label() {
    // Bound to the live status, so a text the controller sets appears without a new page key. No
    // status shows as an empty label, which keeps its place and its width of 480 px in the footer.
    return Label::bound([](const CyclopediaFeature& cyclopedia) { return Text::literal(ui_of(cyclopedia).status.value_or(std::string())); })
        .text_size(10)
        .tone(Tone::Normal)
        .named("notice")
        .width(Size::fixed(480));
}

std::vector<Element> footer_buttons(const cyclopedia::CharmsKey& key) {
    std::vector<Element> items;
    // Whether the retry button exists comes from the key, so it appears or goes with a rebuild;
    // whether it can be clicked is read live. It stays disabled when charm_controls does not allow
    // a retry, and its message sends the pending mutation again with the same request id.
    if (key.pending) {
        items.push_back(kw::button::Button::label(Text(str::retry_same), msg(Tag::RetryCharmOperation))
                            .named("retry")
                            .button_height(20)
                            .disabled([](const CyclopediaFeature& cyclopedia) { return !controls(cyclopedia).retry; }));
    }
    // Offered with or without a pending operation and not disabled here. Offline, request_charms
    // sends nothing and marks the list as unavailable.
    items.push_back(kw::button::Button::label(Text(str::refresh), msg(Tag::RequestCharms)).named("refresh").button_height(20));
    return items;
}

}  // namespace vandel::app::cyclopedia::charms
