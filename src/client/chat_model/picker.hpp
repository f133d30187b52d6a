#pragma once
// The channel picker's state: whether its window is wanted, the highlighted row, the last row click (two
// clicks on one row within 400 ms join it) and the private-chat name field.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/clock.hpp"

namespace vandel::chat_model::picker {

// Row ids that are not server channels: the Loot tab, and the own private channel as the server lists it.
inline constexpr std::uint16_t kLootRow = 65534;
inline constexpr std::uint16_t kOwnChannelRow = 65535;
inline constexpr auto kDoubleClick = std::chrono::milliseconds(400);

struct ChannelPicker {
    bool open = false;
    std::optional<std::uint16_t> selection;
    std::optional<std::pair<kemu::base::SteadyTime, std::uint16_t>> last_click;
    std::string name;
    // The waiting flag the open window was built for; none while no window is built.
    std::optional<bool> key;

    // A click on row `id` at `now`: true when it is the second click on that row within 400 ms (join it);
    // otherwise the row becomes the selection.
    bool click_row(std::uint16_t id, kemu::base::SteadyTime now);
    // The window goes; its name field, selection and click memory with it.
    void close();
};

}  // namespace vandel::chat_model::picker
