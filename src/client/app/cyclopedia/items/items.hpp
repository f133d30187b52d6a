#pragma once
// The items page's controller: its records (the own loot values, client-wide, read once; the tracked drops of
// the character in play, read again whenever the character changed), selecting an item with its detail request,
// the quick-loot skip flag, the value the page shows as resulting, the shown rows and the page's own messages.
// The cyclopedia feature's items steps call these in a line each. UI thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/app/cyclopedia/cyclopedia.hpp"
#include "client/app/cyclopedia/page_env.hpp"

namespace vandel::app::cyclopedia {
struct CyclopediaMsg;
}

namespace vandel::app::cyclopedia::items {

void ensure_item_values(ItemsUi& items);
void ensure_item_tracked(ItemsUi& items, const PageEnv& env);
void toggle_item_tracked(ItemsUi& items, const PageEnv& env);
// The cached item list's names of the tracked items, in list order, for the console's loot lines.
std::vector<std::string> tracked_item_names(const ItemsUi& items, const kemu::game::cyclopedia::CyclopediaCache& cache);
// A typed character or Backspace on the own value field; false when it changed nothing (the event goes on).
bool set_own_item_value(ItemsUi& items, const PageEnv& env, std::optional<char32_t> typed, bool backspace);
void select_item(CyclopediaUi& ui, const PageEnv& env, std::uint16_t id);
void toggle_item_skip(const CyclopediaUi& ui, const PageEnv& env);
// The selected item's resulting value by the loot value source (the market's or the NPCs').
std::optional<std::uint64_t> selected_resulting(const CyclopediaUi& ui, bool source_market);
// The shown rows from the cached list and the page's filters, for a character of `level` (0 outside the world).
void refresh_items(CyclopediaUi& ui, const kemu::game::cyclopedia::CyclopediaCache& cache, std::uint32_t level);
// The page's own messages among tags 4 to 21; false for the others (the loot value source and Manage Containers
// belong to the application).
bool apply_items_msg(CyclopediaUi& ui, const PageEnv& env, const cyclopedia::CyclopediaMsg& msg);

}  // namespace vandel::app::cyclopedia::items
