// The cyclopedia window's state on its own: Back on each tab, the search fields' focus and the items tab's own
// values. UI thread.

#include <algorithm>

#include "client/app/cyclopedia/cyclopedia.hpp"

namespace vandel::app::cyclopedia {

// Gives nullopt both when the map is not set and when it lacks the id, so callers cannot tell the
// two apart; a stored 0 is still a value.
std::optional<std::uint64_t> ItemsUi::own_value(std::uint16_t id) const {
    if (!own_values) return std::nullopt;
    const auto it = own_values->find(id);
    if (it == own_values->end()) return std::nullopt;
    return it->second;
}

std::string ItemsUi::own_value_text() const {
    const auto own = selected ? own_value(*selected) : std::nullopt;
    return own ? std::to_string(*own) : std::string();
}

// Makes id the list's selection and puts the one it replaces on history; picking the selected id
// again adds nothing, so Back has no step that changes nothing. The result is true when no detail
// of id is held yet.
bool CyclopediaUi::select(CyclopediaTab list, std::uint16_t id) {
    const bool items_list = list == CyclopediaTab::Items;
    const auto previous = std::exchange(items_list ? items.selected : archive.selected, id);
    if (previous && *previous != id) history.emplace_back(list, *previous);
    return items_list ? !item_details.contains(id) : !spell_details.contains(id);
}

void CyclopediaUi::back() {
    if (tab == CyclopediaTab::Bestiary) {
        bestiary.back_step();
        return;
    }
    // Searches from the newest entry: with (Items, 3) then (Archive, 7), Back on Items restores 3
    // and leaves the Archive entry in place.
    const auto it = std::ranges::find(history.rbegin(), history.rend(), tab, &std::pair<CyclopediaTab, std::uint16_t>::first);
    if (it == history.rend()) return;
    const std::uint16_t id = it->second;
    // A reverse iterator's base() lies one element further on, so next(it).base() points at the
    // found entry itself. The id is copied first because the erase invalidates it.
    history.erase(std::next(it).base());
    if (tab == CyclopediaTab::Items) items.selected = id;
    if (tab == CyclopediaTab::Archive) archive.selected = id;
}

bool CyclopediaUi::can_go_back() const {
    if (tab == CyclopediaTab::Bestiary) return !bestiary.back.empty();
    return std::ranges::any_of(history, [&](const auto& entry) { return entry.first == tab; });
}

void CyclopediaUi::drop_search_focus() {
    items.text_focus = ItemTextFocus::None;
    archive.search_focus = false;
    bestiary.search_focus = false;
    charms.search_focus = false;
    houses.editing_field.reset();
}

}  // namespace vandel::app::cyclopedia
