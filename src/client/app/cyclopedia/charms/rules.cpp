// The charm button rules, the eligible creatures, who holds a charm, the result texts and the creature page's
// charm buttons. UI thread.

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "base/case_mapping.hpp"
#include "client/app/cyclopedia/charms/charms.hpp"

namespace vandel::app::cyclopedia::charms {

namespace {

using kemu::game::cyclopedia::CyclopediaCache;

// Used by both purchase_refusal and the result table in charm_message, so a press that cannot
// start and a request answered with a code such as "unknown_charm" read the same.
constexpr std::string_view refresh_to_continue = "This action is unavailable. Refresh to continue.";
constexpr std::string_view state_changed_refresh = "Your state changed. Refresh and request a new price.";

// Whether the state can pay a grade's price.
bool affordable(const kc::CharmState& state, const kc::CharmGrade& grade) {
    // Points and echoes are compared directly, while gold first adds what the bank holds to what
    // is carried.
    switch (grade.currency) {
        case kc::CharmCurrency::Points: return state.available_points >= grade.cost;
        case kc::CharmCurrency::Echoes: return state.echoes >= grade.cost;
        case kc::CharmCurrency::Gold: {
            // The sum held at the largest 64-bit value when it would overflow.
            const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
            // The test subtracts instead of adding, so it cannot wrap itself. With 10 in the bank
            // and max - 5 carried, max - carried is 5, and 10 > 5 gives max; a plain sum would
            // wrap to 4 and refuse a price the player can pay.
            const std::uint64_t gold = state.bank_gold > max - state.carried_gold ? max : state.bank_gold + state.carried_gold;
            return gold >= grade.cost;
        }
    }
    // Reached only by a currency value outside the three cases, which counts as not affordable.
    return false;
}

// The charm of a category placed on the creature of that monster key; none when none is.
std::optional<kc::CharmKey> assigned_of_category(const CyclopediaCache& cache, std::string_view monster, std::uint8_t category) {
    // An assignment holds only a charm key and its category is found through the list, so both
    // answers must have arrived.
    if (!cache.charm_state || !cache.charms_list) return std::nullopt;
    for (const auto& a : cache.charm_state->assignments) {
        if (a.monster != monster) continue;
        // An assignment whose charm is not in the list is passed over, since its category is
        // unknown. Suspended assignments count too, as `active` is not looked at.
        const auto* row = charm_row(cache, a.key);
        if (row && static_cast<std::uint8_t>(row->category) == category) return a.key;
    }
    return std::nullopt;
}

}  // namespace

// The pointer leads into the cached list and is good only until that list is replaced; callers use
// it at once and do not keep it. Null means no list yet or no row with this key.
const kc::CharmRow* charm_row(const CyclopediaCache& cache, kc::CharmKey key) {
    if (!cache.charms_list) return nullptr;
    const auto& rows = cache.charms_list->rows;
    const auto it = std::ranges::find(rows, key, &kc::CharmRow::key);
    return it == rows.end() ? nullptr : &*it;
}

CharmControls charm_controls(const CharmsUi& ui, const CyclopediaCache& cache, bool ready) {
    CharmControls bits;
    // One change at a time: a pending change, a block or a price request in flight turns off
    // everything but Retry Same.
    const bool idle = ready && !ui.pending && !ui.blocked && !ui.quote_request;
    const auto* state = cache.charm_state ? &*cache.charm_state : nullptr;
    const auto* row = ui.selected ? charm_row(cache, *ui.selected) : nullptr;
    const std::uint8_t owned = state && ui.selected ? state->owned(*ui.selected) : 0;
    if (idle && state && row) {
        const auto grade = std::ranges::find(row->grades, ui.grade, &kc::CharmGrade::grade);
        // Grades are bought in order. With grade 1 owned only grade 2 passes; 1 and 3 fail even
        // though the row has them.
        bits.purchase = grade != row->grades.end() && ui.grade == owned + 1 && affordable(*state, *grade);
        const bool charm_placed = std::ranges::any_of(state->assignments, [&](const auto& a) { return a.key == *ui.selected; });
        // Assigning needs an owned charm that is placed nowhere, a picked creature without a charm
        // of the same category, and a free active slot. A major and a minor charm can therefore
        // share a creature.
        bits.assign = owned >= 1 && ui.picked_creature && state->active_count < state->active_limit && !charm_placed &&
                      !assigned_of_category(cache, *ui.picked_creature, static_cast<std::uint8_t>(row->category));
        bits.clear = charm_placed;
    }
    bits.reset = idle && ui.selected.has_value();
    bits.confirm = idle && ui.quote && ui.quote->eligible;
    // Needs a pending change, which `idle` excludes, so this is never on together with the other
    // buttons. A change that still has its send time is not offered again.
    bits.retry = ready && ui.pending && !ui.sent_at && !ui.blocked;
    return bits;
}

std::optional<std::string> purchase_refusal(const CharmsUi& ui, const CyclopediaCache& cache, bool ready) {
    // No text when the purchase is possible, and none while another step is under way, as the
    // refusal would then not be about the charm or its price.
    if (charm_controls(ui, cache, ready).purchase || ui.pending || ui.blocked || ui.quote_request) return std::nullopt;
    const auto* state = cache.charm_state ? &*cache.charm_state : nullptr;
    const auto* row = ui.selected ? charm_row(cache, *ui.selected) : nullptr;
    if (!ready || !state || !row) return std::string(refresh_to_continue);
    const auto grade = std::ranges::find(row->grades, ui.grade, &kc::CharmGrade::grade);
    if (grade == row->grades.end()) return std::string(refresh_to_continue);
    // 1. The grade chosen must be the one after the grade owned.
    const int owned = state->owned(*ui.selected);
    // The maximum needs at least one grade; the successful search above guarantees it.
    const auto highest = std::ranges::max(row->grades, {}, &kc::CharmGrade::grade).grade;
    if (owned >= highest) return std::string("This charm is at its highest grade.");
    // With grade 1 owned of 3 and grade 3 chosen, the text asks for grade 2.
    if (ui.grade != owned + 1) {
        return owned == 0 ? std::string("Choose grade 1 to unlock this charm.")
                          : fmt::format("Choose grade {} to upgrade this charm.", owned + 1);
    }
    // 2. Then only its price stands in the way.
    switch (grade->currency) {
        // charm_controls made the same checks on readiness, state, row and grade, so once those
        // have passed here its refusal can only come from affordable.
        case kc::CharmCurrency::Points: return charm_message("insufficient_points", {});
        case kc::CharmCurrency::Echoes: return charm_message("insufficient_echoes", {});
        case kc::CharmCurrency::Gold: return charm_message("insufficient_gold", {});
    }
    return std::string(refresh_to_continue);
}

std::string charm_message(std::string_view code, std::string_view message) {
    static constexpr std::pair<std::string_view, std::string_view> texts[] = {
        {"ok", "Charm change saved."},
        {"slot_limit", "No active slots available"},
        {"stale_quote", state_changed_refresh},
        {"stale_revision", state_changed_refresh},
        {"store_error", "The operation could not be saved. Please try again."},
        {"unknown_charm", refresh_to_continue},
        {"invalid_grade", refresh_to_continue},
        {"invalid_request", refresh_to_continue},
        {"already_assigned", "This charm or creature already has an assignment"},
        {"request_conflict", "This operation conflicts with a previous request. Refresh to continue."},
        {"insufficient_gold", "Not enough gold"},
        {"insufficient_points", "Not enough Charm Points"},
        {"insufficient_echoes", "Not enough Minor Charm Echoes"},
        {"ineligible_creature", "This creature has not reached the required Bestiary stage"},
        {"revision_exhausted", "Changes are unavailable for this character"},
    };
    for (const auto& [known, text] : texts) {
        if (code == known) return std::string(text);
    }
    // A message that merely repeats an unknown code would show the raw code to the player, so it
    // becomes the refresh text. Other messages for unknown codes pass through unchanged.
    if (message == code) return std::string(refresh_to_continue);
    return std::string(message);
}

std::vector<EligibleCreature> charm_creatures(const CharmsUi& ui, const CyclopediaCache& cache) {
    const auto* row = ui.selected ? charm_row(cache, *ui.selected) : nullptr;
    if (!row || !cache.charm_state) return {};
    // Both sides are lowered, so the search ignores case. An empty search is found at position 0
    // of every name and filters nothing.
    const std::string needle = kemu::base::case_mapping::lower(ui.search);
    std::vector<EligibleCreature> out;
    for (const auto& c : cache.charm_state->creatures) {
        const bool eligible = row->category == kc::CharmCategory::Major ? c.major_eligible : c.minor_eligible;
        if (!eligible || kemu::base::case_mapping::lower(c.name).find(needle) == std::string::npos) continue;
        out.push_back({c.monster, c.id, c.name});
    }
    return out;
}

std::optional<std::string> assignment_name(const kc::CharmState* state, kc::CharmKey key) {
    if (!state) return std::nullopt;
    const auto it = std::ranges::find(state->assignments, key, &kc::CharmAssignment::key);
    if (it == state->assignments.end()) return std::nullopt;
    if (it->active) return it->monster;
    // Given as both code and message below, so a reason missing from the table reads as the
    // refresh text and not as a bare code.
    const std::string reason = it->suspended_reason.value_or("ineligible_creature");
    return fmt::format("{} (suspended: {})", it->monster, charm_message(reason, reason));
}

CreatureCharmButton creature_charm_button(const CyclopediaCache& cache, std::string_view name, std::optional<std::uint8_t> stage,
                                          std::uint8_t category) {
    CreatureCharmButton button;
    button.assigned = assigned_of_category(cache, name, category);
    // A major charm needs stage 3 and a minor one stage 2; an unknown stage opens neither.
    const bool open = stage && *stage >= (category == 0 ? 3 : 2);
    // A placed charm keeps the button on whatever the stage, so that it can still be cleared.
    button.enabled = open || button.assigned.has_value();
    if (category == 0) {
        button.label = button.assigned ? "Clear Major" : "Assign Major Charm";
    } else {
        button.label = button.assigned ? "Clear Minor" : "Assign Minor Charm";
    }
    return button;
}

void press_creature_charm(CharmsUi& ui, CharmEnv& env, std::optional<std::string> name, std::uint8_t category) {
    if (category > 1) return;
    // Looked up before `name` is moved into the page state below.
    const auto assigned = name ? assigned_of_category(env.cache, *name, category) : std::nullopt;
    ui.tab = category;
    ui.picked_creature = std::move(name);
    ui.selected = assigned;
    if (!ui.selected && env.cache.charms_list) {
        const auto& rows = env.cache.charms_list->rows;
        // With nothing to clear, the first charm of the category is selected, so the page opens on
        // a charm with the creature already picked.
        const auto first = std::ranges::find_if(rows, [&](const auto& r) { return static_cast<std::uint8_t>(r.category) == category; });
        if (first != rows.end()) ui.selected = first->key;
    }
    ui.grade = 1;
    // Comes last, once tab, creature, charm and grade describe the charm being cleared. Without a
    // placed charm the press only prepares the page.
    if (assigned) begin_charm_action(ui, env, kc::CharmAction{kc::CharmAction::Clear{*assigned}});
}

}  // namespace vandel::app::cyclopedia::charms
