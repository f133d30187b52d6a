#pragma once
// The item selector's model: the action-bar cell it chooses for, the search and category filter over the
// item catalogue, the typed id and the count (or fluid kind) of the choice. UI thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/input_model/focused_field.hpp"
#include "platform/keys.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel::item_selector_model {

// One row of the list: the item, its fluid kind (0 the plain fluid container, 1..17 a fluid; 1 for any
// other item) and the label shown.
struct ItemSelectorEntry {
    std::uint16_t id = 0;
    std::uint8_t sub = 1;
    std::string label;
    bool operator==(const ItemSelectorEntry&) const = default;
};

// The category picker's rows.
inline constexpr std::size_t category_count = 17;

struct ItemSelectorState {
    std::size_t cell = 0;
    kemu::ui::widgets::field::cursor::TextField search_field;
    std::string search;
    std::string id_text;
    // What of the id field is selected: its whole text once Tab came to it.
    input_model::FieldCaret id_caret;
    std::vector<ItemSelectorEntry> entries;
    std::optional<std::pair<std::size_t, std::string>> built_for;  // (category, search) of `entries`
    std::size_t category = 0;
    float scroll = 0;  // pixels
    bool id_focus = false;
    std::uint8_t count = 1;

    // A fresh selector for a cell, seeded with what the cell holds (its count brought into range).
    static ItemSelectorState open(std::size_t cell, std::optional<std::pair<std::uint16_t, std::uint8_t>> seed);
    // The id typed or chosen: decimal, an optional '+', leading zeros allowed, 1..65535; none otherwise.
    std::optional<std::uint16_t> selected_id() const;
    void select(std::uint16_t id, std::uint8_t sub);
    void step_count(std::int16_t delta);
    void reclamp_count();
    // One key for the search field; the scroll returns to the top when the text changed.
    kemu::ui::widgets::field::cursor::KeyOutcome search_key(kemu::platform::Key key, kemu::platform::Modifiers modifiers,
                                                            std::optional<std::string_view> paste);
    // Rebuilds `entries` when the category or the search text changed since the last build.
    void refresh();
    // Whether the entry is the current choice (for a fluid container, also its fluid).
    bool is_choice(const ItemSelectorEntry& entry) const;
};

}  // namespace vandel::item_selector_model
