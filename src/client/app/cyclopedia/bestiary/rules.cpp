/*
 * Holds the bestiary's navigation and derives what the tab displays from it. `push` and
 * `back_step` change the view through `show`, which resets the page and the scroll offsets.
 * `bestiary_key` then reads that state with the rows, kills and thresholds, without changing any
 * of them, and fills a key with the cards of one page or with the creature shown. The tracker's
 * rows come from the same rows and kills, but by name instead of id.
 */
#include "client/app/cyclopedia/bestiary/rules.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "client/app/cyclopedia/bestiary/bestiary_parts.hpp"
#include "client/app/cyclopedia/cyclopedia_art.hpp"
#include "client/app/cyclopedia/window_parts.hpp"
#include "client/settings/cyclopedia_records.hpp"
#include "ui/case_mapping.hpp"
#include "ui/strings.hpp"

namespace vandel::app::cyclopedia::bestiary {

namespace {

using kemu::game::cyclopedia::BestiaryRow;
using kemu::game::cyclopedia::Thresholds;
namespace art = app::cyclopedia;

constexpr std::uint16_t classes_text = 715, bestiary_text = 644, search_results_text = 720;
constexpr std::uint16_t no_creatures_text = 726, no_match_text = 727;


}  // namespace

// The views and their Back history.
std::optional<std::uint16_t> BestiaryView::creature() const {
    if (const auto* c = std::get_if<Creature>(&value)) return c->id;
    return std::nullopt;
}

// Each change of view starts at the first page and the top of both lists, also on the way back,
// since the history holds views only and no page.
void BestiaryUi::show(BestiaryView next) {
    view = std::move(next);
    // Read from `view`, because `next` has been moved from by now.
    selected = view.creature();
    page = 0;
    loot_scroll = 0;
    locations_scroll = 0;
}

// Showing the current view again adds no history entry and keeps the page and scroll offsets.
// Otherwise the old view is saved before `show` overwrites it.
void BestiaryUi::push(BestiaryView next) {
    if (next == view) return;
    back.push_back(view);
    show(std::move(next));
}

// Goes through `show` and not `push`, so the view being left is not added to the history. The
// entry is moved out before `pop_back` destroys it.
void BestiaryUi::back_step() {
    if (back.empty()) return;
    BestiaryView previous = std::move(back.back());
    back.pop_back();
    show(std::move(previous));
}

// A creature missing from the map counts as 0 kills, the same as one stored with 0.
std::uint32_t kills_of(const Kills& kills, std::uint16_t id) {
    const auto it = kills.find(id);
    return it == kills.end() ? 0 : it->second;
}

// Cards follow the order of the class key table, and a class without rows gets none. A class with
// three rows, two of them with kills, gives total 3 and known 2.
std::vector<ClassCard> bestiary_classes(const Rows& rows, const Kills& kills) {
    std::vector<ClassCard> cards;
    for (std::size_t i = 0; i < art::bestiary_class_keys.size(); ++i) {
        ClassCard card{i, 0, 0};
        for (const auto& row : rows) {
            if (row.class_key != art::bestiary_class_keys[i]) continue;
            ++card.total;
            if (kills_of(kills, row.id) > 0) ++card.known;
        }
        if (card.total > 0) cards.push_back(card);
    }
    return cards;
}

// The result points into `rows` and is valid only while that list stays unchanged. A class lists
// all its creatures, while a search leaves out those without a kill, so it can't reveal their
// names. The match ignores case and may start anywhere in the name; an empty search matches every
// creature with a kill. The other views give an empty list.
std::vector<const BestiaryRow*> bestiary_creatures(const BestiaryView& view, const Rows& rows, const Kills& kills,
                                                   std::string_view search) {
    std::vector<const BestiaryRow*> out;
    if (std::holds_alternative<BestiaryView::Search>(view.value)) {
        const std::string needle = kemu::ui::case_mapping::lower(search);
        for (const auto& row : rows) {
            if (kills_of(kills, row.id) == 0) continue;
            if (kemu::ui::case_mapping::lower(row.name).find(needle) != std::string::npos) out.push_back(&row);
        }
    } else if (const auto* c = std::get_if<BestiaryView::Class>(&view.value)) {
        if (c->index >= art::bestiary_class_keys.size()) return out;
        for (const auto& row : rows) {
            if (row.class_key == art::bestiary_class_keys[c->index]) out.push_back(&row);
        }
    }
    return out;
}

std::size_t card_count(const BestiaryView& view, const Rows& rows, const Kills& kills, std::string_view search) {
    if (std::holds_alternative<BestiaryView::Classes>(view.value)) return bestiary_classes(rows, kills).size();
    return bestiary_creatures(view, rows, kills, search).size();
}

// Pages count from 0. The test for `count` 0 keeps the unsigned `count - 1` from wrapping to a
// huge last page.
std::size_t step_page(std::size_t page, std::size_t count, bool forward) {
    const std::size_t last = count == 0 ? 0 : (count - 1) / cards_per_page;
    if (forward) return std::min(last, page + 1);
    return page == 0 ? 0 : page - 1;
}

// The stored offset is cut to the limit before the step, so a list that got shorter reacts at
// once: offset 120, limit 100, delta 1 and step 30 give 70, not 90. A positive delta moves towards
// the top.
float scroll_by(float offset, float limit, float delta, float step) {
    limit = std::max(limit, 0.0f);
    // A stored offset that is not a number counts as the top.
    const float from = std::isnan(offset) ? 0.0f : std::min(offset, limit);
    const float next = from - delta * step;
    return std::min(limit, std::max(0.0f, std::isnan(next) ? 0.0f : next));
}

cyclopedia::BestiaryKey bestiary_key(const BestiaryUi& ui, const Rows& rows, const Thresholds& thresholds,
                             const cyclopedia::CharmButtons& charms) {
    cyclopedia::BestiaryKey key;
    key.charm_points = ui.charm_points;
    // The position of the alternative within the variant, so reordering the views changes this
    // number.
    key.view_kind = static_cast<std::uint8_t>(ui.view.value.index());
    const std::string base_crumbs = fmt::format("{} / ", kemu::ui::strings::en(classes_text));
    // 1.-3. The cards the view holds and the pages they fill.
    const auto classes = bestiary_classes(rows, ui.kills);
    const auto creatures = bestiary_creatures(ui.view, rows, ui.kills, ui.search);
    const bool on_classes = std::holds_alternative<BestiaryView::Classes>(ui.view.value);
    const std::size_t n = on_classes ? classes.size() : creatures.size();
    // Rounds up, so one card more than a page holds makes two pages. An empty grid still has one
    // page, which keeps `key.pages - 1` below from wrapping.
    key.pages = std::max<std::size_t>(1, (n + cards_per_page - 1) / cards_per_page);
    // The stored page may lie past the end after the list has shrunk; only the key gets the
    // corrected value.
    key.page = std::min(ui.page, key.pages - 1);
    const std::size_t first = key.page * cards_per_page;
    const std::size_t end = std::min(n, first + cards_per_page);
    // 4. The cards of the shown page.
    const auto creature_id = ui.view.creature();
    if (on_classes) {
        for (std::size_t i = first; i < end; ++i) {
            // `std::get` relies on a new card starting out as the Class alternative and would
            // throw otherwise; creature cards have to switch with `emplace`.
            auto& card = std::get<cyclopedia::BestiaryCard::Class>(key.cards.emplace_back().value);
            card = {classes[i].index, classes[i].total, classes[i].known};
        }
    } else if (!creature_id) {
        for (std::size_t i = first; i < end; ++i) {
            const auto& row = *creatures[i];
            auto& card = key.cards.emplace_back().value.emplace<cyclopedia::BestiaryCard::Creature>();
            card.kills = kills_of(ui.kills, row.id);
            // Without a kill the name stays unset, so the card can't give it away.
            if (card.kills > 0) card.name = cyclopedia::bestiary::display_name(row.name);
            card.id = row.id;
            card.look = row.look_type;
            card.stage = thresholds.stage(row, card.kills);
        }
    }
    // 5. The message of an empty grid.
    if (!creature_id && n == 0) {
        key.empty = std::holds_alternative<BestiaryView::Search>(ui.view.value) ? no_match_text : no_creatures_text;
    }
    // 6. Crumbs and heading.
    if (on_classes) {
        key.heading = classes_text;
    } else if (const auto* c = std::get_if<BestiaryView::Class>(&ui.view.value)) {
        key.view_value = c->index;
        key.crumbs = base_crumbs;
        // An index outside the table gets the general heading instead of a read past its end;
        // `bestiary_creatures` returns no cards for it.
        key.heading = c->index < art::bestiary_class_keys.size()
                          ? kemu::ui::strings::Text::literal(cyclopedia::class_label(art::bestiary_class_keys[c->index]))
                          : kemu::ui::strings::Text(bestiary_text);
    } else if (std::holds_alternative<BestiaryView::Search>(ui.view.value)) {
        key.crumbs = base_crumbs;
        key.heading = search_results_text;
    } else if (creature_id) {
        key.view_value = *creature_id;
        key.crumbs = base_crumbs;
        key.heading = bestiary_text;
        // If no row has this id, the general heading stays and `key.creature` is left unset.
        const auto row = std::ranges::find(rows, *creature_id, &BestiaryRow::id);
        if (row != rows.end()) {
            const std::uint32_t kills = kills_of(ui.kills, row->id);
            key.crumbs = fmt::format("{}{} / ", base_crumbs, cyclopedia::class_label(row->class_key));
            key.heading = kemu::ui::strings::Text::literal(kills > 0 ? cyclopedia::bestiary::display_name(row->name) : "?");
            cyclopedia::CreatureKey creature;
            if (const auto it = ui.details.find(row->id); it != ui.details.end()) creature.detail = it->second;
            creature.name = row->name;
            creature.class_key = row->class_key;
            creature.difficulty = row->difficulty;
            creature.occurrence = row->occurrence;
            creature.colours = row->colours;
            creature.id = row->id;
            creature.look = row->look_type;
            creature.thresholds = thresholds.for_row(*row);
            creature.kills = kills;
            // The stage comes from the creature's detail and not from the kills, so until a detail
            // is held both sections stay closed.
            const std::uint8_t stage = creature.detail ? creature.detail->stage : 0;
            creature.minor_open = stage >= 2;
            creature.major_open = stage >= 3;
            creature.charms = charms;
            key.creature = std::move(creature);
        }
    }
    return key;
}

// Rows come out in the order of `tracked`. A name without a matching row, or whose row has no
// thresholds, is left out, so the result can be shorter than `tracked`.
std::vector<app::hud_frame::TrackerRow> tracker_rows(const std::vector<std::string>& tracked,
                                                                const Rows& rows, const Kills& kills,
                                                                const Thresholds& thresholds) {
    std::vector<app::hud_frame::TrackerRow> out;
    if (tracked.empty()) return out;
    // The rows' names folded once, as the tracked names were when they were tracked or read.
    std::vector<std::string> folded;
    // `folded` has to stay parallel to `rows`: a position found in it is used as the position of
    // the row.
    folded.reserve(rows.size());
    for (const BestiaryRow& r : rows) folded.push_back(settings::bestiary_tracked_name(r.name));
    for (const auto& name : tracked) {
        // 1. The first row of that name.
        const auto at = std::ranges::find(folded, settings::bestiary_tracked_name(name));
        if (at == folded.end()) continue;
        const auto row = rows.begin() + (at - folded.begin());
        // 2. Its kills and thresholds.
        const auto values = thresholds.for_row(*row);
        if (!values) continue;
        const std::uint32_t k = kills_of(kills, row->id);
        const std::uint32_t t3 = (*values)[2];
        // 3.-4. The threshold reached last and the next one.
        std::uint32_t prev = 0;
        // Takes the largest threshold not above the kills, or 0 before the first one is reached.
        for (std::size_t i = 0; i < 3; ++i) {
            if ((*values)[i] <= k) prev = std::max(prev, (*values)[i]);
        }
        const std::uint32_t next = thresholds.next(*row, k).value_or(t3);
        // 5.-6. The progress towards it.
        app::hud_frame::TrackerRow r;
        r.done = k >= t3;
        if (r.done) {
            r.progress = 1;
        } else if (next > prev) {
            // Progress is measured between two thresholds, not from zero: 100 kills between 25 and
            // 250 give 75 / 225, a third. The test on `next` above rules out a division by zero.
            const float gained = k > prev ? static_cast<float>(k - prev) : 0.0f;
            r.progress = std::min(1.0f, gained / static_cast<float>(next - prev));
        }
        r.name = row->name;
        r.colours = row->colours;
        r.kills = k;
        r.next = next;
        r.id = row->id;
        r.look = row->look_type;
        out.push_back(std::move(r));
    }
    return out;
}

// Names are compared exactly here, unlike in `tracker_rows`, which folds both sides. Removal comes
// before the size check, so a full list can still be shortened; on Full it stays as it was.
TrackChange toggle_tracked(std::vector<std::string>& tracked, const std::string& name) {
    if (std::erase(tracked, name) > 0) return TrackChange::Removed;
    if (tracked.size() >= settings::kBestiaryTrackedMax) return TrackChange::Full;
    tracked.push_back(name);
    return TrackChange::Added;
}

}  // namespace vandel::app::cyclopedia::bestiary
