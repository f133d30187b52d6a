/*
 * Keeps the choice and the filtered list of the item selector. The chosen item exists only as text
 * in `id_text`: `select` writes it there, and `selected_id` parses it again whenever the id is
 * needed, so typing and clicking share one path. `count` holds an amount, or the fluid kind when
 * the id is a fluid container. Changing the category or the search does not touch `entries`;
 * `refresh` has to run before they are read again.
 */
#include "client/item_selector_model/item_selector.hpp"

#include <algorithm>
#include <charconv>

#include "base/unicode_space.hpp"
#include "client/item_selector_model/item_rules.hpp"
#include "game/catalog.hpp"
#include "ui/widgets/panel.hpp"

namespace vandel::item_selector_model {

namespace cat = kemu::game::catalog::categories;

namespace {

// The catalogue category each picker row compares (rows 0, 1 and 3 have rules of their own).
constexpr std::uint8_t row_category[category_count] = {0,           0,           cat::runes, 0,
                                                       cat::armors, cat::amulets, cat::boots, cat::helmets_and_hats,
                                                       cat::legs,   cat::rings,   cat::shields, cat::ammunition,
                                                       cat::axes,   cat::clubs,   cat::distance_weapons, cat::swords,
                                                       cat::wands_and_rods};

bool passes(std::size_t row, std::uint16_t id, std::string_view name) {
    switch (row) {
        case 1: return is_fluid_container(id) || is_potion(id);
        case 3: return !is_fluid_container(id) && !is_potion(id) && is_utility_name(name);
        default:
            // A row past the table filters nothing, like row 0, which also keeps the index below
            // in bounds.
            if (row == 0 || row >= category_count) return true;
            return kemu::game::catalog::category(id) == row_category[row];
    }
}

}  // namespace

// `built_for` starts empty, so the first `refresh` builds the list even though category and search
// still have their initial values.
ItemSelectorState ItemSelectorState::open(std::size_t cell, std::optional<std::pair<std::uint16_t, std::uint8_t>> seed) {
    ItemSelectorState s;
    s.cell = cell;
    s.search_field.caret = 0;
    s.search_field.max_chars = 64;
    if (seed) {
        s.id_text = std::to_string(seed->first);
        s.count = clamp_count(seed->first, seed->second);
    }
    return s;
}

std::optional<std::uint16_t> ItemSelectorState::selected_id() const {
    std::string_view digits = kemu::base::trim_unicode(id_text);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    // With the sign removed only digits may remain, so " +0100 " gives 100, while "+", "+ 5" and
    // "-5" give none.
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // `value` is wider than the id, so 65536 is seen and refused here instead of wrapping to 0.
    // Longer numbers that overflow `unsigned` are reported through `ec`.
    if (ec != std::errc{} || end != digits.data() + digits.size() || value == 0 || value > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

void ItemSelectorState::select(std::uint16_t id, std::uint8_t sub) {
    id_text = std::to_string(id);
    const std::uint8_t upper = count_range(id).second;
    if (is_fluid_container(id)) {
        count = std::min(sub, upper);
    } else {
        // For anything but a fluid container `sub` is ignored and the current count is kept as far
        // as the item allows: 50 stays 50 for a stackable item and becomes 1 for a single one. A 0
        // left by an empty fluid container becomes 1.
        count = std::min<std::uint8_t>(count == 0 ? 1 : count, upper);
    }
}

void ItemSelectorState::step_count(std::int16_t delta) {
    const auto id = selected_id();
    // Without a valid id the range is 1 to 1, so a step sets the count to 1.
    const auto [lower, upper] = id ? count_range(*id) : std::pair<std::uint8_t, std::uint8_t>{1, 1};
    // The sum is signed and wider than the count, so 1 - 5 is -4 and goes to the lower bound
    // instead of wrapping to 252.
    const auto value = static_cast<std::int16_t>(count + delta);
    if (value < lower) {
        count = lower;
    } else if (value >= upper) {
        count = upper;
    } else {
        count = static_cast<std::uint8_t>(value);
    }
}

void ItemSelectorState::reclamp_count() {
    // The guard preserves the count while the id text is empty or invalid; `step_count(0)` alone
    // would reset it to 1 then.
    if (selected_id()) step_count(0);
}

kemu::ui::widgets::field::cursor::KeyOutcome ItemSelectorState::search_key(kemu::platform::Key key,
                                                                           kemu::platform::Modifiers modifiers,
                                                                           std::optional<std::string_view> paste) {
    // The field edits `search` in place, so a copy is needed to tell a change of text from a mere
    // caret movement.
    const std::string before = search;
    auto outcome = search_field.handle_key(search, key, modifiers, paste);
    if (search != before) scroll = 0;
    return outcome;
}

void ItemSelectorState::refresh() {
    if (built_for && built_for->first == category && built_for->second == search) return;
    namespace panel = kemu::ui::widgets::panel;
    const std::string query = panel::lower_case(kemu::base::trim_unicode(search));
    // Comparing without spaces as well lets "manafluid" find "mana fluid".
    const std::string compact = kemu::base::without_unicode_space(query);
    const auto matches = [&](std::string_view text) {
        if (query.empty()) return true;
        const std::string lower = panel::lower_case(text);
        return lower.find(query) != std::string::npos ||
               kemu::base::without_unicode_space(lower).find(compact) != std::string::npos;
    };
    std::vector<ItemSelectorEntry> next;
    for (const auto& item : kemu::game::catalog::MARKET_CATALOG) {
        if (!hotkey_item_allowed(item.id) || !passes(category, item.id, item.name)) continue;
        if (matches(item.name)) {
            // The plain container gets `sub` 0, the kind `is_choice` compares with `count`.
            next.push_back({item.id, static_cast<std::uint8_t>(is_fluid_container(item.id) ? 0 : 1), std::string(item.name)});
        }
        // The variants are matched by their own labels, outside the test of the plain name: a
        // search for "water" can list the water variant without the plain container. With an empty
        // search this item yields 18 rows.
        if (item.id == FLUID_CONTAINER_IDS[0]) {
            for (std::uint8_t kind = 1; kind <= 17; ++kind) {
                auto label = label_for(item.id, kind);
                if (matches(label)) next.push_back({item.id, kind, std::move(label)});
            }
        }
    }
    entries = std::move(next);
    // The key is stored together with the finished list; the early return above relies on the two
    // belonging together.
    built_for = std::pair{category, search};
}

bool ItemSelectorState::is_choice(const ItemSelectorEntry& entry) const {
    const auto id = selected_id();
    // For other items `count` is an amount, so comparing it with `sub` would lose the mark as soon
    // as the amount is not 1.
    return id && *id == entry.id && (!is_fluid_container(entry.id) || entry.sub == count);
}

}  // namespace vandel::item_selector_model
