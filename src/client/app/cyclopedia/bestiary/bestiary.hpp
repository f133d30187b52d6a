#pragma once
// The state behind the cyclopedia's Bestiary tab: which view is shown and how the player got there, the search
// text, the grid page and the creature page's scroll offsets, the kill counts and creature details the server
// sent, the detail requests in flight and the charm points. The class grid, the creature page and the tracker
// build on it. UI thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/clock.hpp"
#include "game/cyclopedia/detail.hpp"

namespace vandel::app::cyclopedia::bestiary {

// The view of the tab; equal when the variant and its value are.
struct BestiaryView {
    struct Classes {
        bool operator==(const Classes&) const = default;
    };
    struct Class {
        std::size_t index = 0;  // into the 21-entry class table
        bool operator==(const Class&) const = default;
    };
    struct Search {
        bool operator==(const Search&) const = default;
    };
    struct Creature {
        std::uint16_t id = 0;
        bool operator==(const Creature&) const = default;
    };
    std::variant<Classes, Class, Search, Creature> value;
    bool operator==(const BestiaryView&) const = default;

    // The creature of a creature page; none for the other views.
    std::optional<std::uint16_t> creature() const;
};

struct BestiaryUi {
    std::vector<BestiaryView> back;  // the Back history, newest last
    std::string search;              // at most 30 characters
    std::vector<std::string> tracked;
    std::optional<std::pair<std::string, std::string>> tracked_for;
    BestiaryView view;
    std::map<std::uint16_t, std::uint32_t> kills;
    std::map<std::uint16_t, kemu::game::cyclopedia::CreatureDetail> details;
    // Detail requests in flight, by when they were sent.
    std::map<std::uint16_t, kemu::base::SteadyTime> requested;
    std::size_t page = 0;
    // Present, holding its id, exactly while `view` is a creature page.
    std::optional<std::uint16_t> selected;
    float loot_scroll = 0;
    float locations_scroll = 0;
    std::uint32_t charm_points = 0;
    bool search_focus = false;
    bool progress_seen = false;
    bool progress_asked = false;
    bool tracker_pressed = false;

    // Moves to `next`, remembering the view it leaves; nothing when `next` is the view shown.
    void push(BestiaryView next);
    // One step back through the history; nothing when it is empty.
    void back_step();
    // Shows `next` without touching the history; the page and the offsets start again.
    void show(BestiaryView next);
};

}  // namespace vandel::app::cyclopedia::bestiary
