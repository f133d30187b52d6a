/*
 * Keeps the table that leads from a toggle to its owner's two functions. Owners are entered
 * through put, require_all then checks that none is missing, and from there on and apply only look
 * up and call. Errors in the declarations end the program with the toggle's name.
 */
#include "client/app/hud_frame/topmenu_toggles.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vandel::app::hud_frame {

namespace {

// The toggles by their number, as a message at start names them.
constexpr std::array<std::string_view, 16> toggle_names = {
    "Skills", "Battle",  "Party",  "VIP",        "Equipment", "Loot",     "Vitals", "Map View",
    "Bestiary Tracker",  "Action Bars",   "Chat", "Magical Archive", "Quest Log", "Full Map", "Market", "Cyclopedia",
};
// This checks the number of names, not their order, and relies on Cyclopedia having the highest
// number.
static_assert(toggle_names.size() == static_cast<std::size_t>(ToggleId::Cyclopedia) + 1, "a name for every toggle");

[[noreturn]] void refuse_toggle(std::string_view what, ToggleId id) {
    const auto name = toggle_names[static_cast<std::size_t>(id)];
    std::fprintf(stderr, "features: the top menu's toggle %.*s %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace

void TopMenuToggles::put(ToggleId id, std::function<bool()> on, std::function<void()> step) {
    const auto number = static_cast<std::size_t>(id);
    // Owners may come in any order: entering number 5 first leaves 0 to 4 empty until their turn.
    if (number >= m_entries.size()) m_entries.resize(number + 1);
    // A set step marks a slot as taken. The check follows the resize, so the index is valid.
    if (m_entries[number].step) refuse_toggle("is declared twice", id);
    m_entries[number] = {std::move(on), std::move(step)};
}

void TopMenuToggles::require_all() const {
    for (std::size_t number = 0; number < toggle_names.size(); ++number) {
        if (number >= m_entries.size() || !m_entries[number].step) refuse_toggle("has no owner", static_cast<ToggleId>(number));
    }
}

bool TopMenuToggles::on(ToggleId id) const {
    const auto number = static_cast<std::size_t>(id);
    // Without an owner the toggle is off; calling an empty function would throw.
    return number < m_entries.size() && m_entries[number].on && m_entries[number].on();
}

void TopMenuToggles::apply(ToggleId id) const {
    const auto number = static_cast<std::size_t>(id);
    if (number < m_entries.size() && m_entries[number].step) m_entries[number].step();
}

}  // namespace vandel::app::hud_frame
