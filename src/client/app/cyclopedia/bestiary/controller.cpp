// The bestiary tab's controller (controller.hpp). The rules themselves are free functions (rules.hpp). UI thread.

#include "client/app/cyclopedia/bestiary/controller.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "base/numeric.hpp"
#include "client/app/cyclopedia/bestiary/bestiary_parts.hpp"
#include "client/app/cyclopedia/bestiary/rules.hpp"
#include "client/app/cyclopedia/charms/charms.hpp"
#include "client/app/cyclopedia/cyclopedia_msg.hpp"
#include "client/settings/cyclopedia_records.hpp"
#include "ui/case_mapping.hpp"

namespace vandel::app::cyclopedia::bestiary {

namespace {

using View = BestiaryView;
using Tag = cyclopedia::CyclopediaMsg::Tag;
using Cache = kemu::game::cyclopedia::CyclopediaCache;

constexpr std::string_view bestiary_tracked_record = "bestiary_tracked";
constexpr std::uint16_t assign_minor_text = 652, assign_major_text = 653, clear_minor_text = 654, clear_major_text = 655;

// Gives a reference in both cases, to a static empty list until the bestiary list is there, so
// callers can keep pointers into the rows without copying them.
const Rows& cached_rows(const Cache& cache) {
    static const Rows none;
    return cache.bestiary_list ? cache.bestiary_list->rows : none;
}

// The detail of the creature page shown, when it has arrived.
std::optional<kemu::game::cyclopedia::CreatureDetail> shown_detail(const BestiaryUi& b) {
    // No creature page and a detail not yet arrived give the same empty result. The detail is
    // returned as a copy.
    const auto id = b.view.creature();
    if (!id) return std::nullopt;
    const auto it = b.details.find(*id);
    if (it == b.details.end()) return std::nullopt;
    return it->second;
}

// The list row of the creature page shown; none when it is not in the list.
const kemu::game::cyclopedia::BestiaryRow* shown_row(const BestiaryUi& b, const Cache& cache) {
    const auto id = b.view.creature();
    if (!id) return nullptr;
    const auto& rows = cached_rows(cache);
    const auto row = std::ranges::find(rows, *id, &kemu::game::cyclopedia::BestiaryRow::id);
    // Points into the cache's own rows, so it must not be kept beyond a change of the list.
    return row == rows.end() ? nullptr : &*row;
}

}  // namespace

std::size_t turn_page(BestiaryUi& b, const Cache& cache, bool forward) {
    // Counts the cards under the current view, kills and search, so that the step is bounded by
    // what is listed now and not by the whole bestiary.
    const std::size_t count = card_count(b.view, cached_rows(cache), b.kills, b.search);
    b.page = step_page(b.page, count, forward);
    return b.page;
}

float scroll_list(BestiaryUi& b, bool loot, float delta) {
    if (loot) {
        // The furthest offset is the content height less the view height, taken from the detail as
        // it is now.
        b.loot_scroll = scroll_by(b.loot_scroll, loot_content_h(b) - loot_view_height, delta, loot_step);
        return b.loot_scroll;
    }
    b.locations_scroll = scroll_by(b.locations_scroll, locations_content_h(b) - locations_view_height, delta, locations_step);
    return b.locations_scroll;
}

float loot_content_h(const BestiaryUi& b) { return bestiary::loot_content_height(shown_detail(b)); }

float locations_content_h(const BestiaryUi& b) {
    // Never less than one line, 16 px, since location_lines gives its "none recorded" line when
    // there are no locations or no detail.
    return bestiary::location_line_height * static_cast<float>(bestiary::location_lines(shown_detail(b)).size());
}

cyclopedia::BestiaryKey bestiary_key(const BestiaryUi& b, const Cache& cache) {
    cyclopedia::CharmButtons charms;
    if (const auto* row = shown_row(b, cache)) {
        const auto detail = b.details.find(row->id);
        // Stage 0 until the detail arrives, so neither category opens for assigning before then.
        // The minor charm opens at stage 2 and the major at stage 3.
        const std::uint8_t stage = detail == b.details.end() ? 0 : detail->second.stage;
        charms = charm_buttons(cache, kemu::ui::case_mapping::lower(row->name), stage >= 2, stage >= 3);
    }
    // Calls the overload that takes rows, thresholds and buttons. Without a list row the buttons
    // keep their default state.
    return bestiary_key(b, cached_rows(cache), cache.thresholds, charms);
}

cyclopedia::CharmButtons charm_buttons(const Cache& cache, std::string_view name, bool minor_open, bool major_open) {
    const auto button = [&](std::uint8_t category, bool open, std::uint16_t assign, std::uint16_t clear) {
        const auto held = charms::creature_charm_button(cache, name, std::nullopt, category);
        const bool assigned = held.assigned.has_value();
        // A held charm keeps its button enabled whatever the stage, so it can still be cleared: at
        // stage 0 a held minor charm gives an enabled button with text 654.
        return cyclopedia::CharmButton{open || assigned, assigned ? clear : assign};
    };
    // Category 1 is minor and 0 major. The creature page sends the same numbers with its charm
    // messages, so both places must change together.
    return cyclopedia::CharmButtons{button(1, minor_open, assign_minor_text, clear_minor_text),
                            button(0, major_open, assign_major_text, clear_major_text)};
}

std::optional<std::string> shown_creature_name(const BestiaryUi& b, const Cache& cache) {
    const auto* row = shown_row(b, cache);
    if (!row) return std::nullopt;
    return kemu::ui::case_mapping::lower(row->name);
}

void ensure_tracked(BestiaryUi& b, const PageEnv& env) {
    // With no character in play the list stays as it is.
    if (!env.identity) return;
    const std::pair identity{env.identity->world, env.identity->character};
    if (b.tracked_for == identity) return;
    const auto record = env.records.load(env.identity, bestiary_tracked_record);
    kemu::base::Decoded lines;
    // A character without a record starts with an empty list, so the names of the character before
    // do not carry over.
    b.tracked = record ? settings::decode_bestiary_tracked(*record, &lines) : std::vector<std::string>{};
    // Its writer ends no line: names are joined by line feeds.
    if (record) {
        env.records.set_aside_damaged(env.identity, bestiary_tracked_record, *record, lines, {.lines_end = false});
    }
    // Set once the list is in place; from here on calls for the same world and character return
    // early and keep unsaved changes in memory.
    b.tracked_for = identity;
}

void toggle_track(BestiaryUi& b, const PageEnv& env) {
    const auto id = b.view.creature();
    // The page offers its track check under the same condition, more than 0 kills. The test here
    // also covers a message that comes some other way.
    if (!id || kills_of(b.kills, *id) == 0) return;
    const auto* row = shown_row(b, env.cache);
    if (!row) return;
    // Kept as the record keeps it and the tracker compares it: one line, folded once.
    const std::string name = settings::bestiary_tracked_name(row->name);
    // Must come before the toggle: otherwise the change would be made on another character's list,
    // or an unread one, and the save below would write that over the record.
    ensure_tracked(b, env);
    const auto change = toggle_tracked(b.tracked, name);
    // At the limit nothing is saved; the player gets a status line instead.
    if (change == TrackChange::Full) {
        env.status("You can track at most " + std::to_string(settings::kBestiaryTrackedMax) + " creatures.",
                   chat_model::StatusTone::Plain);
        return;
    }
    spdlog::info("bestiary: kills tracked name={} tracked={}", name, change == TrackChange::Added ? 1 : 0);
    const auto text = settings::encode_bestiary_tracked(b.tracked);
    // A failed save is only logged. The list in memory keeps the change, and the next toggle
    // writes the whole list again.
    if (auto saved = env.records.save(env.identity, bestiary_tracked_record, text); !saved) {
        spdlog::error("bestiary: saving tracked kills failed e={}", saved.error().message());
    }
}

std::vector<app::hud_frame::TrackerRow> tracker_rows(const BestiaryUi& b, const Cache& cache) {
    const auto& list = cache.bestiary_list;
    if (!list) return {};
    // The four-argument overload does the work. The thresholds are passed on even if they have not
    // arrived.
    return tracker_rows(b.tracked, list->rows, b.kills, cache.thresholds);
}

bool apply_bestiary_msg(BestiaryUi& b, const PageEnv& env, const app::cyclopedia::CyclopediaMsg& msg) {
    // At most one of these pointers is set, by the payload's type. A message of this tab with
    // another payload changes nothing but still counts as handled.
    const auto* number = std::get_if<std::uint64_t>(&msg.payload);
    const auto* flag = std::get_if<bool>(&msg.payload);
    const auto* amount = std::get_if<float>(&msg.payload);
    switch (msg.tag) {
        case Tag::OpenClass:
            if (number) b.push(View{View::Class{static_cast<std::size_t>(*number)}});
            return true;
        case Tag::BestiaryPage:
            if (flag) turn_page(b, env.cache, *flag);
            return true;
        case Tag::FocusBestiarySearch: b.search_focus = true; return true;
        case Tag::ResetBestiary:
            b.search.clear();
            // Also empties the back history, so that going back after a reset does not lead to a
            // page from before it.
            b.back.clear();
            b.show(View{View::Classes{}});
            return true;
        case Tag::ToggleBestiaryTrack: toggle_track(b, env); return true;
        case Tag::BestiaryLootScroll:
            if (amount) scroll_list(b, true, *amount);
            return true;
        case Tag::BestiaryLocationsScroll:
            if (amount) scroll_list(b, false, *amount);
            return true;
        case Tag::BestiaryLootScrollTo:
            if (!amount) return true;
            // This message carries an absolute offset, where BestiaryLootScroll carries a step. An
            // empty result leaves the stored offset alone.
            if (const auto to = kemu::base::finite_clamped(*amount, 0, loot_content_h(b) - loot_view_height)) b.loot_scroll = *to;
            return true;
        case Tag::BestiaryLocationsScrollTo:
            if (!amount) return true;
            if (const auto to = kemu::base::finite_clamped(*amount, 0, locations_content_h(b) - locations_view_height)) {
                b.locations_scroll = *to;
            }
            return true;
        // Tells the caller that the message is not one of those handled here and is still to be
        // dealt with.
        default: return false;
    }
}

}  // namespace vandel::app::cyclopedia::bestiary
