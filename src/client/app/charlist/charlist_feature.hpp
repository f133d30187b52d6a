#pragma once
// The character list as a feature of the application: the last login's list with its selection and the
// account's premium days, what an arriving list does, and taking the selected character toward the world
// (directly, after a fresh login or after a logout); the way back to the login screens when a logout completes
// or the player asks for the list; the row clicks with their double click, the list's scrolling, the waiting
// list's retry and what the list's window sends. ClientApp's character-list entries forward here
// (charlist_entries.hpp). UI thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

    // ---- An arriving list (list_answer.cpp)
    // The list replaces the last one; the character it found awaiting entry is entered after the batch.
    void character_list(const kemu::protocol::login::CharacterList& list) override;
    // Remembers the login as the boxes allow, prepares the store's session, takes the list with the last used
    // character selected and shows it. Gives the name of the character awaiting entry when the list holds it.
    std::optional<std::string> on_char_list_with(kemu::protocol::login::CharacterList list);
    // After the batch of network events: the character a list of it found awaiting entry is entered.
    void enter_after_batch(const NetBatch& batch);

    // Takes the selected character toward the world: directly, after a fresh login, or after a logout.
    void play_selected();
    // Leaves the character list: back to the game when a character is in it, else to the login form.
    void char_list_escape();
    // The list's keys that no window took: Up and Down move the selection within the list, Enter plays the
    // selected character, Escape leaves the list. Taken while the character list is the screen `shown`.
    bool char_list_keys(session::Screen shown, const kemu::platform::InputEvent& event);

    // ---- Back to the login screens (back_to_list.cpp)
    // A logout under way completes when the connection ends.
    void connection_ended() override;
    // The list full-screen and over the game (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;
    // The connection ended while a logout was pending: back to login, on to another character, or to the list.
    void finish_pending_logout();
    // Leaves the game for the list, with the character that was in play selected (the login form without a list).
    void back_to_char_list();
    // The list over a live session (leaving it again is `char_list_escape`); a dead character leaves the game.
    void open_char_window();
    // The list and its selection go, with the premium days, and the login form no longer waits.
    void forget_character_list();
    // The second click on one row within the double-click time enters the world.
    void row_clicked(std::size_t index);
    void scroll(std::int32_t delta);
    // Before the login screens' roots are built: a moved selection scrolls into view once.
    void keep_selection_visible();
    // The list's memo key on the CharSelect screen (none on the other screens): it changes whenever what the
    // list shows apart from the selection and the scroll changes.
    std::optional<std::string> charlist_memo_key() const;
    // The root "charlist" follows its memo key: rebuilt over the old list when the key changes (a press held
    // across the rebuild still clicks), closed when there is none (charlist_window.cpp).
    void sync_charlist_root(kemu::ui::tree::Ui& tree, const std::vector<EntryDialog>& wanted);
    // Each redraw on the login screens: a waiting list whose time has come is retried.
    void tick_waiting_list();

    // The last login's character list, the selection and the account's premium days.
    std::vector<kemu::protocol::login::Character> characters;
    std::size_t selected = 0;
    std::optional<std::uint16_t> premium_days;
    // The last row click and its row, which the next click on that row may make a double click.
    std::optional<std::pair<kemu::base::SteadyTime, std::size_t>> last_row_click;
    // The character a list of the batch being applied found awaiting entry.
    std::optional<std::string> awaited_after_batch;

private:
    // Selects the first entry of exactly this name; false when there is none.
    bool select_named(std::string_view name);
};

}  // namespace vandel::app::charlist
