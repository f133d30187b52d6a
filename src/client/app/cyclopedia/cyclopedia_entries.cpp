// ClientApp's cyclopedia entries, each forwarded to the feature. UI thread only.

#include "client/app/cyclopedia/cyclopedia_entries.hpp"

#include <utility>

#include "client/app/core.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"

namespace vandel::app::cyclopedia {

void CyclopediaEntries::ensure_house_journal() { entries_core().feature<CyclopediaFeature>().ensure_house_journal(); }

std::expected<void, std::string> CyclopediaEntries::save_house_pending(
    const std::optional<settings::HousePending>& pending) {
    return entries_core().feature<CyclopediaFeature>().save_house_pending(pending);
}

void CyclopediaEntries::request_house_listing() { entries_core().feature<CyclopediaFeature>().request_house_listing(); }

void CyclopediaEntries::select_house(std::uint32_t house_id) {
    entries_core().feature<CyclopediaFeature>().select_house(house_id);
}

std::optional<kemu::game::cyclopedia::houses::HouseAction> CyclopediaEntries::house_action(std::uint8_t kind) const {
    return entries_core().feature<CyclopediaFeature>().house_action(kind);
}

bool CyclopediaEntries::house_retry_enabled() const {
    return entries_core().feature<CyclopediaFeature>().house_retry_enabled();
}

std::optional<std::string> CyclopediaEntries::house_notice() const {
    return entries_core().feature<CyclopediaFeature>().house_notice();
}

void CyclopediaEntries::select_cyclopedia_tab(CyclopediaTab tab) {
    entries_core().feature<CyclopediaFeature>().select_cyclopedia_tab(tab);
}

void CyclopediaEntries::retry_cyclopedia() { entries_core().feature<CyclopediaFeature>().retry_cyclopedia(); }

void CyclopediaEntries::request_cyclopedia_list(kemu::game::cyclopedia::Catalog list) {
    entries_core().feature<CyclopediaFeature>().request_cyclopedia_list(list);
}

void CyclopediaEntries::request_charms() { entries_core().feature<CyclopediaFeature>().request_charms(); }

void CyclopediaEntries::open_bestiary_creature(std::uint16_t id) {
    entries_core().feature<CyclopediaFeature>().open_bestiary_creature(id);
}

void CyclopediaEntries::refresh_cyclopedia_menus() {
    entries_core().feature<CyclopediaFeature>().refresh_cyclopedia_menus();
}

void CyclopediaEntries::poll_cyclopedia(kemu::base::SteadyTime now) {
    entries_core().feature<CyclopediaFeature>().poll_cyclopedia(now);
}

void CyclopediaEntries::sync_cyclopedia_root(bool inert) {
    entries_core().feature<CyclopediaFeature>().sync_cyclopedia_root(inert);
}

void CyclopediaEntries::refresh_cyclopedia_hits() {
    entries_core().feature<CyclopediaFeature>().refresh_cyclopedia_hits();
}

void CyclopediaEntries::ensure_cyclopedia_values() {
    entries_core().feature<CyclopediaFeature>().ensure_cyclopedia_values();
}

void CyclopediaEntries::ensure_cyclopedia_tracked() {
    entries_core().feature<CyclopediaFeature>().ensure_cyclopedia_tracked();
}

void CyclopediaEntries::toggle_cyclopedia_tracked() {
    entries_core().feature<CyclopediaFeature>().toggle_cyclopedia_tracked();
}

std::vector<std::string> CyclopediaEntries::cyclopedia_tracked_names() const {
    return entries_core().feature<CyclopediaFeature>().cyclopedia_tracked_names();
}

bool CyclopediaEntries::set_cyclopedia_own_value(std::optional<char32_t> typed, bool backspace) {
    return entries_core().feature<CyclopediaFeature>().set_cyclopedia_own_value(typed, backspace);
}

void CyclopediaEntries::select_cyclopedia_item(std::uint16_t id) {
    entries_core().feature<CyclopediaFeature>().select_cyclopedia_item(id);
}

void CyclopediaEntries::toggle_cyclopedia_skip() {
    entries_core().feature<CyclopediaFeature>().toggle_cyclopedia_skip();
}

void CyclopediaEntries::cyclopedia_manage_containers() {
    entries_core().feature<CyclopediaFeature>().cyclopedia_manage_containers();
}

std::optional<std::uint64_t> CyclopediaEntries::cyclopedia_resulting() const {
    return entries_core().feature<CyclopediaFeature>().cyclopedia_resulting();
}

void CyclopediaEntries::click_cyclopedia_spell_row(std::uint16_t id) {
    entries_core().feature<CyclopediaFeature>().click_cyclopedia_spell_row(id);
}

void CyclopediaEntries::assign_cyclopedia_spell() {
    entries_core().feature<CyclopediaFeature>().assign_cyclopedia_spell();
}

std::size_t CyclopediaEntries::bestiary_page(bool forward) {
    return entries_core().feature<CyclopediaFeature>().bestiary_page(forward);
}

float CyclopediaEntries::bestiary_scroll(bool loot, float delta) {
    return entries_core().feature<CyclopediaFeature>().bestiary_scroll(loot, delta);
}

float CyclopediaEntries::bestiary_loot_content_h() const {
    return entries_core().feature<CyclopediaFeature>().bestiary_loot_content_h();
}

float CyclopediaEntries::bestiary_locations_content_h() const {
    return entries_core().feature<CyclopediaFeature>().bestiary_locations_content_h();
}

BestiaryKey CyclopediaEntries::bestiary_key() const {
    return entries_core().feature<CyclopediaFeature>().bestiary_key();
}

void CyclopediaEntries::bestiary_charm(std::uint8_t category) {
    entries_core().feature<CyclopediaFeature>().bestiary_charm(category);
}

void CyclopediaEntries::ensure_bestiary_tracked() {
    entries_core().feature<CyclopediaFeature>().ensure_bestiary_tracked();
}

void CyclopediaEntries::toggle_bestiary_track() { entries_core().feature<CyclopediaFeature>().toggle_bestiary_track(); }

void CyclopediaEntries::toggle_bestiary_tracker() {
    entries_core().feature<CyclopediaFeature>().toggle_bestiary_tracker();
}

bool CyclopediaEntries::right_click_bestiary_tracker(float x, float y) {
    return entries_core().feature<CyclopediaFeature>().right_click_bestiary_tracker(x, y);
}

bool CyclopediaEntries::bestiary_tracker_resize_grip_at(float x, float y) const {
    return entries_core().feature<CyclopediaFeature>().bestiary_tracker_resize_grip_at(x, y);
}

void CyclopediaEntries::begin_charm_action(kemu::game::cyclopedia::charms::CharmAction action) {
    entries_core().feature<CyclopediaFeature>().begin_charm_action(std::move(action));
}

void CyclopediaEntries::confirm_charm_action() { entries_core().feature<CyclopediaFeature>().confirm_charm_action(); }

void CyclopediaEntries::absorb_charms(const kemu::game::cyclopedia::CyclopediaMsg& message) {
    entries_core().feature<CyclopediaFeature>().absorb_charms(message);
}

void CyclopediaEntries::ensure_charm_journal() { entries_core().feature<CyclopediaFeature>().ensure_charm_journal(); }

std::expected<void, std::string> CyclopediaEntries::save_charm_pending(
    const std::optional<kemu::game::cyclopedia::charms::CharmMutation>& mutation) {
    return entries_core().feature<CyclopediaFeature>().save_charm_pending(mutation);
}

}  // namespace vandel::app::cyclopedia
