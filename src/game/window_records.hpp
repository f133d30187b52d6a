#pragma once
// What the container and window messages leave in the game state.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kemu::game {

// One open container.
struct ContainerState {
    std::uint8_t id = 0;  // the server addresses the container by it
    std::uint16_t item_id = 0;
    std::string name;
    std::uint16_t capacity = 0;  // slots shown at once (the page size)
    bool has_parent = false;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> items;  // (item id, count), from `first_index` on
    std::uint16_t first_index = 0;
    std::uint32_t total = 0;  // items in the whole container, across all pages

    // The number of pages when the container is paged and `first_index` lies on one of them; the
    // HUD shows the page bar from it.
    std::optional<std::uint16_t> page_count() const;
    bool operator==(const ContainerState&) const = default;
};

struct EditTextWindow {
    std::string text;
    std::string writer;
    std::string date;
    std::uint32_t window_id = 0;
    std::uint16_t item_id = 0;
    std::uint16_t max_length = 0;
    bool editable = false;
    bool operator==(const EditTextWindow&) const = default;
};

struct ListWindow {
    std::string text;
    std::uint32_t window_id = 0;
    std::uint8_t kind = 0;
    bool operator==(const ListWindow&) const = default;
};

struct ModalDialog {
    std::string title;
    std::string message;
    std::vector<std::pair<std::uint8_t, std::string>> buttons;  // (id, label)
    std::vector<std::pair<std::uint8_t, std::string>> choices;  // (id, label)
    std::uint32_t dialog_id = 0;
    std::uint8_t enter_button = 0;
    std::uint8_t escape_button = 0;
    bool operator==(const ModalDialog&) const = default;
};

}  // namespace kemu::game
