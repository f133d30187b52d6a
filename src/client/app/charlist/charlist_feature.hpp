#pragma once
// The character list as a feature of the application: the last login's list with its selection and the
// account's premium days, and taking the selected character toward the world (directly, after a fresh login or
// after a logout), the row clicks with their double click, the list's scrolling, the waiting list's retry and
// what the list's window sends. ClientApp's character-list entries forward here (charlist_entries.hpp). UI
// thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "client/app/charlist/charlist_msg.hpp"
#include "client/app/feature.hpp"
#include "protocol/login.hpp"

namespace vandel::app::charlist {

class CharListFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The list's window's messages (charlist_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    void apply(const CharListMsg& msg);

    // Takes the selected character toward the world: directly, after a fresh login, or after a logout.
    void play_selected();
    // Leaves the character list: back to the game when a character is in it, else to the login form.
    void char_list_escape();
    // The list's keys that no window took: Up and Down move the selection within the list, Enter plays the
    // selected character, Escape leaves the list.
    void char_list_keys(const kemu::platform::InputEvent& event);
    // The second click on one row within the double-click time enters the world.
    void row_clicked(std::size_t index);
    void scroll(std::int32_t delta);
    // Before the login screens' roots are built: a moved selection scrolls into view once.
    void keep_selection_visible();
    // Each redraw on the login screens: a waiting list whose time has come is retried.
    void tick_waiting_list();

    // The last login's character list, the selection and the account's premium days.
    std::vector<kemu::protocol::login::Character> characters;
    std::size_t selected = 0;
    std::optional<std::uint16_t> premium_days;
    // The last row click and its row, which the next click on that row may make a double click.
    std::optional<std::pair<kemu::base::SteadyTime, std::size_t>> last_row_click;
};

}  // namespace vandel::app::charlist
