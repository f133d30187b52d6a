// The creature page of the Bestiary tab: the summary box (portrait, tracking and charm buttons, kill progress,
// ratings, statistics, resistances, locations) and the loot grouped by rarity below it. Built from the creature's
// key and the art; the track check and the two scroll wells read the application every frame. UI thread.

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "client/app/core.hpp"
#include "client/app/cyclopedia/bestiary/bestiary_parts.hpp"
#include "client/app/cyclopedia/bestiary/pages.hpp"
#include "client/app/cyclopedia/bestiary/rules.hpp"
#include "client/app/cyclopedia/cyclopedia_art.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/page_parts.hpp"
#include "client/app/cyclopedia/well.hpp"
#include "client/app/cyclopedia/window_parts.hpp"
#include "client/app/shown_log.hpp"
#include "client/settings/cyclopedia_records.hpp"
#include "ui/format.hpp"
#include "ui/widgets/bar.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/check.hpp"
#include "ui/widgets/group.hpp"
#include "ui/widgets/image.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/rule.hpp"

namespace vandel::app::cyclopedia::bestiary {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using kemu::game::cyclopedia::CreatureDetail;
using ku::layout::Size;
using ku::strings::Text;
using ku::tree::Element;
using kw::bar::BarColour;
using kw::label::Label;
using kw::label::Tone;
using Tag = cyclopedia::CyclopediaMsg::Tag;

// Keys into the string table, passed to labels and formatted texts as they are.
constexpr std::uint16_t track_text = 728, tracker_text = 651, progress_text = 729, no_progress_text = 732,
                        difficulty_text = 733, occurrence_text = 734, charm_points_text = 721, statistics_text = 735,
                        resistances_text = 740, locations_text_key = 741, loot_text = 744, no_drops_text = 745,
                        loading_text = 323, stage_required_text = 743;
// In the order of hp, exp, speed and armor, which the values and the statistics pictures below
// share by index.
constexpr std::array<std::uint16_t, 4> stat_texts{736, 737, 738, 739};
// The keys looked up in the detail's elements. The index also picks the picture and the cell in
// the grid, so reordering the keys means reordering the art.
constexpr std::array<std::string_view, 6> element_keys{"physical", "fire", "energy", "earth", "lifedrain", "drown"};

Element label(Text text, Tone tone, std::int8_t size = 10) { return Label::of(std::move(text)).tone(tone).text_size(size); }

using cyclopedia::at;

// "Loading…" without a detail, else "Stage {stage} required".
Text locked_text(bool has_detail, int stage) {
    if (!has_detail) return loading_text;
    return Text::fmt(stage_required_text, {{"stage", std::to_string(stage)}});
}

// The detail of the creature page shown, when it has arrived.
const CreatureDetail* shown_detail(const app::Core& core) {
    // Read from the feature and not from the page's key, so the wells see a detail that arrives or
    // changes between two builds. The pointer leads into the feature's map and is for use at once.
    const auto& b = core.feature<CyclopediaFeature>().ui.bestiary;
    const auto id = b.view.creature();
    if (!id) return nullptr;
    const auto it = b.details.find(*id);
    return it == b.details.end() ? nullptr : &it->second;
}

std::optional<CreatureDetail> shown_copy(const app::Core& core) {
    const auto* d = shown_detail(core);
    // The loot and location functions take an optional by reference, hence a copy, made anew
    // whenever a well builds its content.
    return d ? std::optional<CreatureDetail>(*d) : std::nullopt;
}

// A charm button at `y` whose disabled flag is fixed when the page is built. It stands 124 px wide about the
// middle of the left column (x 8 to 132) and widens about it when its text needs more, as far as the column
// holds it: 2 px short of the rule at x 140 and as far from the column's left edge. There its label's padding
// gives way before the label runs past the button; the page leaves no room to move the rule or to give the
// label a second row.
Element charm_button(std::string_view name, const cyclopedia::CharmButton& state, std::uint8_t category, float y) {
    constexpr float width = 124, column_middle = 70, room = 136;
    // Taken out as a plain bool because the lambda below outlives this call: a captured reference
    // to the state would dangle once the page's key is gone.
    const bool enabled = state.enabled;
    const std::uint16_t text = state.text;
    Element button = kw::button::Button::label(Text(text), cyclopedia::cyc_msg(Tag::BestiaryCharm, std::uint64_t{category}))
                         .named(name)
                         .min_w(width)
                         .max_w(room)
                         .disabled([enabled](const app::Core&) { return !enabled; });
    // Anchored by its middle, so extra width goes to both sides alike: at the full 136 px it spans
    // x 2 to 138.
    button.common.layout.center_x = kw::to_parent(kw::Edge::Left, column_middle);
    button.common.layout.top = kw::to_parent(kw::Edge::Top, y);
    return button;
}

// "Open Tracker", 124 px wide, with the tracker's icon at (6, 2) over its left end. Its label stands centred in
// the room right of the icon (2 px on, 4 px short of the far end), measured at the text size in use, and the
// button widens when the text needs more than its 124 px and grows down to hold the whole icon: at no size do
// the label and the icon run into each other or out of the button. Without the icon's art the label is
// centred as on any button.
Element tracker_button(const cyclopedia::Art& icon) {
    constexpr float width = 124, icon_x = 6, icon_y = 2, icon_gap = 2, end_gap = 4;
    // The button's own text is left empty and the label added as a child, so that the row layout
    // below can place it beside the icon.
    Element button = kw::button::Button::label(Text::literal(""), cyclopedia::cyc_msg(Tag::ToggleBestiaryTracker))
                         .named("tracker")
                         .min_w(width)
                         .align(kw::Align::Center)
                         .justify(kw::Justify::Center)
                         .child(label(tracker_text, Tone::Normal).named("label"));
    auto& layout = button.common.layout;
    layout.direction = ku::layout::Direction::Row;
    layout.hug = true;
    if (icon) {
        // The left padding reserves the icon's room: an icon 12 px wide gives 6 + 12 + 2 = 20. The
        // label is then centred in what remains.
        layout.pad[0] = icon_x + static_cast<float>(icon->width) + icon_gap;
        layout.pad[2] = end_gap;
        // Placed by position on the padding, so the icon does not push the label along as a
        // further item of the row.
        button.common.children.push_back(at(kw::image::Image::of(shared(icon), "").named("tracker_icon"), icon_x, icon_y));
    }
    return button;
}

void ratings(std::vector<Element>& out, std::size_t lit, std::size_t count, const cyclopedia::Art& on,
             const cyclopedia::Art& off, float y) {
    for (std::size_t i = 0; i < count; ++i) {
        // Marks below `lit` use the lit picture and the rest the unlit one. They stand 12 px apart
        // from x 153, so five end with one at 201. An unknown key has 0 lit marks and shows the
        // full row unlit.
        out.push_back(at(kw::image::Image::of(shared(i < lit ? on : off), "*"), 153 + 12 * static_cast<float>(i), y));
    }
}

// The loot content at the offset: each group's caption, then its slots, its lock or "No drops".
Element loot_content(const std::optional<CreatureDetail>& detail, float off,
                     const cyclopedia::CyclopediaArt& art) {
    auto box = kw::flex::Column{}.size(Size::fixed(688), Size::fixed(bestiary::loot_view_height));
    // Starting at minus the offset moves everything up by what has been scrolled. All groups are
    // built, also those outside the view.
    float y = -off;
    // Must use the same stage rule and slots per row as loot_content_height; otherwise the scroll
    // range would not match what is drawn.
    const auto groups = bestiary::loot_groups(detail, detail ? detail->stage : 0, bestiary::loot_per_row);
    for (std::size_t gi = 0; gi < groups.size(); ++gi) {
        const auto& g = groups[gi];
        box = std::move(box).child(at(label(g.label, Tone::Normal), 8, y + 16));
        // A locked group shows neither its entries nor how many there are, just the undefined-item
        // picture and the stage it needs. Its height is a fixed 40 px, so 34 px of well fit with
        // room above and below.
        if (g.locked) {
            ku::widgets::picture::Pic pic;
            if (const auto& undefined = art.bestiary.progress[3]) pic.value = shared(undefined);
            // The key is made from the group's place, 10000 to 10004 for the five groups, so
            // several locked groups get different keys.
            box = std::move(box)
                      .child(kw::placed(kw::picture::Picture::of(std::move(pic)).item_size(32).keyed(10000 + gi), 100, y + 4, 34, 34))
                      .child(at(label(Text::fmt(stage_required_text, {{"stage", std::to_string(g.min_stage)}}), Tone::Muted), 142, y + 16));
        } else if (g.entries.empty()) {
            box = std::move(box).child(at(label(no_drops_text, Tone::Muted), 100, y + 16));
        } else {
            for (std::size_t k = 0; k < g.entries.size(); ++k) {
                bestiary::LootSlot slot;
                // The entry's place in the whole loot list, which the slot's picture code carries;
                // k is only its place within this group and decides where it is drawn.
                slot.index = g.entries[k].first;
                ku::tree::Common common;
                // Keyed by the loot index, so a slot keeps its identity while the list scrolls and
                // no two groups share a key.
                common.key = ku::id::Segment::key(std::to_string(slot.index));
                // Cells of 34 px on a 36 px grid. With 15 a row, k = 16 falls in column 1 of row
                // 1: x 100 + 36 = 136 and y + 4 + 36. The last column ends at 638, inside the 688
                // px width.
                box = std::move(box).child(kw::placed(Element::make(std::move(slot), std::move(common)),
                                                      100 + 36 * static_cast<float>(k % bestiary::loot_per_row),
                                                      y + 4 + 36 * static_cast<float>(k / bestiary::loot_per_row), 34, 34));
            }
        }
        // The same height that the scroll range was summed from, so the last group ends exactly at
        // the content's end.
        y += g.height;
    }
    return box;
}

// The location lines that meet the 50 px view at the offset.
Element locations_content(const std::optional<CreatureDetail>& detail, float off) {
    auto box = kw::flex::Column{}.size(Size::fixed(268), Size::fixed(bestiary::locations_view_height));
    const auto lines = bestiary::location_lines(detail);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float y = bestiary::location_line_height * static_cast<float>(i) - off;
        if (!(y < bestiary::locations_view_height && y + bestiary::location_line_height > 0)) continue;
        // The key is the line's index in the full list, so it does not change when lines above
        // scroll out of view.
        box = std::move(box).child(kw::placed(label(Text::literal(lines[i]), Tone::Normal).keyed(std::to_string(i)), 4, y + 3, 252, 14));
    }
    return box;
}

}  // namespace

// The offset to draw with, held within the content as it is now. The stored offset can lie beyond
// the end when the content has become shorter, for example on another creature; it is corrected in
// the result and left unchanged in the feature.
float loot_scroll(const app::Core& core) {
    const auto& cyclopedia = core.feature<CyclopediaFeature>();
    const float stored = cyclopedia.ui.bestiary.loot_scroll;
    const float limit = std::max(cyclopedia.bestiary_loot_content_h() - loot_view_height, 0.0f);
    // NaN is replaced first because std::max(NaN, 0) returns its first argument, the NaN. The
    // limit is at least 0, so content shorter than the view stays at the top.
    return std::min(std::max(std::isnan(stored) ? 0.0f : stored, 0.0f), limit);
}

float locations_scroll(const app::Core& core) {
    const auto& cyclopedia = core.feature<CyclopediaFeature>();
    const float stored = cyclopedia.ui.bestiary.locations_scroll;
    const float limit = std::max(cyclopedia.bestiary_locations_content_h() - locations_view_height, 0.0f);
    // As for the loot: five lines make 80 px, so in the 50 px view the limit is 30 and a stored
    // offset of 45 is drawn at 30.
    return std::min(std::max(std::isnan(stored) ? 0.0f : stored, 0.0f), limit);
}

void log_creature_parts(const ku::tree::Ui& tree) {
    using app::part_rect_text;
    // The paths are made of the names given in creature_page. Renaming "summary", "tracker" or a
    // charm button there means changing it here as well.
    const auto part = [&](std::string_view name) { return part_rect_text(tree, "cyclopedia", fmt::format("tabs/bestiary/summary/{}", name)); };
    spdlog::debug("bestiary: creature parts summary={} tracker={} charm_minor={} charm_major={}",
                  part_rect_text(tree, "cyclopedia", "tabs/bestiary/summary"), part("tracker"), part("charm_minor"),
                  part("charm_major"));
}

// Gathers the parts of the summary in `h`, placed by fixed positions in a 688 x 186 box with rules
// at x 140 and 400, then sets the loot well below. What comes from the key is fixed when the page
// is built, so a change shows after a new build with a new key; the track check and the wells look
// at the feature themselves.
kw::flex::Column creature_page(kw::flex::Column base, const cyclopedia::CreatureKey& key,
                               const app::cyclopedia::CyclopediaArt& art) {
    const auto& b = art.bestiary;
    const auto& detail = key.detail;
    // Stage 0 stands for a missing detail too, so the gates below also test the detail to tell
    // "Loading" from a stage that is too low.
    const std::uint8_t stage = detail ? detail->stage : 0;
    std::vector<Element> h;
    // The left column: portrait, tracking, tracker and charm buttons.
    h.push_back(at(bestiary::creature_preview(key.id, key.look, key.kills > 0, art), 37, 8));
    // The same condition as in toggle_track, which ignores a creature without kills, so a check
    // that could do nothing is not shown.
    if (key.kills > 0) {
        // Folded by the same function that toggle_track uses for the names it stores; any other
        // spelling would leave the check empty for a tracked creature. The lambda takes the string
        // by value because it runs after this call.
        const std::string tracked_name = settings::bestiary_tracked_name(key.name);
        h.push_back(at(kw::check::Check::make<CyclopediaFeature>("track", track_text,
                                                                 [tracked_name](const CyclopediaFeature& cyclopedia) {
                                                                     const auto& tracked = cyclopedia.ui.bestiary.tracked;
                                                                     return std::ranges::find(tracked, tracked_name) != tracked.end();
                                                                 })
                           .on_click(cyclopedia::cyc_msg(Tag::ToggleBestiaryTrack)),
                       12, 82));
    }
    h.push_back(at(tracker_button(b.tracker), 8, 102));
    // The numbers are the charm categories sent with the press, 1 for minor and 0 for major,
    // followed by the height in the column.
    h.push_back(charm_button("charm_minor", key.charms.minor, 1, 128));
    h.push_back(charm_button("charm_major", key.charms.major, 0, 154));
    h.push_back(kw::placed(kw::rule::Rule{}, 140, 8, 1, 170));
    // The middle column: progress, ratings, charm points, statistics.
    h.push_back(at(label(progress_text, Tone::Muted).named("progress_caption"), 152, 8));
    // The thresholds come apart from the detail, so progress can be shown while the statistics are
    // still loading, and the other way round.
    if (key.thresholds) {
        const auto& t = *key.thresholds;
        // Two labels, so that the count can stand out: 150 kills against a next threshold of 300
        // read "150 / 300 kills", with the first number bright.
        h.push_back(at(kw::flex::Row{}
                           .named("kills")
                           .child(label(Text::literal(ku::format::amount(key.kills)), Tone::Bright))
                           .child(label(Text::literal(bestiary::kill_row_tail(key.kills, t)), Tone::Normal)),
                       152, 22));
        const auto fills = bestiary::progress_fills(key.kills, t);
        auto bars = kw::flex::Column{}.named("progress").size(Size::fixed(246), Size::fixed(20));
        // The first three values are kill thresholds, one to a bar with its number beneath. Bars
        // of 78 px on an 82 px step leave 4 px gaps, and the third ends at 242 of 246.
        for (std::size_t i = 0; i < 3; ++i) {
            const float x = 82 * static_cast<float>(i);
            bars = std::move(bars)
                       .child(kw::placed(kw::bar::Bar::fixed(fills[i], BarColour::Green).keyed(i), x, 0, 78, 6))
                       .child(kw::placed(Label::of(Text::literal(ku::format::amount(t[i]))).tone(Tone::Muted).text_size(9).right_aligned(),
                                         x, 10, 78, 12));
        }
        h.push_back(at(std::move(bars), 152, 40));
    } else {
        h.push_back(at(label(no_progress_text, Tone::Normal), 152, 22));
    }
    h.push_back(at(label(difficulty_text, Tone::Muted).named("difficulty_caption"), 152, 66));
    // The counts, 5 here and 4 for occurrence below, equal the highest value of each marks table;
    // a table with more steps needs a larger count.
    ratings(h, bestiary::difficulty_marks(key.difficulty), 5, b.stars[1], b.stars[0], 81);
    h.push_back(at(label(occurrence_text, Tone::Muted).named("occurrence_caption"), 152, 98));
    ratings(h, bestiary::occurrence_marks(key.occurrence), 4, b.activity[1], b.activity[0], 113);
    // The fourth value of the thresholds is the charm points and not a kill count. That is why it
    // has its own caption here and is left out of the bars.
    if (key.thresholds) {
        h.push_back(at(label(charm_points_text, Tone::Muted).named("charm_caption"), 152, 130));
        h.push_back(at(kw::image::Image::of(shared(b.bonus_points), ""), 153, 144));
        h.push_back(at(label(Text::literal(ku::format::amount((*key.thresholds)[3])), Tone::Bright).named("charm_points"), 168, 144));
    }
    h.push_back(at(label(statistics_text, Tone::Muted).named("statistics_caption"), 270, 66));
    if (detail && stage >= 1 && detail->stats) {
        const auto& s = *detail->stats;
        // Same order as stat_texts and the statistics pictures, since one index serves all three.
        const std::array<std::uint32_t, 4> values{s.hp, s.exp, s.speed, s.armor};
        for (std::size_t i = 0; i < 4; ++i) {
            const float y = 81 + 16 * static_cast<float>(i);
            h.push_back(at(kw::image::Image::of(shared(b.statistics[i]), ""), 271, y));
            h.push_back(at(label(stat_texts[i], Tone::Normal), 286, y));
            // Shares its line with the caption: the box starts at the caption's x 286 and the
            // number is set against its right edge at 390, 10 px short of the rule at 400.
            h.push_back(kw::placed(Label::of(Text::literal(ku::format::amount(values[i])))
                                       .tone(Tone::Bright)
                                       .text_size(10)
                                       .right_aligned()
                                       .keyed(i),
                                   286, y, 104, 14));
        }
    } else {
        h.push_back(at(label(locked_text(detail.has_value(), 1), Tone::Muted), 270, 81));
    }
    h.push_back(kw::placed(kw::rule::Rule{}, 400, 8, 1, 170));
    // The right column: resistances and locations.
    h.push_back(at(label(resistances_text, Tone::Muted).named("resistances_caption"), 412, 8));
    if (detail && stage >= 2 && detail->elements) {
        auto box = kw::flex::Column{}.named("resistances").size(Size::fixed(276), Size::fixed(48));
        for (std::size_t i = 0; i < element_keys.size(); ++i) {
            const auto it = detail->elements->find(std::string(element_keys[i]));
            // An element without a value leaves its cell empty. The others do not move up, because
            // the position below comes from i.
            if (it == detail->elements->end()) continue;
            const std::int32_t v = it->second;
            // 100 is the neutral value and gets grey; lower values are red and higher ones green.
            // The index picks the bar colour and the text tone together.
            const int c = v < 100 ? 0 : v == 100 ? 1 : 2;
            constexpr std::array<BarColour, 3> bar_tones{BarColour::Crimson, BarColour::Grey, BarColour::Green};
            constexpr std::array<Tone, 3> value_tones{Tone::Red, Tone::Muted, Tone::Green};
            // The bar runs from 0 to 200, so 100 fills half and 80 fills 0.4. Values outside are
            // held to the ends for the bar alone; the text shows the real number.
            const float fill = static_cast<float>(std::min(std::max(v, 0), 200)) / 200.0f;
            // The value keeps its right edge at 132 and takes what its text needs beyond its 34 px; the bar ends 4 px
            // before it.
            Element value = kw::placed(
                Label::of(Text::literal(fmt::format("{}%", v))).tone(value_tones[c]).text_size(10).right_aligned().named("value"), 98, 0,
                34, 12);
            // The left edge set by placed() has to go first: with both edges tied the value could
            // not grow to the left.
            value.common.layout.left.reset();
            value.common.layout.right = kw::to_parent(kw::Edge::Right, 4);
            value.common.layout.width = Size::automatic();
            value.common.layout.min_w = 34;
            Element bar = kw::placed(kw::bar::Bar::fixed(fill, bar_tones[c]).named("bar"), 16, 2, 78, 6);
            bar.common.layout.width = Size::automatic();
            // The bar keeps its left edge at 16 and is tied to the sibling named "value" on the
            // right. At the value's least width, 34 px, that leaves 98 - 4 - 16 = 78 px, and a
            // wider value shortens the bar. Renaming the value breaks this tie.
            bar.common.layout.right = ku::layout::Anchor{"value", 4, kw::Edge::Left};
            auto row = kw::flex::Column{}
                           .keyed(i)
                           .size(Size::fixed(136), Size::fixed(12))
                           .child(at(kw::image::Image::of(shared(b.elements[i]), ""), 1, 0))
                           .child(std::move(value))
                           .child(std::move(bar));
            // Two columns, filled row by row: fire, i = 1, stands at (138, 0) and energy, i = 2,
            // at (0, 16). Six elements make three rows of 16 px, the box's 48.
            box = std::move(box).child(kw::pinned(std::move(row), i % 2 == 1 ? 138.0f : 0.0f, 16 * static_cast<float>(i / 2)));
        }
        h.push_back(at(std::move(box), 412, 25));
    } else {
        h.push_back(at(label(locked_text(detail.has_value(), 2), Tone::Muted), 412, 25));
    }
    h.push_back(at(label(locations_text_key, Tone::Muted).named("locations_caption"), 412, 76));
    // The gate is judged from the key's detail, while the well's content comes from the feature's
    // current one.
    if (detail && stage >= 2 && detail->locations) {
        h.push_back(kw::pinned(
            cyclopedia::well(
                "locations", [](float d) { return cyclopedia::cyc_msg(Tag::BestiaryLocationsScroll, d); },
                [](float o) { return cyclopedia::cyc_msg(Tag::BestiaryLocationsScrollTo, o); },
                [](const app::Core& core) {
                    // The metrics use the same held offset as the content, so the scroll bar and
                    // the lines stay in step even when the stored offset is too large.
                    return cyclopedia::WellMetrics{locations_scroll(core), locations_view_height,
                                           core.feature<CyclopediaFeature>().bestiary_locations_content_h()};
                },
                [](const app::Core& core) { return locations_scroll(core); },
                [](const app::Core& core) { return locations_content(shown_copy(core), locations_scroll(core)); }, 268,
                locations_view_height),
            412, 90));
    } else {
        // Takes the same place and size as the well, so the page does not shift when the locations
        // open up.
        h.push_back(kw::placed(kw::flex::Column{}.named("locations_locked").child(at(label(locked_text(detail.has_value(), 2), Tone::Muted), 4, 4)),
                               412, 90, 268, 50));
    }
    // The summary box holds them all.
    auto inner = kw::flex::Column{}.size(Size::fixed(688), Size::fixed(186));
    // Added in the order they were gathered. The elements are moved out, so `h` is used up after
    // this loop.
    for (auto& e : h) inner = std::move(inner).child(std::move(e));
    auto summary = kw::group::Group{}.named("summary").child(kw::placed(std::move(inner), 0, 0, 688, 186));
    // The loot below it.
    auto loot = cyclopedia::well(
        "loot", [](float d) { return cyclopedia::cyc_msg(Tag::BestiaryLootScroll, d); },
        [](float o) { return cyclopedia::cyc_msg(Tag::BestiaryLootScrollTo, o); },
        [](const app::Core& core) {
            return cyclopedia::WellMetrics{loot_scroll(core), loot_view_height, core.feature<CyclopediaFeature>().bestiary_loot_content_h()};
        },
        [](const app::Core& core) { return loot_scroll(core); },
        [](const app::Core& core) {
            // Detail, offset and art are fetched here and not captured, because this runs again
            // long after the page was built.
            return loot_content(shown_copy(core), loot_scroll(core), core.feature<CyclopediaFeature>().art);
        },
        688,
        loot_view_height);
    // The summary spans y 22 to 208, the loot caption stands at 214 and the well at 228. A change
    // to the summary's height of 186 has to move the two below it as well.
    return std::move(base)
        .child(kw::placed(std::move(summary), 0, 22, 688, 186))
        .child(at(label(loot_text, Tone::Muted).named("loot_caption"), 0, 214))
        .child(kw::pinned(std::move(loot), 0, 228));
}

}  // namespace vandel::app::cyclopedia::bestiary
