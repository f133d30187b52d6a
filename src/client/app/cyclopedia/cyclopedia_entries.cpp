// ClientApp's cyclopedia entries, each forwarded to the feature. UI thread only.

#include "client/app/cyclopedia/cyclopedia_entries.hpp"

#include "client/app/core.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"

namespace vandel::app::cyclopedia {

// The feature is looked up by type on every call and no reference is kept, so the state stays with
// the feature.
void CyclopediaEntries::ensure_house_journal() { entries_core().feature<CyclopediaFeature>().ensure_house_journal(); }

std::expected<void, std::string> CyclopediaEntries::save_house_pending(
    const std::optional<settings::HousePending>& pending) {
    // A failure comes back as text in the result; nothing is reported here, so the caller has to
    // check it.
    return entries_core().feature<CyclopediaFeature>().save_house_pending(pending);
}

void CyclopediaEntries::request_house_listing() { entries_core().feature<CyclopediaFeature>().request_house_listing(); }

void CyclopediaEntries::select_house(std::uint32_t house_id) {
    entries_core().feature<CyclopediaFeature>().select_house(house_id);
}

bool CyclopediaEntries::house_retry_enabled() const {
    return entries_core().feature<CyclopediaFeature>().house_retry_enabled();
}

// The header declares Catalog only with its underlying type, which is enough to pass it by value
// without including its definition.
void CyclopediaEntries::request_cyclopedia_list(kemu::game::cyclopedia::Catalog list) {
    entries_core().feature<CyclopediaFeature>().request_cyclopedia_list(list);
}

void CyclopediaEntries::request_charms() { entries_core().feature<CyclopediaFeature>().request_charms(); }

void CyclopediaEntries::open_bestiary_creature(std::uint16_t id) {
    entries_core().feature<CyclopediaFeature>().open_bestiary_creature(id);
}

void CyclopediaEntries::poll_cyclopedia(kemu::base::SteadyTime now) {
    entries_core().feature<CyclopediaFeature>().poll_cyclopedia(now);
}

// The feature's sync step passes the keyboard flag of its pass as `inert`, so in a keyboard pass
// the root lets the event through to cyclopedia_keys.
void CyclopediaEntries::sync_cyclopedia_root(bool inert) {
    entries_core().feature<CyclopediaFeature>().sync_cyclopedia_root(inert);
}

void CyclopediaEntries::ensure_cyclopedia_values() {
    entries_core().feature<CyclopediaFeature>().ensure_cyclopedia_values();
}

void CyclopediaEntries::ensure_cyclopedia_tracked() {
    entries_core().feature<CyclopediaFeature>().ensure_cyclopedia_tracked();
}

// The names come from the cached item list, so the result can be empty while items are tracked,
// until that list has arrived. The caller owns the returned vector.
std::vector<std::string> CyclopediaEntries::cyclopedia_tracked_names() const {
    return entries_core().feature<CyclopediaFeature>().cyclopedia_tracked_names();
}

// No value and zero are different answers and both pass through unchanged, so test for a value
// before reading it.
std::optional<std::uint64_t> CyclopediaEntries::cyclopedia_resulting() const {
    return entries_core().feature<CyclopediaFeature>().cyclopedia_resulting();
}

BestiaryKey CyclopediaEntries::bestiary_key() const {
    return entries_core().feature<CyclopediaFeature>().bestiary_key();
}

void CyclopediaEntries::ensure_bestiary_tracked() {
    entries_core().feature<CyclopediaFeature>().ensure_bestiary_tracked();
}

bool CyclopediaEntries::right_click_bestiary_tracker(float x, float y) {
    return entries_core().feature<CyclopediaFeature>().right_click_bestiary_tracker(x, y);
}

// A query for deciding who gets a press: true leaves the point to the dock's resizing, not to the
// tracker.
bool CyclopediaEntries::bestiary_tracker_resize_grip_at(float x, float y) const {
    return entries_core().feature<CyclopediaFeature>().bestiary_tracker_resize_grip_at(x, y);
}

void CyclopediaEntries::ensure_charm_journal() { entries_core().feature<CyclopediaFeature>().ensure_charm_journal(); }

// CharmMutation is only forward-declared in the header, so a caller needs its full definition to
// build the optional, even an empty one.
std::expected<void, std::string> CyclopediaEntries::save_charm_pending(
    const std::optional<kemu::game::cyclopedia::charms::CharmMutation>& mutation) {
    return entries_core().feature<CyclopediaFeature>().save_charm_pending(mutation);
}

}  // namespace vandel::app::cyclopedia
