// The cyclopedia's state on its own: Back on each tab, the search fields' focus, the reset on leaving the game,
// and the bestiary's views. Defined with the application layer of the feature. UI thread.

#include "client/app/client_app.hpp"

#include <algorithm>

namespace vandel::app::cyclopedia::bestiary {

std::optional<std::uint16_t> BestiaryView::creature() const {
    if (const auto* c = std::get_if<Creature>(&value)) return c->id;
    return std::nullopt;
}

void BestiaryUi::show(BestiaryView next) {
    view = std::move(next);
    selected = view.creature();
    page = 0;
    loot_scroll = 0;
    locations_scroll = 0;
}

void BestiaryUi::push(BestiaryView next) {
    if (next == view) return;
    back.push_back(view);
    show(std::move(next));
}

void BestiaryUi::back_step() {
    if (back.empty()) return;
    BestiaryView previous = std::move(back.back());
    back.pop_back();
    show(std::move(previous));
}

}  // namespace vandel::app::cyclopedia::bestiary

namespace vandel::app::cyclopedia {

void CyclopediaUi::back() {
    if (tab == CyclopediaTab::Bestiary) {
        bestiary.back_step();
        return;
    }
    const auto it = std::ranges::find(history.rbegin(), history.rend(), tab, &std::pair<CyclopediaTab, std::uint16_t>::first);
    if (it == history.rend()) return;
    const std::uint16_t id = it->second;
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
}

void Cyclopedia::leave_game() {
    ui = CyclopediaUi{};
    hits = {};
    cache.clear_session();
}

std::optional<kemu::game::cyclopedia::Catalog> catalog_of(std::uint8_t kind) {
    if (kind > 2) return std::nullopt;
    return static_cast<kemu::game::cyclopedia::Catalog>(kind);
}

}  // namespace vandel::app::cyclopedia
