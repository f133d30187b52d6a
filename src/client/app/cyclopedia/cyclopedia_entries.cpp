// ClientApp's cyclopedia entries, each forwarded to the feature. UI thread only.

#include "client/app/cyclopedia/cyclopedia_entries.hpp"

#include <utility>

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

namespace vandel::app::cyclopedia {

void CyclopediaEntries::ensure_house_journal() { cyclopedia->ensure_house_journal(); }

std::expected<void, std::string> CyclopediaEntries::save_house_pending(
    const std::optional<settings::HousePending>& pending) {
    return cyclopedia->save_house_pending(pending);
}

void CyclopediaEntries::request_house_listing() { cyclopedia->request_house_listing(); }

void CyclopediaEntries::select_house(std::uint32_t house_id) { cyclopedia->select_house(house_id); }

void CyclopediaEntries::enter_houses() { cyclopedia->enter_houses(); }

void CyclopediaEntries::absorb_house_message(const kemu::game::cyclopedia::houses::HouseMsg& message,
                                             kemu::base::SteadyTime now) {
    cyclopedia->absorb_house_message(message, now);
}

void CyclopediaEntries::house_upkeep(kemu::base::SteadyTime now) { cyclopedia->house_upkeep(now); }

std::optional<kemu::game::cyclopedia::houses::HouseAction> CyclopediaEntries::house_action(std::uint8_t kind) const {
    return cyclopedia->house_action(kind);
}

void CyclopediaEntries::request_house_terms(std::uint8_t kind) { cyclopedia->request_house_terms(kind); }

void CyclopediaEntries::confirm_house_action() { cyclopedia->confirm_house_action(); }

void CyclopediaEntries::retry_house_operation() { cyclopedia->retry_house_operation(); }

bool CyclopediaEntries::house_retry_enabled() const { return cyclopedia->house_retry_enabled(); }

void CyclopediaEntries::absorb_house_flow(const kemu::game::cyclopedia::houses::HouseMsg& message,
                                          kemu::base::SteadyTime now) {
    cyclopedia->absorb_house_flow(message, now);
}

void CyclopediaEntries::house_flow_upkeep(kemu::base::SteadyTime now) { cyclopedia->house_flow_upkeep(now); }

std::optional<std::string> CyclopediaEntries::house_notice() const { return cyclopedia->house_notice(); }

void CyclopediaEntries::select_cyclopedia_tab(windows::cyclopedia::CyclopediaTab tab) {
    cyclopedia->select_cyclopedia_tab(tab);
}

void CyclopediaEntries::retry_cyclopedia() { cyclopedia->retry_cyclopedia(); }

void CyclopediaEntries::request_cyclopedia_list(std::uint8_t kind) { cyclopedia->request_cyclopedia_list(kind); }

void CyclopediaEntries::request_charms() { cyclopedia->request_charms(); }

void CyclopediaEntries::open_bestiary_creature(std::uint16_t id) { cyclopedia->open_bestiary_creature(id); }

void CyclopediaEntries::toggle_cyclopedia(bool magic_list) { cyclopedia->toggle_cyclopedia(magic_list); }

void CyclopediaEntries::open_cyclopedia_bestiary() { cyclopedia->open_cyclopedia_bestiary(); }

void CyclopediaEntries::merge_cyclopedia_results(const kemu::game::GameState& snapshot) {
    cyclopedia->merge_cyclopedia_results(snapshot);
}

void CyclopediaEntries::cyclopedia_left_press() { cyclopedia->cyclopedia_left_press(); }

void CyclopediaEntries::refresh_cyclopedia_menus() { cyclopedia->refresh_cyclopedia_menus(); }

void CyclopediaEntries::cyclopedia_band(kemu::base::SteadyTime now) { cyclopedia->cyclopedia_band(now); }

void CyclopediaEntries::poll_cyclopedia(kemu::base::SteadyTime now) { cyclopedia->poll_cyclopedia(now); }

void CyclopediaEntries::sync_cyclopedia_root(bool inert) { cyclopedia->sync_cyclopedia_root(inert); }

std::optional<windows::cyclopedia::CycKey> CyclopediaEntries::cyclopedia_key() const {
    return cyclopedia->cyclopedia_key();
}

void CyclopediaEntries::refresh_cyclopedia_hits() { cyclopedia->refresh_cyclopedia_hits(); }

PageEnv CyclopediaEntries::page_env(kemu::base::SteadyTime now) { return cyclopedia->page_env(now); }

void CyclopediaEntries::ensure_cyclopedia_values() { cyclopedia->ensure_cyclopedia_values(); }

void CyclopediaEntries::ensure_cyclopedia_tracked() { cyclopedia->ensure_cyclopedia_tracked(); }

void CyclopediaEntries::toggle_cyclopedia_tracked() { cyclopedia->toggle_cyclopedia_tracked(); }

std::vector<std::string> CyclopediaEntries::cyclopedia_tracked_names() const {
    return cyclopedia->cyclopedia_tracked_names();
}

bool CyclopediaEntries::set_cyclopedia_own_value(std::optional<char32_t> typed, bool backspace) {
    return cyclopedia->set_cyclopedia_own_value(typed, backspace);
}

void CyclopediaEntries::select_cyclopedia_item(std::uint16_t id) { cyclopedia->select_cyclopedia_item(id); }

void CyclopediaEntries::toggle_cyclopedia_skip() { cyclopedia->toggle_cyclopedia_skip(); }

void CyclopediaEntries::cyclopedia_manage_containers() { cyclopedia->cyclopedia_manage_containers(); }

std::optional<std::uint64_t> CyclopediaEntries::cyclopedia_resulting() const {
    return cyclopedia->cyclopedia_resulting();
}

void CyclopediaEntries::click_cyclopedia_spell_row(std::uint16_t id) { cyclopedia->click_cyclopedia_spell_row(id); }

void CyclopediaEntries::assign_cyclopedia_spell() { cyclopedia->assign_cyclopedia_spell(); }

std::size_t CyclopediaEntries::bestiary_page(bool forward) { return cyclopedia->bestiary_page(forward); }

float CyclopediaEntries::bestiary_scroll(bool loot, float delta) { return cyclopedia->bestiary_scroll(loot, delta); }

float CyclopediaEntries::bestiary_loot_content_h() const { return cyclopedia->bestiary_loot_content_h(); }

float CyclopediaEntries::bestiary_locations_content_h() const { return cyclopedia->bestiary_locations_content_h(); }

windows::cyclopedia::BestiaryKey CyclopediaEntries::bestiary_key() const { return cyclopedia->bestiary_key(); }

void CyclopediaEntries::bestiary_charm(std::uint8_t category) { cyclopedia->bestiary_charm(category); }

void CyclopediaEntries::ensure_bestiary_tracked() { cyclopedia->ensure_bestiary_tracked(); }

void CyclopediaEntries::toggle_bestiary_track() { cyclopedia->toggle_bestiary_track(); }

void CyclopediaEntries::toggle_bestiary_tracker() { cyclopedia->toggle_bestiary_tracker(); }

bool CyclopediaEntries::bestiary_tracker_press(float x, float y) { return cyclopedia->bestiary_tracker_press(x, y); }

bool CyclopediaEntries::bestiary_tracker_click(float x, float y) { return cyclopedia->bestiary_tracker_click(x, y); }

bool CyclopediaEntries::right_click_bestiary_tracker(float x, float y) {
    return cyclopedia->right_click_bestiary_tracker(x, y);
}

bool CyclopediaEntries::bestiary_tracker_resize_grip_at(float x, float y) const {
    return cyclopedia->bestiary_tracker_resize_grip_at(x, y);
}

charms::CharmEnv CyclopediaEntries::charm_env(kemu::base::SteadyTime now) { return cyclopedia->charm_env(now); }

void CyclopediaEntries::begin_charm_action(kemu::game::cyclopedia::charms::CharmAction action) {
    cyclopedia->begin_charm_action(std::move(action));
}

void CyclopediaEntries::confirm_charm_action() { cyclopedia->confirm_charm_action(); }

void CyclopediaEntries::absorb_charms(const kemu::game::cyclopedia::CyclopediaMsg& message) {
    cyclopedia->absorb_charms(message);
}

void CyclopediaEntries::ensure_charm_journal() { cyclopedia->ensure_charm_journal(); }

std::expected<void, std::string> CyclopediaEntries::save_charm_pending(
    const std::optional<kemu::game::cyclopedia::charms::CharmMutation>& mutation) {
    return cyclopedia->save_charm_pending(mutation);
}

void CyclopediaEntries::press_creature_charm(std::optional<std::string> name, std::uint8_t category) {
    cyclopedia->press_creature_charm(std::move(name), category);
}

}  // namespace vandel::app::cyclopedia
