// The houses page: the four filter buttons, the selected house's header with "Show on Map", the preview well with
// its floor and view buttons, the bank, the scrolled house list and the action panel with its form, and the
// footer's notice, Retry Same and Refresh. Built from the page key; what changes without changing the key is
// bound to the application. UI thread.

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "base/assets_dir.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/houses/form.hpp"
#include "client/app/cyclopedia/houses/list.hpp"
#include "client/app/cyclopedia/houses/page.hpp"
#include "client/app/cyclopedia/houses/preview_well.hpp"
#include "client/app/cyclopedia/houses/texts.hpp"
#include "client/app/cyclopedia/pages.hpp"
#include "client/app/cyclopedia/well.hpp"
#include "client/app/cyclopedia/window_parts.hpp"
#include "client/app/keyed_root.hpp"
#include "client/chrome/pixel_art.hpp"
#include "ui/format.hpp"
#include "ui/scale.hpp"
#include "ui/string_names.hpp"
#include "ui/text.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/group.hpp"
#include "ui/widgets/key_value.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/placed.hpp"

namespace vandel::app::cyclopedia::houses {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Size;
using ku::strings::Str;
namespace str = kemu::ui::strings::str;
using ku::strings::Text;
using ku::tree::Element;
using kw::label::Label;
using kw::label::Tone;
using Tag = CyclopediaMsg::Tag;

// The text width leaves 6 px on both sides of the panel: 426 - 12 = 414.
constexpr float panel_width = 426, text_width = 414;
constexpr ku::tokens::Srgb8 done_colour{0x66, 0xCC, 0x66, 255}, notice_colour{0xBC, 0xB8, 0xAC, 255};

ku::Msg msg(Tag tag, CyclopediaMsg::Payload payload = {}) { return cyclopedia::cyc_msg(tag, std::move(payload)); }
const HousesUi& ui_of(const app::Core& core) { return core.feature<CyclopediaFeature>().ui.houses; }
// The view points into the core's character, so use it at once and do not store it.
std::optional<std::string_view> character_of(const app::Core& core) {
    if (!core.character) return std::nullopt;
    return core.character->character;
}
Element text(Text t, std::int8_t size, Tone tone = Tone::Normal) { return Label::of(std::move(t)).text_size(size).tone(tone); }

// A button's face: the art of that asset, or its text when the art is missing.
std::optional<ku::art::PixelArt> control_art(std::string_view path) {
    return chrome::load_pixel_art(kemu::base::assets_dir() / path);
}

// ---- The list.

// What the list body shows: the shown rows, where their texts stand, the clamped offset, and the empty text
// without rows.
struct ListView {
    // The rows own copies of their texts. Comparing two views therefore compares what would be
    // drawn, apart from the list's height, which houses_page pairs with the view.
    std::vector<HouseRowTexts> rows;
    HouseRowLayout layout;
    float offset = 0;
    Str empty = 0;
    bool operator==(const ListView&) const = default;
};

// Null until the interface tree exists; house_row_layout then answers with its default sizes.
const kemu::ui::text::TextMetrics* metrics_of(const app::Core& core) { return core.ui.tree ? &core.ui.tree->metrics : nullptr; }

// Read from the window key because the bound callbacks get only the core. It is 0 while no window
// key with a houses part is set.
float list_view_height(const app::Core& core) {
    const auto& key = core.feature<CyclopediaFeature>().ui.window_key;
    return key && key->houses ? key->houses->list_height : 0;
}

// The steps depend on each other: the rows are measured for the shared row height, and the row
// count and that height then bound the scroll offset. Metrics, comparison and body in houses_page
// all start from this, so they agree on which rows exist.
ListView list_view(const app::Core& core) {
    const auto& cache = core.feature<CyclopediaFeature>().cache.houses;
    ListView view;
    view.rows = house_rows(ui_of(core), cache, character_of(core));
    view.layout = house_row_layout(view.rows, metrics_of(core));
    // The stored scroll may lie past the end once a filter shortens the list. Only this view's
    // offset is corrected; the stored value stays as it is.
    view.offset = std::get<0>(cyclopedia::list_metrics(ui_of(core).list_scroll, view.rows.size(), view.layout.height, list_view_height(core)));
    // An error is tested before the missing catalogue, so a failed load does not read as still
    // loading. With rows to show, no error text replaces them.
    if (view.rows.empty()) view.empty = cache.catalog_error || cache.listing_error ? str::house_list_unavailable_refresh : !cache.catalog ? str::loading_houses : str::no_houses_match_these;
    return view;
}

Element list_body(const ListView& view, float height) {
    if (view.rows.empty()) {
        return kw::flex::Column{}.child(kw::pinned(text(Text(view.empty), 10, Tone::Muted).named("empty"), 6, 4));
    }
    // What the rows say, each time they change: a player's view of the houses, for whoever drives the client.
    std::string shown;
    for (const auto& row : view.rows) {
        // Appended in place: "|" + std::string trips GCC 12's false -Wrestrict warning at -O3.
        if (!shown.empty()) shown += '|';
        // Gives for example "12=Owner: Ann|15=Auction, no bid yet".
        shown += std::to_string(row.id);
        shown += '=';
        shown += row.status;
    }
    spdlog::debug("houses: list shown rows={}", shown);
    auto column = kw::flex::Column{}.size(Size::fixed(house_list_width), Size::fixed(height));
    const auto& l = view.layout;
    // The status ends 6 px before the row's right edge. With a line of 15 px, a status beside the
    // name stands at 4 and the info at 19; a status below the name stands at 19 and pushes the
    // info to 34.
    const float status_x = house_row_width - 6 - l.status_w, status_y = l.status_below ? 4 + l.line : 4;
    const float info_y = status_y + l.line;
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        const float y = static_cast<float>(i) * l.height - view.offset;
        // Drops rows wholly outside the view and keeps partly visible ones. With 40 px rows and an
        // offset of 50, row 0 spans -50 to -10 and is skipped, while row 1 starts at -10 and is
        // drawn.
        if (y >= height || y + l.height <= 0) continue;
        const auto& row = view.rows[i];
        // Copied so that the selection callback holds the id itself: the view the row belongs to
        // may be a temporary that is gone when the callback runs.
        const std::uint32_t id = row.id;
        auto list_row = kw::list::ListRow::tall()
                            .keyed(std::to_string(id))
                            .selected([id](const app::Core& core) { return ui_of(core).selected == id; })
                            .on_click(msg(Tag::SelectHouse, std::uint64_t{id}))
                            .child(kw::placed(text(Text::literal(row.name), 10, Tone::White).named("name"), 6, 4, l.name_w, l.text_h))
                            .child(kw::placed(Label::of(Text::literal(row.status)).text_size(10).right_aligned().named("status"),
                                              status_x, status_y, l.status_w, l.text_h))
                            .child(kw::pinned(text(Text::literal(row.info), 10, Tone::Muted).named("info"), 6, info_y));
        column = std::move(column).child(kw::placed(std::move(list_row), 0, y, house_row_width, l.height));
    }
    return column;
}

// ---- The preview, its floors and its controls.

Element preview_group(const HousesKey& key) {
    // A note stands in the well while there is no picture to show.
    auto well = preview_well().named("preview");
    if (key.preview_note) {
        well = std::move(well).child(kw::placed(text(Text(*key.preview_note), 10, Tone::Muted).named("note"), 6, 58, 236, 14));
    }
    // The well sits 3 px in on each side: 248 + 6 = 254 and 224 + 6 = 230.
    auto column = kw::flex::Column{}.size(Size::fixed(254), Size::fixed(230)).child(kw::placed(std::move(well), 3, 3, 248, 224));
    return kw::group::Group{}.named("preview_group").size(Size::fixed(254), Size::fixed(230)).child(std::move(column));
}

// One toggle per floor, sharing the preview's width. Which one is lit is read from the live state,
// so choosing a floor needs no new page key.
Element floor_row(const HousesKey& key) {
    std::vector<std::uint8_t> floors = key.floors;
    // While no floors are known, the entry floor alone gets a button as wide as the whole row.
    if (floors.empty() && key.entry_floor) floors.push_back(*key.entry_floor);
    auto row = kw::flex::Row{}.named("floors").gap(2);
    const auto n = static_cast<float>(floors.size());
    for (const std::uint8_t z : floors) {
        row = std::move(row).child(kw::button::Button::toggle("", Text::fmt(str::floor, {{"floor", std::to_string(z)}}),
                                                              [z](const app::Core& core) { return ui_of(core).preview_floor == z; })
                                       .keyed(std::uint64_t{z})
                                       .on_click(msg(Tag::SelectHouseFloor, std::uint64_t{z}))
                                       .button_height(18)
                                       .width(Size::fixed(std::floor((254 - 2 * (n - 1)) / n))));
    }
    return row;
}

Element preview_controls(const HousesKey& key) {
    struct Control {
        std::string_view name;
        const char* art;
        Text face;
        Str tooltip;
        float x;
    };
    // The position in this array is the number the click message carries, so a new order would
    // send other numbers to the handler. The x values set the visual order on their own: left, up,
    // down, right stand at 184, 202, 220 and 238, the last ending at 254.
    const Control controls[] = {{"zoom_out", "mapmarks/zoom_out.png", Text::literal("\u2212"), 822, 0},
                                {"zoom_in", "mapmarks/zoom_in.png", Text::literal("+"), 823, 18},
                                {"fit", nullptr, Text(str::fit), 824, 36},
                                {"left", nullptr, Text(str::house_map_left), 825, 184},
                                {"right", nullptr, Text(str::house_map_right), 828, 238},
                                {"up", nullptr, Text(str::house_map_up), 826, 202},
                                {"down", nullptr, Text(str::down), 827, 220}};
    // Follows the known floors alone, so these buttons stay disabled while floor_row shows just
    // the entry floor.
    const bool idle = key.floors.empty();
    auto row = kw::flex::Column{}.named("controls").size(Size::fixed(254), Size::fixed(18));
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        const auto& c = controls[i];
        const auto click = msg(Tag::HousePreviewButton, std::uint64_t{i});
        std::optional<ku::art::PixelArt> art = c.art ? control_art(c.art) : std::nullopt;
        // The art is moved into the button, so the test for it has to come first; a missing
        // picture falls back to the control's text.
        auto button = (art ? kw::button::Button::art(std::move(*art), click) : kw::button::Button::label(c.face, click))
                          .named(c.name)
                          .tooltip_key(Text(c.tooltip))
                          .disabled([idle](const app::Core&) { return idle; });
        row = std::move(row).child(kw::placed(std::move(button), c.x, 0, c.name == "fit" ? 40 : 16, 18));
    }
    return row;
}

Element bank_group(const HousesKey& key) {
    auto column = kw::flex::Column{}.size(Size::fixed(254), Size::fixed(88)).child(kw::pinned(text(Text(str::your_bank_gold), 10, Tone::Bright).named("title"), 6, 5));
    if (!key.bank) {
        column = std::move(column).child(kw::pinned(text(Text(str::select_house_to_load), 10, Tone::Muted).named("hint"), 6, 21));
    } else {
        // Lines start at 21 and step by 16. Four of them end at 85, within the group's 88 px; a
        // fifth would end at 101.
        for (std::size_t i = 0; i < key.bank->size(); ++i) {
            const auto& line = (*key.bank)[i];
            column = std::move(column).child(
                kw::placed(kw::key_value::KeyValue::of(Text(line.label), line.value).keyed(line.key), 6, 21 + 16 * static_cast<float>(i), 242, 16));
        }
    }
    return kw::group::Group{}.named("bank").size(Size::fixed(254), Size::fixed(88)).child(std::move(column));
}

// ---- The action panel.

// A labelled form field: its title and the field (20 px), 40 px in all; the maximum and date fields' hints
// stand under their row of fields, across the form (`hint_lines`).
Element field(std::string_view key, HouseFormField index, Text label, std::optional<Str> placeholder, float width) {
    // Returns a reference into the live state, not a copy. Date leaves the switch for the final
    // return, so there is a result on every path.
    const auto text_of = [index](const HousesUi& ui) -> const std::string& {
        switch (index) {
            case HouseFormField::Maximum: return ui.maximum_text;
            case HouseFormField::Recipient: return ui.recipient_text;
            case HouseFormField::Price: return ui.price_text;
            case HouseFormField::Date: break;
        }
        return ui.date_text;
    };
    // Both the text and the selection below depend on this one test. The caret belongs to the raw
    // text, so it must not be shown over the display form that an idle field gets.
    const auto editing = [index](const app::Core& core) { return ui_of(core).editing_field == index && house_enabled(core); };
    auto input = kw::field::Field{}
                     .text(kw::bound<std::string>([=](const app::Core& core) {
                         const auto& raw = text_of(ui_of(core));
                         return editing(core) ? raw : field_display(index, raw);
                     }))
                     .edited_by_app(kw::bound<std::optional<kw::field::Selection>>([=](const app::Core& core) -> std::optional<kw::field::Selection> {
                                        // No selection is given unless this field has the focus
                                        // and house actions are enabled.
                                        if (!editing(core)) return std::nullopt;
                                        const auto& ui = ui_of(core);
                                        return ui.form_caret.shown(text_of(ui), static_cast<int>(index));
                                    }),
                                    msg(Tag::FocusHouseField, std::uint64_t{static_cast<std::uint8_t>(index)}))
                     .named("input");
    if (placeholder) input = std::move(input).placeholder(Text(*placeholder));
    return kw::flex::Column{}
        .keyed(key)
        .size(Size::fixed(width), Size::fixed(40))
        .child(kw::placed(text(std::move(label), 10, Tone::Muted).named("title"), 0, 0, width, 14))
        .child(kw::placed(std::move(input), 0, 18, width, 20));
}

// A field's hint under its row of fields: its lines as wide as the form (a hint too long for one line takes
// the next instead of being cut), one text line each.
Element hint_lines(std::string_view key, const std::vector<std::string>& lines, float line) {
    // The block is exactly as tall as its lines, the same amount by which panel_group moves its
    // own y after adding it.
    auto column = kw::flex::Column{}.keyed(key).size(Size::fixed(text_width), Size::fixed(line * static_cast<float>(lines.size())));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        column = std::move(column).child(
            kw::placed(text(Text::literal(lines[i]), 10, Tone::Red).keyed(i), 0, line * static_cast<float>(i), text_width, line));
    }
    return column;
}

// Lays the panel out from top to bottom with one running y, so the order of the blocks is the
// order on screen. The height comes from the key and is not derived from that y: a changed step
// here needs a matching change where the key's height is worked out.
Element panel_group(const HousesKey& key) {
    auto column = kw::flex::Column{}.size(Size::fixed(panel_width), Size::fixed(key.panel_height));
    column = std::move(column).child(kw::pinned(text(Text(key.panel_title), 10, Tone::Bright).named("title"), 6, 6));
    // 1. The lines.
    auto rows = kw::flex::Column{}.named("rows").size(Size::fixed(text_width), Size::fixed(16 * static_cast<float>(key.rows.size())));
    for (std::size_t i = 0; i < key.rows.size(); ++i) {
        const auto& row = key.rows[i];
        const float y = 16 * static_cast<float>(i);
        // A pair shows label and value, a note is muted and set to the right, and other kinds are
        // plain text. The Element conversions give the branches one common type.
        Element line = row.kind == cyclopedia::HousePanelRow::Kind::Pair
                           ? Element(kw::key_value::KeyValue::of(Text(row.label), row.value.resolve().str()).keyed(i))
                       : row.kind == cyclopedia::HousePanelRow::Kind::Note
                           ? Element(Label::of(row.value).text_size(10).tone(Tone::Muted).right_aligned().keyed(i))
                           : Element(text(row.value, 10).keyed(i));
        rows = std::move(rows).child(kw::placed(std::move(line), 0, y, text_width, 16));
    }
    column = std::move(column).child(kw::pinned(std::move(rows), 6, 22));
    // 2. The form.
    float y = 16 * static_cast<float>(key.rows.size()) + 28;
    // Expects y to be still at the top of the field row and moves it by the hint's height alone;
    // the caller adds the field's 40 px afterwards. With two 14 px lines and y at 76, the hint
    // stands at 116, y becomes 104 and then 144.
    const auto hint = [&](std::string_view name, const std::vector<std::string>& lines) {
        if (lines.empty()) return;
        column = std::move(column).child(kw::pinned(hint_lines(name, lines, key.hint_line), 6, y + 40));
        y += key.hint_line * static_cast<float>(lines.size());
    };
    if (key.show_maximum) {
        column = std::move(column).child(kw::pinned(field("maximum", HouseFormField::Maximum, Text(str::your_maximum_gold), std::nullopt, 160), 6, y));
        hint("maximum_hint", key.maximum_hint_lines);
        y += 40;
    }
    // y is not advanced here because the date shares this row. The next block also runs for a
    // transfer and adds the 40 px once for all three fields.
    if (key.show_transfer) {
        column = std::move(column)
                     .child(kw::pinned(field("recipient", HouseFormField::Recipient, Text(key.new_recipient ? str::new_recipient : str::transfer_recipient), 829, 160), 6, y))
                     .child(kw::pinned(field("price", HouseFormField::Price, Text(str::price_gold), 830, 110), 172, y));
    }
    if (key.show_transfer || key.show_date) {
        // Beside a transfer the date follows the price, which spans 172 to 282, after a 6 px gap.
        // Alone it starts at the left margin.
        column = std::move(column).child(kw::pinned(field("date", HouseFormField::Date, Text(str::transfer_date), 189, 126), key.show_transfer ? 288 : 6, y));
        hint("date_hint", key.date_hint_lines);
        y += 40;
    }
    // 3. The action buttons, three to a row.
    for (std::size_t k = 0; k < key.actions.size(); ++k) {
        // Two numbers are in play: k is the button's place in the grid, while the action's own
        // index picks its name, its message and its availability. They differ as soon as some
        // actions are left out.
        const auto& a = key.actions[k];
        constexpr std::string_view names[] = {"bid", "propose_transfer", "accept_transfer", "reject_transfer",
                                              "cancel_transfer", "leave", "keep"};
        const std::uint8_t index = a.index;
        auto button = kw::button::Button::label(Text(a.label), msg(Tag::RequestHouseQuote, std::uint64_t{index}))
                          .named(names[std::min<std::size_t>(index, 6)])
                          .style(a.tone == 0 ? kw::button::ButtonStyle::Primary
                                 : a.tone == 2 ? kw::button::ButtonStyle::Danger
                                               : kw::button::ButtonStyle::Plain)
                          .button_height(20)
                          .disabled([index](const app::Core& core) { return !house_action_available(core, index); });
        // Columns are 110 px plus a 6 px gap. The fifth button, k = 4, lands in column 1 of row 1,
        // at x 122 and y + 26.
        column = std::move(column).child(kw::placed(std::move(button), 6 + 116 * static_cast<float>(k % 3), y + 26 * static_cast<float>(k / 3), 110, 20));
    }
    // Rounds up to whole button rows: 0 actions add nothing, 1 to 3 add one row, 4 add two.
    y += 26 * static_cast<float>((key.actions.size() + 2) / 3);
    // 4. The notice.
    if (!key.notice_lines.empty()) {
        auto note = kw::flex::Column{}.named("note").size(Size::fixed(text_width), Size::fixed(14 * static_cast<float>(key.notice_lines.size())));
        for (std::size_t i = 0; i < key.notice_lines.size(); ++i) {
            note = std::move(note).child(kw::placed(text(Text::literal(key.notice_lines[i]), 10, Tone::Muted).keyed(i), 0, 14 * static_cast<float>(i), text_width, 14));
        }
        column = std::move(column).child(kw::pinned(std::move(note), 6, y));
    }
    return kw::group::Group{}.named("panel").size(Size::fixed(panel_width), Size::fixed(key.panel_height)).child(std::move(column));
}

Element identity_block(const HousesKey& key) {
    auto block = kw::flex::Column{}
                     .named("identity")
                     .size(Size::fixed(cyclopedia::page_width), Size::fixed(36))
                     .child(kw::placed(text(key.title, 12, Tone::White).named("title"), 6, 5, 480, 16));
    if (key.owner_line) block = std::move(block).child(kw::placed(text(*key.owner_line, 10).named("status"), 6, 21, 290, 14));
    if (key.info_line) {
        block = std::move(block).child(kw::placed(Label::of(*key.info_line).text_size(10).tone(Tone::Muted).right_aligned().named("info"), 300, 21, 382, 14));
    }
    if (key.show_on_map) {
        Element show = kw::button::Button::label(Text(str::show_on_map), msg(Tag::ShowHouseOnMap)).named("show_on_map").button_height(16);
        // Placed by its right and top edges, so the right edge stays 6 px in whatever the label's
        // length.
        show.common.layout.right = kw::to_parent(ku::layout::Edge::Right, 6);
        show.common.layout.top = kw::to_parent(ku::layout::Edge::Top, 3);
        block = std::move(block).child(std::move(show));
    }
    return block;
}

}  // namespace

// Puts the blocks at fixed places and takes from the key what is settled when the page is built.
// The list is the exception: its callbacks work from the core, so filtering, sorting and scrolling
// reach it without a new page.
Element houses_page(const HousesKey& key) {
    auto page = kw::flex::Column{}.named(cyclopedia::page_name(cyclopedia::CyclopediaTab::Houses)).size(Size::fixed(cyclopedia::page_width), Size::fixed(cyclopedia::page_height));
    // 1. The filters.
    const Text labels[] = {key.town_label, key.state_label, key.kind_label, key.sort_label};
    constexpr std::string_view names[] = {"town", "state_filter", "kind_filter", "sort"};
    constexpr float xs[] = {0, 172, 344, 516}, ws[] = {168, 168, 168, 172};
    for (std::size_t i = 0; i < 4; ++i) {
        page = std::move(page).child(kw::placed(kw::button::Button::label(labels[i], msg(Tag::NextHouseFilter, std::uint64_t{i})).named(names[i]).button_height(20),
                                                xs[i], 0, ws[i], 20));
    }
    // 2. The header, the preview and the bank on the left, the list and the panel on the right.
    const float list_height = std::max(key.list_height, 0.0f);
    auto list = cyclopedia::well(
        "list", [](float n) { return msg(Tag::HouseListScroll, n); }, [](float px) { return msg(Tag::HouseListScrollTo, px); },
        [](const app::Core& core) {
            // Uses the same scroll, row count, row height and view height as list_view does for
            // its offset, so the metrics match the rows drawn. The rows' height can change with
            // their texts and is therefore not a constant.
            const auto view = list_view(core);
            return cyclopedia::list_metrics(ui_of(core).list_scroll, view.rows.size(), view.layout.height, list_view_height(core));
        },
        [](const app::Core& core) { return std::pair{list_view(core), list_view_height(core)}; },
        [](const app::Core& core) { return list_body(list_view(core), list_view_height(core)); }, house_list_width, list_height);
    // The left column stacks down from 68: the preview ends at 298, the floors stand at 304, the
    // controls at 324 and the bank at 346. The panel hangs from the page's bottom edge, so a
    // taller one starts higher up, and the list's height in the key has to allow for that.
    return std::move(page)
        .child(kw::placed(identity_block(key), 0, 26, cyclopedia::page_width, 36))
        .child(kw::placed(preview_group(key), 0, 68, 254, 230))
        .child(kw::pinned(floor_row(key), 0, 304))
        .child(kw::placed(preview_controls(key), 0, 324, 254, 18))
        .child(kw::placed(bank_group(key), 0, 346, 254, 88))
        .child(kw::pinned(std::move(list), 262, 68))
        .child(kw::placed(panel_group(key), 262, cyclopedia::page_height - key.panel_height, panel_width, key.panel_height));
}

// Finds one layout for all rows from the widest name and the widest status, so the columns line up
// and the list can place row i at i times the height. A single long text therefore changes the
// layout of the whole list.
HouseRowLayout house_row_layout(const std::vector<HouseRowTexts>& rows, const kemu::ui::text::TextMetrics* metrics) {
    HouseRowLayout layout;
    // Without metrics nothing can be measured, and the default sizes stand.
    if (!metrics) return layout;
    const float px = ku::scale::TextSize{10}.px();
    layout.text_h = std::max(layout.text_h, std::ceil(metrics->line_height(px)));
    layout.line = layout.text_h + 1;
    // The defaults act as minimum widths, and they alone count when there are no rows.
    float name_w = layout.name_w, status_w = layout.status_w;
    for (const auto& row : rows) {
        name_w = std::max(name_w, std::ceil(metrics->measure(row.name, px)));
        status_w = std::max(status_w, std::ceil(metrics->measure(row.status, px)));
    }
    // The row's inner width (6 px in on both sides) holds the name, 4 px and the status, or one of them a line.
    constexpr float inner = house_row_width - 12, gap = 4;
    // Were the inner width 400, a 200 px name and a 190 px status would need 394 and share a line;
    // a 200 px status would need 404 and move below.
    layout.status_below = name_w + gap + status_w > inner;
    layout.status_w = layout.status_below ? std::min(status_w, inner) : status_w;
    // Beside a status the name takes all the width that is left, not just its measured one; on a
    // line of its own it takes the full inner width.
    layout.name_w = layout.status_below ? inner : inner - gap - status_w;
    const float lines = layout.status_below ? 3 : 2;
    // With 14 px text and 15 px lines, two lines need 4 + 15 + 14 + 1 = 34 px and three need 49.
    // The standard row height is the lower bound.
    layout.height = std::max(house_row_height, 4 + (lines - 1) * layout.line + layout.text_h + 1);
    return layout;
}

// Text and colour are both bound and each asks for the notice itself, so a new notice shows
// without a new page key. Without one the label stays in place with an empty text.
Element house_notice_label() {
    return Label::bound([](const app::Core& core) { return Text::literal(core.feature<CyclopediaFeature>().house_notice().value_or(std::string())); })
        .colour_bound([](const app::Core& core) {
            const auto notice = core.feature<CyclopediaFeature>().house_notice();
            return notice && house_notice_is_done(*notice) ? done_colour : notice_colour;
        })
        .text_size(10)
        .named("notice")
        .width(Size::fixed(480));
}

// Whether Retry Same exists comes from the key, whether it can be pressed from the live state. A
// shown button can therefore be disabled without a rebuild.
std::vector<Element> footer_buttons(const HousesKey& key) {
    std::vector<Element> items;
    if (key.retry_shown) {
        items.push_back(kw::button::Button::label(Text(str::retry_same), msg(Tag::RetryHouseOperation))
                            .named("retry")
                            .button_height(20)
                            .disabled([](const app::Core& core) { return !core.feature<CyclopediaFeature>().house_retry_enabled(); }));
    }
    items.push_back(kw::button::Button::label(Text(str::refresh), msg(Tag::RefreshHouses)).named("refresh").button_height(20));
    return items;
}

// The paths are made of the names and keys given to the elements above: "panel/maximum/input" is
// the panel's name, the field's key and the input's name. Renaming one of them has to be matched
// here. Retry has no page prefix because it belongs to the footer.
void log_house_parts(const ku::tree::Ui& tree) {
    using app::part_rect_text;
    spdlog::debug("houses: window parts tab={} list={} bid={} show_on_map={} sort={} state_filter={} maximum={} "
                 "preview={} panel={} maximum_hint={} retry={}",
                 part_rect_text(tree, "cyclopedia", "tabs/strip/4"), part_rect_text(tree, "cyclopedia", "tabs/houses/list"),
                 part_rect_text(tree, "cyclopedia", "tabs/houses/panel/bid"),
                 part_rect_text(tree, "cyclopedia", "tabs/houses/identity/show_on_map"),
                 part_rect_text(tree, "cyclopedia", "tabs/houses/sort"), part_rect_text(tree, "cyclopedia", "tabs/houses/state_filter"),
                 part_rect_text(tree, "cyclopedia", "tabs/houses/panel/maximum/input"),
                 part_rect_text(tree, "cyclopedia", "tabs/houses/preview_group/preview"),
                 part_rect_text(tree, "cyclopedia", "tabs/houses/panel"),
                 part_rect_text(tree, "cyclopedia", "tabs/houses/panel/maximum_hint"),
                 part_rect_text(tree, "cyclopedia", "retry"));
}

}  // namespace vandel::app::cyclopedia::houses
