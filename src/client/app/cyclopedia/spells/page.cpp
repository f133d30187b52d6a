// The cyclopedia's spells archive: the filter menu, the spell list and its search field on the left; the
// selected spell's header (icon or rune, name, words, level) and its two sub-tabs, Combat Stats and
// Additional, on the right. Built from the page's key; the rows, the filter, the search and the sub-tab follow
// the application through bound properties and the list's well. UI thread.

#include <cmath>

#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/page_parts.hpp"
#include "client/app/cyclopedia/pages.hpp"
#include "client/app/cyclopedia/spells/archive.hpp"
#include "client/app/cyclopedia/spells/archive_parts.hpp"
#include "client/app/cyclopedia/spells/page.hpp"
#include "client/app/cyclopedia/spells/rules.hpp"
#include "client/app/cyclopedia/window_parts.hpp"
#include "ui/dnd.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/group.hpp"
#include "ui/widgets/key_value.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/rule.hpp"
#include "ui/widgets/select.hpp"
#include "ui/widgets/tabs.hpp"

namespace vandel::app::cyclopedia::spells {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Size;
using ku::strings::Str;
namespace str = kemu::ui::strings::str;
using ku::strings::Text;
using kw::label::Tone;
using Tag = cyclopedia::CyclopediaMsg::Tag;
using Element = ku::tree::Element;
using App = const CyclopediaFeature&;

using namespace cyclopedia::list_detail;

using cyclopedia::page_label;
using cyclopedia::at;
using cyclopedia::one_item;

// The selection is passed as a property, so a list row can hand in one that follows the
// application and the header a constant.
Element glyph(std::optional<std::size_t> index, std::uint8_t group, ku::bind::Prop<bool> selected) {
    spells::GroupGlyph g;
    g.index = index;
    g.group = group;
    g.selected = std::move(selected);
    return Element::make(std::move(g));
}

// The header: picture (the rune) or the spell's glyph, name, words and level.
Element header(const cyclopedia::ArchiveKey& key) {
    Element group = kw::group::Group{}.named("header");
    // Without a selected spell the empty group still takes the header's place.
    if (!key.row) return kw::placed(std::move(group), right_x, 14, right_width, 44);
    const auto& row = *key.row;
    // Null until the detail is there, so a rune spell shows its glyph first and its item picture
    // once the key carries the detail.
    const auto* rune = key.detail && key.detail->rune ? &*key.detail->rune : nullptr;
    auto& children = group.common.children;
    // A child named "picture" exists in both cases; without a rune it is empty and the glyph is
    // placed over it.
    Element picture = rune ? kw::picture::Picture::item(one_item(rune->item)).named("picture")
                           : kw::picture::Picture::of(kw::picture::Pic{}).named("picture");
    children.push_back(kw::placed(std::move(picture), 5, 5, 34, 34));
    if (!rune) {
        const auto index = local_spell_index(row.words);
        // The header's glyph is never drawn as selected, so it keeps its group's tone.
        Element g = glyph(index, spell_group(row.group), ku::bind::Prop<bool>(false));
        // The icon and the small glyph share a centre with the picture: 6 + 32 / 2, 16 + 12 / 2
        // and 5 + 34 / 2 all give 22.
        children.push_back(index ? kw::placed(std::move(g), 6, 6, 32, 32) : kw::placed(std::move(g), 16, 16, 12, 12));
    }
    children.push_back(at(kw::label::Label::of(Text::literal(row.name)).text_size(12).bold().tone(Tone::White).named("name"), 46, 8));
    children.push_back(at(page_label(Text::literal(row.words)).named("words"), 46, 25));
    children.push_back(kw::placed(kw::key_value::KeyValue::of(Text(str::spell_level), std::to_string(row.level)).named("level"), 374, 22, 100, 16));
    return kw::placed(std::move(group), right_x, 14, right_width, 44);
}

// Combat Stats, or Additional on the second sub-tab.
Element stats(const cyclopedia::ArchiveKey& key) {
    Element group = kw::group::Group{}.named("stats");
    auto& children = group.common.children;
    if (key.row && !key.second_sub_tab) {
        const auto lines = spells::combat_stats(*key.row, key.detail ? &*key.detail : nullptr);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            Element line = kw::key_value::KeyValue::of(lines[i].label, lines[i].value).tone(lines[i].tone).keyed(std::uint64_t{i});
            children.push_back(kw::placed(std::move(line), i % 2 == 0 ? 6 : 246, 6 + 16 * static_cast<float>(i / 2), 228, 16));
        }
        // The first free y below the pairs: 6 lines give 6 + 16 * 3 = 54 and 8 lines give 70.
        // Rounding up keeps an odd last line from being overlapped. The vocations, the rule and
        // the rune item are all placed from this value.
        const float v = 6 + 16 * std::ceil(static_cast<float>(lines.size()) / 2);
        children.push_back(kw::placed(
            kw::key_value::KeyValue::of(Text(str::vocations), spells::spell_vocations_text(key.row->vocations)).named("vocations"), 6, v, 468, 16));
        children.push_back(kw::placed(kw::rule::Rule{}.named("rule"), 6, v + 19, 468, 1));
        // This asks the detail, not the row's kind, because the item to draw is only known from
        // there.
        if (key.detail && key.detail->rune) {
            children.push_back(at(page_label(Text(str::rune_item)).named("rune_caption"), 6, v + 37));
            children.push_back(kw::placed(kw::picture::Picture::item(one_item(key.detail->rune->item)).named("rune_item"), 200,
                                          v + 25, 34, 34));
        }
    } else if (key.row && key.detail) {
        // An empty teacher list is an answer from the detail, so it gets a text. A missing detail
        // says nothing about teachers and leaves the sub-tab blank.
        if (key.detail->teachers.empty()) {
            children.push_back(at(page_label(Text(str::not_taught_by_any)).named("not_taught"), 6, 9));
        } else {
            float y = 9;
            const auto lines = spells::teacher_lines(key.detail->teachers);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                children.push_back(at(page_label(Text::literal(lines[i].text), lines[i].first ? Tone::Bright : Tone::Normal).keyed(std::uint64_t{i}), 6, y));
                // A teacher with a vocations line puts its two lines at 9 and 25, and the next
                // teacher starts at 25 + 16 + 4 = 45.
                y += 16 + (lines[i].last_of_teacher ? 4 : 0);
            }
        }
    }
    return kw::placed(std::move(group), right_x, 86, right_width, 348);
}

}  // namespace

// The page gives this slice to the list's well, and spell_rows builds its rows from the same call,
// so both agree on which rows are in view. It depends on the shown rows and the scroll position
// alone; the selection is left out because the rows follow it through their own bindings.
cyclopedia::Shown<std::tuple<std::uint16_t, std::string, std::uint8_t>> spell_view(const CyclopediaFeature& cyclopedia) {
    const auto& archive = cyclopedia.ui.archive;
    return cyclopedia::shown_rows<std::tuple<std::uint16_t, std::string, std::uint8_t>>(archive.shown, archive.list_scroll, spell_row_height,
                                                                               spell_view_height);
}

Element spell_rows(const CyclopediaFeature& cyclopedia) {
    const auto shown = spell_view(cyclopedia);
    auto column = kw::flex::Column{}.named("rows").size(Size::fixed(row_width), Size::fixed(spell_view_height));
    for (std::size_t i = 0; i < shown.rows.size(); ++i) {
        const auto& [id, name, group] = shown.rows[i];
        // A plain copy for the closures below. They are stored in the row's element and outlive
        // the local slice, so they must not refer into it.
        const std::uint16_t spell = id;
        // Reads the selection whenever it is evaluated, so a click moves the highlight without the
        // rows being built again. The row and its glyph share it, which keeps the background and
        // the glyph's tone in step.
        const auto is_selected = [spell](App a) { return a.ui.archive.selected == spell; };
        Element row = kw::list::ListRow::make()
                          .on_click(cyclopedia::cyc_msg(Tag::ClickSpellRow, std::uint64_t{spell}))
                          .selected(is_selected)
                          .drag([spell](App a) -> std::optional<ku::dnd::Payload> {
                              // The payload carries the row number in the built-in table, not the
                              // server's spell id. It is looked up when the drag asks for it, and
                              // a spell whose words the table lacks yields no payload.
                              const auto index = spell_index(a.cache, spell);
                              if (!index) return std::nullopt;
                              return ku::dnd::Payload{ku::dnd::Payload::Spell{static_cast<std::uint16_t>(*index)}};
                          })
                          .keyed(std::uint64_t{spell});
        // With a table index the glyph paints the spell's icon, otherwise the group's sign.
        row.common.children.push_back(
            kw::placed(glyph(spell_index(cyclopedia.cache, spell), group, kw::bound<bool>(is_selected)), 2, 2, 12, 12));
        row.common.children.push_back(kw::placed(page_label(Text::literal(name)), 18, 2, row_width - 20, 12));
        // The offset moves all rows up together, so the first may start above the column's top:
        // with an offset of 5 the rows stand at -5, 11, 27 and so on.
        const float y = spell_row_height * static_cast<float>(i) - shown.offset;
        column = std::move(column).child(kw::placed(std::move(row), 0, y, row_width, spell_row_height));
    }
    return column;
}

// The left column follows the application through closures, while the header and the stats are
// built from the key's values. Anything new that those two show therefore has to be part of the
// key. Both columns are collected in one list of placed parts and joined to the page at the end.
Element archive_page(const cyclopedia::ArchiveKey& key) {
    auto page = kw::flex::Column{}.named("archive").size(Size::fixed(cyclopedia::page_width), Size::fixed(cyclopedia::page_height));
    std::vector<Element> parts;
    // 1. The left column: the filter menu, the list and its search.
    parts.push_back(at(page_label(Text(str::spells), Tone::Muted).named("spells_caption"), 0, 0));
    std::vector<Text> filters;
    // The entries are tied to the filter by position alone: the current filter's number picks the
    // entry shown, and the picked position is sent back as the message's value. Reordering or
    // inserting a label here changes which filter it stands for.
    for (const Str s : {str::all_groups, str::warrior, str::ranger, str::mage, str::shaman, str::instant, str::rune}) filters.emplace_back(s);
    ku::layout::Layout select_size;
    select_size.width = Size::fixed(left_width);
    select_size.height = Size::fixed(20);
    Element filter = kw::select::Select::make("cyc_filter", std::move(filters), std::nullopt, false, select_size)
                         .selected<CyclopediaFeature>([](App a) { return std::optional<std::size_t>(static_cast<std::size_t>(a.ui.archive.filter)); })
                         .on_pick([](std::size_t i) { return cyclopedia::cyc_msg(Tag::SpellsVocation, std::uint64_t{i}); });
    parts.push_back(kw::placed(std::move(filter), 0, 14, left_width, 20));
    // The well gets closures instead of rows: two turn scrolling into messages, the others read
    // the metrics, the slice and the rows from the application. The scroll position itself stays
    // in the archive's state.
    parts.push_back(kw::placed(
        cyclopedia::well("list", [](float d) { return cyclopedia::cyc_msg(Tag::SpellsScroll, d); },
                 [](float o) { return cyclopedia::cyc_msg(Tag::SpellsScrollTo, o); },
                 [](App a) {
                     const auto& archive = a.ui.archive;
                     // Counts all the rows the filter and the search kept, not just the slice, so
                     // the scroll range covers the whole list.
                     return cyclopedia::list_metrics(archive.list_scroll, archive.shown.size(), spell_row_height, spell_view_height);
                 },
                 [](App a) { return spell_view(a); }, [](App a) { return spell_rows(a); }, left_width, spell_view_height),
        0, 40, left_width, spell_view_height));
    Element search = kw::field::Field{}
                         .text(kw::bound<std::string>([](App a) { return a.ui.archive.search; }))
                         .edited_by_app(kw::bound<std::optional<kw::field::Selection>>([](App a) -> std::optional<kw::field::Selection> {
                                            const auto& archive = a.ui.archive;
                                            // The text lives in the application, so the field is
                                            // told where its caret stands. None means the search
                                            // does not have the focus.
                                            if (!archive.search_focus) return std::nullopt;
                                            // The tab's number goes along with the text because
                                            // the caret state belongs to the whole cyclopedia
                                            // window, not to this page.
                                            return a.ui.search_caret.shown(archive.search, static_cast<int>(CyclopediaTab::Archive));
                                        }),
                                        cyclopedia::cyc_msg(Tag::FocusSpellSearch))
                         .search(cyclopedia::cyc_msg(Tag::ClearSpellSearch))
                         .named("search");
    // The left column stacks as 14 to 34 for the filter, 40 to 408 for the list and 414 to 434 for
    // the search, which ends at the page's bottom edge. A change to one height has to be made up
    // in the others.
    parts.push_back(kw::placed(std::move(search), 0, 414, left_width, 20));
    // 2. The selected spell: its header, the sub-tabs and what the current one shows.
    parts.push_back(at(page_label(Text(str::spell_information), Tone::Muted).named("info_caption"), right_x, 0));
    parts.push_back(header(key));
    // The strip reads the flag from the application, while the content below takes it from the
    // key. Page 0 is Combat Stats and page 1 is the second sub-tab.
    Element subtabs = kw::tabs::Tabs::make("subtabs", {kw::tabs::Page::of(Text(str::combat_stats)), kw::tabs::Page::of(Text(str::additional))},
                                           [](App a) { return a.ui.archive.second_sub_tab ? 1 : 0; },
                                           [](std::size_t i) { return cyclopedia::cyc_msg(Tag::SpellSubTab, std::uint64_t{i}); });
    parts.push_back(at(std::move(subtabs), right_x, 64));
    parts.push_back(stats(key));
    for (auto& part : parts) page = std::move(page).child(std::move(part));
    return page;
}

std::vector<Element> archive_footer() {
    std::vector<Element> out;
    // The button is disabled for as long as assign_refusal gives a reason. A click on it then
    // sends Refused with the assign's own tag as its value, so the receiver can tell which action
    // was refused.
    out.push_back(kw::button::Button::label(Text(str::assign_spell_to_action), cyclopedia::cyc_msg(Tag::AssignSpell))
                      .named("assign")
                      .on_refused_click(cyclopedia::cyc_msg(Tag::Refused, static_cast<std::uint64_t>(Tag::AssignSpell)))
                      .disabled([](App a) { return assign_refusal(a.ui.archive, a.cache).has_value(); }));
    return out;
}

}  // namespace vandel::app::cyclopedia::spells
