#pragma once
// The undo banner's model: the last removal made through a context menu (a VIP, an ignored name, a map
// mark) and when it was made. The banner offers to take it back for 5 seconds; a newer removal replaces the
// chance. Plain data; its feature (undo_feature.hpp) reverses the removal and shows the banner. UI thread.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "base/clock.hpp"
#include "game/world.hpp"

namespace vandel::app::dialogs::undo {

struct RemovedVip {
    std::string name;
    bool operator==(const RemovedVip&) const = default;
};
struct RemovedIgnored {
    std::string name;
    bool operator==(const RemovedIgnored&) const = default;
};
struct RemovedMark {
    std::string description;
    kemu::game::world::Position position;
    std::uint8_t icon = 0;
    bool operator==(const RemovedMark&) const = default;
};
using Undone = std::variant<RemovedVip, RemovedIgnored, RemovedMark>;

struct Undo {
    Undone removed;
    kemu::base::SteadyTime at;
    bool operator==(const Undo&) const = default;
};

struct UndoState {
    // The removal that can still be taken back.
    std::optional<Undo> pending;
    // What the open banner was built from; only the banner's synchronisation writes it.
    std::optional<Undo> shown;
};

inline constexpr auto undo_lifetime = std::chrono::seconds(5);

// Whether the chance is over at `now`: 5 whole seconds or more after the removal.
bool undo_expired(const Undo& undo, kemu::base::SteadyTime now);

// The banner's message (a string-table key whose {name} is the emphasised text) and the name that is
// emphasised (none for a mark without a description).
struct UndoText {
    std::uint16_t key = 0;
    std::optional<std::string> emphasis;
    bool operator==(const UndoText&) const = default;
};
UndoText undo_text(const Undone& removed);

// Where a banner over a map goes: the area it may use (width, height), the area's left edge and bottom, and
// the size the banner was laid out at. The banner shrinks to the area less 8 px and sits centred, 4 px above
// the bottom. Returns (x, y, w, h).
struct BannerPlace {
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const BannerPlace&) const = default;
};
BannerPlace place_over_map(float area_w, float area_h, float left, float bottom, float banner_w, float banner_h);

}  // namespace vandel::app::dialogs::undo
