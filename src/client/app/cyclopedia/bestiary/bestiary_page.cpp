// The Bestiary tab's page: the breadcrumb heading, the charm points, the grid of up to 15 cards (or the page of
// one creature), and the footer with the search field and the page arrows. Built from the tab's key and the art
// alone; the search field reads its text every frame. UI thread.

#include <fmt/format.h>

#include <algorithm>

#include "client/app/cyclopedia/bestiary/bestiary_parts.hpp"
#include "client/app/cyclopedia/bestiary/pages.hpp"
#include "client/app/cyclopedia/cyclopedia_art.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/pages.hpp"
#include "client/app/cyclopedia/window_parts.hpp"
#include "ui/format.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/image.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/placed.hpp"

namespace vandel::app::cyclopedia::bestiary {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Size;
using ku::strings::Text;
using kw::label::Label;
using kw::label::Tone;
using Tag = CyclopediaMsg::Tag;

// The steps leave 4 px between cards. Five columns take 4 * 138 + 134 = 686 px and three rows 2 *
// 124 + 120 = 368 px, which is the height the grid is given below, so a change to one of these
// numbers must be carried over to it.
constexpr float card_w = 134, card_h = 120, card_step_x = 138, card_step_y = 124;
constexpr std::uint16_t total_text = 722, known_text = 723, kills_text = 724, stage_text = 725, points_text = 721;

ku::tree::Element text_label(Text text, Tone tone, std::int8_t size) { return Label::of(std::move(text)).tone(tone).text_size(size); }

// A caption at (8, y) and a value right-aligned in 118 px.
void card_line(ku::tree::Element& card, Text caption, std::uint64_t value, std::string_view key, float y) {
    // The value's box ends at 8 + 118 = 126, which leaves the same 8 px margin on the right of the
    // 134 px card as the caption has on the left.
    card.common.children.push_back(kw::pinned(text_label(std::move(caption), Tone::Muted, 10), 8, y));
    card.common.children.push_back(
        kw::placed(Label::of(Text::literal(ku::format::amount(value))).tone(Tone::Bright).text_size(10).right_aligned().keyed(key),
                   8, y, 118, 14));
}

// The name row of a card: the text centred in a 126 px column at (4, 5).
ku::tree::Element centred_name(std::string text, Tone tone) {
    // The 1 px rows above and below the label are part of the column, so the text starts lower
    // than the column's own top. The box leaves 4 px on either side of the card.
    auto name = kw::flex::Column{}
                    .named("name")
                    .align(kw::Align::Center)
                    .child(kw::flex::Row{}.height(Size::fixed(1)))
                    .child(Label::of(Text::literal(std::move(text))).tone(tone).text_size(12))
                    .child(kw::flex::Row{}.height(Size::fixed(1)));
    return kw::placed(std::move(name), 4, 5, 126, 16);
}

// Builds one card in two steps: the box with its message and key first, then the children at fixed
// places inside it. The message has to be set before the box is moved into the element. The key
// comes from the class index or the creature id, so it follows the entry and not its place in the
// grid.
ku::tree::Element card_element(const cyclopedia::BestiaryCard& card, const CyclopediaArt& art) {
    CardBox box;
    ku::tree::Common common;
    common.layout.width = Size::fixed(card_w);
    common.layout.height = Size::fixed(card_h);
    if (const auto* c = std::get_if<cyclopedia::BestiaryCard::Class>(&card.value)) {
        box.msg = cyclopedia::cyc_msg(Tag::OpenClass, std::uint64_t{c->index});
        common.key = ku::id::Segment::key(std::to_string(c->index));
        auto e = ku::tree::Element::make(std::move(box), std::move(common));
        // The name table and the picture list are checked against the index separately, so an
        // index past either end gives an empty key or a null picture instead of a read out of
        // bounds.
        const auto key = c->index < cyclopedia::bestiary_class_keys.size()
                             ? cyclopedia::bestiary_class_keys[c->index]
                             : std::string_view();
        e.common.children.push_back(centred_name(cyclopedia::class_label(key), Tone::White));
        const auto* picture = c->index < art.bestiary.classes.size() ? &art.bestiary.classes[c->index] : nullptr;
        auto image = kw::image::Image::of(picture ? shared(*picture) : nullptr, "").square(64).named("preview");
        // 34 px on each side of the 66 px box fill the card's 134 px, so the picture's box is
        // centred.
        e.common.children.push_back(kw::placed(std::move(image), 34, 20, 66, 66));
        card_line(e, total_text, c->total, "total", 91);
        card_line(e, known_text, c->known, "known", 107);
        return e;
    }
    // std::get throws when the variant holds neither a class nor a creature, so a further kind of
    // card needs its own branch above.
    const auto& c = std::get<cyclopedia::BestiaryCard::Creature>(card.value);
    // A creature without a name gets no message, so its card carries nothing that opens a page.
    if (c.name) box.msg = cyclopedia::cyc_msg(Tag::OpenCreature, std::uint64_t{c.id});
    common.key = ku::id::Segment::key(std::to_string(c.id));
    auto e = ku::tree::Element::make(std::move(box), std::move(common));
    // The unnamed card ends here, with a question mark and the preview drawn with its flag off;
    // kills and stage are left out.
    if (!c.name) {
        e.common.children.push_back(centred_name("?", Tone::Muted));
        e.common.children.push_back(kw::pinned(creature_preview(c.id, c.look, false, art), 34, 20));
        return e;
    }
    e.common.children.push_back(centred_name(cell_name(*c.name), Tone::White));
    e.common.children.push_back(kw::pinned(creature_preview(c.id, c.look, true, art), 34, 20));
    card_line(e, kills_text, c.kills, "kills", 91);
    e.common.children.push_back(kw::pinned(text_label(stage_text, Tone::Muted, 10), 8, 107));
    // Stages 0 to 2 are written out, such as "2 / 3"; from 3 on the check mark takes the place of
    // the text.
    if (c.stage < 3) {
        e.common.children.push_back(kw::placed(
            Label::of(Text::literal(fmt::format("{} / 3", c.stage))).tone(Tone::Bright).text_size(10).right_aligned().named("stage"),
            8, 107, 118, 14));
    } else {
        e.common.children.push_back(kw::pinned(kw::image::Image::of(shared(art.check_mark), "\u2713").named("done"), 114, 107));
    }
    return e;
}

// A page arrow: the art's face (its disabled face when it cannot be used), or its text.
ku::tree::Element page_arrow(std::string_view name, const Art& face,
                             const Art& disabled_face, std::string_view text, bool enabled,
                             bool forward) {
    // The message carries only the direction, true for forward; the page number itself is not part
    // of it.
    const auto msg = cyclopedia::cyc_msg(Tag::BestiaryPage, forward);
    const auto& shown = enabled ? face : disabled_face;
    // The text is used when the face picked for the current state is missing, even if the other
    // face is there.
    auto button = shown ? kw::button::Button::art(*shown, msg) : kw::button::Button::label(Text::literal(std::string(text)), msg);
    // The flag is captured by value because the predicate can be called after this function has
    // returned. It ignores the feature it is handed, so the arrow's state changes only when the
    // page is built anew.
    return std::move(button).named(name).disabled([enabled](const CyclopediaFeature&) { return !enabled; });
}

}  // namespace

// Adds the header, the charm points, then either the creature page or the grid, and last the
// footer to one fixed-size column. Most children are pinned or placed at coordinates of their own,
// so a new one needs a free spot, not just a turn in the order.
ku::tree::Element bestiary_page(const cyclopedia::BestiaryKey& key, const CyclopediaArt& art) {
    const auto& b = art.bestiary;
    // 1. The body.
    auto body = kw::flex::Column{}.named("bestiary").size(Size::fixed(cyclopedia::page_width), Size::fixed(cyclopedia::page_height));
    // 2. The header: the crumbs and the heading.
    auto title = kw::flex::Row{}.named("title");
    if (!key.crumbs.empty()) title = std::move(title).child(Label::of(Text::literal(key.crumbs)).tone(Tone::Muted).text_size(16).named("crumbs"));
    title = std::move(title).child(Label::of(key.heading).tone(Tone::Bright).text_size(16).named("heading"));
    body = std::move(body).child(kw::pinned(std::move(title), 0, 0));
    // 3. The charm points: the caption ends where the value's box starts, however wide the text makes it. The
    //    icon stands at 677, or further left when its picture would run past the page's edge, the value 3 px
    //    before it.
    const float icon_w = b.bonus_points ? static_cast<float>(b.bonus_points->width) : 0;
    // With the icon at 677 the value's box runs from 632 to 674. Without art the width counts as
    // 0, so the value keeps a place even though no picture is there.
    const float icon_x = std::min(677.0f, cyclopedia::page_width - icon_w);
    ku::tree::Element caption = text_label(points_text, Tone::Muted, 10);
    caption.common.key = ku::id::Segment::key("points_caption");
    caption.common.layout.top = kw::to_parent(kw::Edge::Top, 4);
    // The anchor finds its neighbour by the name "points", so that name and the one given to the
    // value below must stay the same.
    caption.common.layout.right = ku::layout::Anchor{"points", 0, kw::Edge::Left};
    body = std::move(body)
               .child(std::move(caption))
               .child(kw::placed(Label::of(Text::literal(ku::format::amount(key.charm_points)))
                                     .tone(Tone::Bright)
                                     .text_size(10)
                                     .right_aligned()
                                     .named("points"),
                                 icon_x - 45, 4, 42, 14))
               .child(kw::pinned(kw::image::Image::of(shared(b.bonus_points), "").named("points_icon"), icon_x, 4));
    // 4. The creature page, or the grid of cards.
    if (key.creature) {
        // The body is moved in and the returned one takes its place, so the footer is added to
        // whichever view was built.
        body = creature_page(std::move(body), *key.creature, art);
    } else {
        ku::tree::Common common;
        common.key = ku::id::Segment::name("grid");
        auto grid = ku::tree::Element::make(CardGrid{}, std::move(common));
        // The message stands in for the cards: when it is present, key.cards is not read.
        if (key.empty) {
            grid.common.children.push_back(kw::pinned(Label::of(Text(*key.empty)).tone(Tone::Normal).text_size(10).named("empty"), 10, 16));
        } else {
            for (std::size_t i = 0; i < key.cards.size(); ++i) {
                // Cards fill row by row: index 7 is column 2 of row 1, so it lands at x 276, y
                // 124. Nothing here caps the count; a sixteenth card would start at y 372, below
                // the grid's 368 px, so the key must hold at most 15.
                grid.common.children.push_back(kw::placed(card_element(key.cards[i], art), static_cast<float>(i % 5) * card_step_x,
                                                          static_cast<float>(i / 5) * card_step_y, card_w, card_h));
            }
        }
        body = std::move(body).child(kw::placed(std::move(grid), 0, 22, cyclopedia::page_width, 368));
    }
    // 5. The footer: the search field, the page arrows and the page number between them.
    auto search = kw::field::Field{}
                      .text(kw::bound<std::string>([](const CyclopediaFeature& a) { return a.ui.bestiary.search; }))
                      .edited_by_app(kw::bound<std::optional<kw::field::Selection>>(
                                         [](const CyclopediaFeature& a) -> std::optional<kw::field::Selection> {
                                             const auto& s = a.ui.bestiary;
                                             // Without focus the field gets no selection. With it,
                                             // the caret comes from state kept outside the
                                             // bestiary's own, asked for with this tab's number.
                                             if (!s.search_focus) return std::nullopt;
                                             return a.ui.search_caret.shown(s.search, static_cast<int>(CyclopediaTab::Bestiary));
                                         }),
                                     cyclopedia::cyc_msg(Tag::FocusBestiarySearch))
                      .search(cyclopedia::cyc_msg(Tag::ResetBestiary))
                      .named("search");
    // The finished field becomes a plain element first, so that its position and width can be set
    // directly in the layout.
    ku::tree::Element search_field = std::move(search);
    search_field.common.layout.left = kw::to_parent(kw::Edge::Left, 0);
    search_field.common.layout.top = kw::to_parent(kw::Edge::Top, 404);
    search_field.common.layout.width = Size::fixed(160);
    // Adding 1 to the page, rather than taking 1 from the count, keeps the test right when there
    // are no pages. On page 0 of 3 only the forward arrow works and the label reads "1 / 3".
    const bool has_prev = key.page > 0, has_next = key.page + 1 < key.pages;
    // The fixed 52 px row spans 318 to 370, between the two arrows, and centres the text so that
    // longer numbers do not push the arrows about.
    auto page_of = kw::flex::Row{}.width(Size::fixed(52)).justify(kw::Justify::Center).child(
        Label::of(Text::literal(fmt::format("{} / {}", key.page + 1, key.pages))).tone(Tone::Bright).text_size(10).named("page_of"));
    // The arrow art is stored in pairs, the usable face before the disabled one: 0 and 1 for back,
    // 2 and 3 for forward.
    return std::move(body)
        .child(std::move(search_field))
        .child(kw::pinned(page_arrow("page_prev", b.arrows[0], b.arrows[1], "<", has_prev, false), 298, 406))
        .child(kw::pinned(std::move(page_of), 318, 409))
        .child(kw::pinned(page_arrow("page_next", b.arrows[2], b.arrows[3], ">", has_next, true), 374, 406));
}

}  // namespace vandel::app::cyclopedia::bestiary
