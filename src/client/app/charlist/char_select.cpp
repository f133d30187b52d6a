// Choosing a character and taking it into the world: directly, after a fresh login, or after the
// character in the world has logged out; the list's selection, scrolling and the waiting list; what the
// list's window sends.

#include "client/app/charlist/char_select.hpp"

#include <algorithm>
#include <variant>

#include <spdlog/spdlog.h>

#include "base/overloaded.hpp"
#include "base/text.hpp"
#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/persist/paths.hpp"
#include "client/persist/records.hpp"

namespace vandel::app::charlist {

using kemu::protocol::login::Character;

// The address is put together as text so that parse_socket_address alone decides whether it is
// usable.
std::optional<std::pair<net::SocketAddress, std::optional<std::string>>> entry_destination(const Character& entry) {
    auto address = login::parse_socket_address(
        fmt::format("{}:{}", kemu::protocol::login::dotted_address(entry.ip), entry.port));
    if (!address) return std::nullopt;
    return std::pair{std::move(*address), entry.extra};
}

// The two names are views into the record and last only as long as its text. A last line without a
// line feed still counts: "A\nB" gives A and B, while "A\n" is one line and gives none.
std::optional<std::pair<std::string_view, std::string_view>> last_used_names(std::string_view record) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < record.size() && lines.size() < 2;) {
        // Without a further line feed find returns npos, which min turns into the end of the
        // record.
        const std::size_t end = std::min(record.find('\n', start), record.size());
        std::string_view line = record.substr(start, end - start);
        // A carriage return goes only as part of a line ending; at the end of an unfinished line
        // it stays in the name.
        if (end < record.size() && line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    if (lines.size() < 2) return std::nullopt;
    return std::pair{lines[0], lines[1]};
}

kemu::base::Decoded last_used_lines(std::string_view record) {
    kemu::base::Decoded lines;
    const auto names = last_used_names(record);
    std::size_t line = 0;
    kemu::base::for_each_record_line(record, [&](std::string_view text) {
        // The first two lines are the names, judged below; of the later ones only those that are
        // not blank count as skipped.
        if (line++ < 2) return;
        if (!kemu::base::trim(text).empty()) ++lines.skipped;
    });
    if (names) {
        // A name is taken exactly, blanks included: one whose line feed never came was cut, even inside blanks.
        const bool name_ended = std::ranges::count(record, '\n') >= 2;
        // "A\nB" has one line feed, so count gets false for it although last_used_names still
        // returns both names.
        lines.count(name_ended && kemu::base::strip_control(names->first) == names->first &&
                    kemu::base::strip_control(names->second) == names->second);
    }
    return lines;
}

std::optional<std::size_t> last_used_index(std::span<const Character> entries, std::string_view record) {
    const auto names = last_used_names(record);
    if (!names) return std::nullopt;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The record was written without control characters, so the entry's texts are stripped the
        // same way; otherwise a name holding one would never match its own record.
        if (kemu::base::strip_control(entries[i].world) == names->first &&
            kemu::base::strip_control(entries[i].name) == names->second) {
            return i;
        }
    }
    return std::nullopt;
}

std::string last_used_record(const Character& entry) {
    return kemu::base::strip_control(entry.world) + "\n" + kemu::base::strip_control(entry.name) + "\n";
}

std::optional<std::size_t> find_name_ascii_ci(std::span<const Character> entries, std::string_view name) {
    // Only A to Z are folded, whatever the locale; any other byte, such as those of an accented
    // letter, must match exactly.
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& candidate = entries[i].name;
        // The sizes are compared first because std::equal reads as many characters from name as
        // candidate has.
        if (candidate.size() == name.size() &&
            std::equal(candidate.begin(), candidate.end(), name.begin(),
                       [&](char a, char b) { return fold(a) == fold(b); })) {
            return i;
        }
    }
    return std::nullopt;
}

std::size_t scrolled(std::size_t scroll, std::int32_t delta, std::size_t entries) {
    const std::int64_t last = static_cast<std::int64_t>(entries > visible_rows ? entries - visible_rows : 0);
    // Signed 64-bit arithmetic lets a step above the top go negative before the clamp: 1 with a
    // delta of -3 is -2 and becomes 0. With 10 entries the largest result is 4.
    return static_cast<std::size_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(scroll) + delta, 0, last));
}

std::size_t scroll_to_show(std::size_t scroll, std::size_t selected, bool selection_moved, std::size_t entries) {
    const std::size_t last = entries > visible_rows ? entries - visible_rows : 0;
    if (selection_moved) {
        if (selected < scroll) scroll = selected;
        // Puts the selection on the bottom row: with row 7 selected and scroll 0, scroll becomes 2
        // and rows 2 to 7 show.
        if (selected >= scroll + visible_rows) scroll = selected - (visible_rows - 1);
    }
    // Applied even when the selection stood still, since the list may have become shorter.
    return std::min(scroll, last);
}

// Shows the two largest units and drops the rest without rounding: 3661 seconds give "1h 1m".
std::string countdown(std::uint64_t seconds) {
    if (seconds >= 86400) return fmt::format("{}d {}h", seconds / 86400, seconds % 86400 / 3600);
    if (seconds >= 3600) return fmt::format("{}h {}m", seconds / 3600, seconds % 3600 / 60);
    if (seconds >= 60) return fmt::format("{}m {}s", seconds / 60, seconds % 60);
    return fmt::format("{}s", seconds);
}

// Takes one of three ways, chosen by core.in_world and then core.needs_relogin. form.connecting is
// the latch against a second start: it is set before a request goes out, and a caller that starts
// an entry after an earlier one, as finish_pending_logout does, must clear it first or the call
// does nothing.
void CharListFeature::play_selected() {
    if (selected >= characters.size()) return;
    auto& form = core.feature<login::LoginFeature>().form;
    // An entry already under way is not started twice (a double click followed by Enter, say).
    if (form.connecting) return;
    // A copy, so that nothing the calls below do to the list can invalidate it.
    const auto entry = characters[selected];

    // 1. A character is in the world: back to it, or log it out and enter the chosen one afterwards.
    if (core.in_world) {
        core.set_screen(Screen::InGame);
        if (entry.name == core.character_name) return;
        core.safe_logout();
        // The time is kept because finish_pending_logout honours the switch only if the logout
        // ends within five seconds.
        core.switch_target = session::SwitchTarget{entry.name, core.clock.now()};
        return;
    }
    const auto& relogin = core.relogin;
    // Both ways below send the account and password held here, so without them nothing can start.
    if (!relogin) return;

    // 2. After an entry was sent once, the list may be stale: log in again and enter when it arrives.
    if (core.needs_relogin) {
        core.pending_character = entry.name;
        core.pending_identity = persist::CharacterKey{entry.world, entry.name};
        if (relogin->with_code) {
            // A one-time code is never sent twice: the player types a fresh one on the login form, and the
            // list that login brings enters this character.
            form.connecting = false;
            form.focus = 2;
            form.error = login::fresh_code_text;
            core.set_screen(Screen::Login);
            return;
        }
        form.error.reset();
        form.connecting = true;
        form.connect_step = login::ConnectStep::Account;
        const auto address = login::server_address(form);
        if (!address) {
            // Nothing was sent, so the latch and the pending character set above are taken back; a
            // latch left on would block later attempts.
            form.connecting = false;
            core.pending_character.reset();
            form.error = login::bad_server_text;
            return;
        }
        if (core.net) core.net->send(net::cmd::Login{relogin->account, *address, relogin->password});
        return;
    }

    // 3. A direct entry with the list as it came.
    auto destination = entry_destination(entry);
    // Returns before any state changes, so an entry without a usable address leaves the form as it
    // was.
    if (!destination) return;
    core.pending_identity = persist::CharacterKey{entry.world, entry.name};
    form.error.reset();
    form.connecting = true;
    form.connect_step = login::ConnectStep::World;
    if (!core.net) return;
    // Only a preselection hint for the next list: a failed write does not stop the entry.
    (void)persist::save_blob_to(persist::client_blob_path_in(persist::config_dir(), "last_used_character"),
                                last_used_record(entry));
    core.net->send(net::cmd::EnterWorld{relogin->account, std::move(destination->first),
                                        std::move(destination->second), entry.name, relogin->password});
    // From here on the list counts as stale, and the next choice made outside the world goes
    // through the login above.
    core.needs_relogin = true;
}

// Over a live session this only closes the list and keeps its entries; otherwise the login form
// follows and the list is dropped.
void CharListFeature::char_list_escape() {
    if (core.in_world) {
        core.set_screen(Screen::InGame);
        return;
    }
    core.set_screen(Screen::Login);
    auto& login_feature = core.feature<login::LoginFeature>();
    login::forget_unremembered(login_feature.form, login_feature.state.editors);
    forget_character_list();
}

// While the list is shown the answer is true for each event, key releases and unused keys
// included; false only means that another screen is up.
bool CharListFeature::char_list_keys(Screen shown, const kemu::platform::InputEvent& event) {
    using kemu::platform::Key;
    if (shown != Screen::CharSelect) return false;
    const auto* key = std::get_if<kemu::platform::input::Key>(&event);
    if (!key || !key->pressed) return true;
    switch (key->code) {
        case Key::Up: selected = selected > 0 ? selected - 1 : 0; break;
        case Key::Down:
            // Written as selected + 1 because size() - 1 would wrap on an empty list.
            if (selected + 1 < characters.size()) ++selected;
            break;
        case Key::Enter: play_selected(); break;
        case Key::Escape: char_list_escape(); break;
        default: break;
    }
    return true;
}

void CharListFeature::row_clicked(std::size_t index) {
    const auto now = core.input_time();
    // The cast drops fractions of a millisecond, so 399.9 ms still passes as 399, while 400 ms is
    // a new first click.
    const bool second_click = last_row_click && last_row_click->second == index &&
                              std::chrono::duration_cast<std::chrono::milliseconds>(now - last_row_click->first) <=
                                  double_click_max;
    // Set before play_selected, which takes its entry from selected.
    selected = index;
    if (second_click) {
        // A double click is used up: a third click starts counting afresh.
        last_row_click.reset();
        play_selected();
        return;
    }
    last_row_click = std::pair{now, index};
}

void CharListFeature::scroll(std::int32_t delta) {
    auto& state = core.feature<login::LoginFeature>().state;
    state.char_scroll = scrolled(state.char_scroll, delta, characters.size());
}

void CharListFeature::keep_selection_visible() {
    auto& state = core.feature<login::LoginFeature>().state;
    // The view follows the selection only in the call that first sees it changed, so the player
    // can scroll the selected row out of sight without being pulled back.
    const bool moved = state.selection_seen != selected;
    state.selection_seen = selected;
    state.char_scroll = scroll_to_show(state.char_scroll, selected, moved, characters.size());
}

void CharListFeature::tick_waiting_list() {
    auto& waiting = core.feature<login::LoginFeature>().state.waiting;
    if (core.screen == Screen::InGame || !waiting) return;
    if (core.clock.now() < waiting->until) return;
    // Cleared first, so that one expired wait makes one attempt and not one per tick. The attempt
    // uses the row selected now.
    waiting.reset();
    play_selected();
}

void CharListFeature::routes(MessageRoutes& routes) { routes.add(*this, &CharListFeature::apply); }

void CharListFeature::apply(const CharListMsg& msg) {
    using M = CharListMsg;
    std::visit(kemu::base::Overloaded{
                   [this](const M::ClickCharacter& m) {
                       // row_clicked stores the index unchecked, so the bound is tested here.
                       if (m.index < characters.size()) row_clicked(static_cast<std::size_t>(m.index));
                   },
                   [this](const M::PlaySelected&) { play_selected(); },
                   [this](const M::LogOut&) {
                       if (!core.in_world) {
                           char_list_escape();
                           return;
                       }
                       core.set_screen(Screen::InGame);
                       core.safe_logout();
                       // The completed logout ends on the login screen.
                       core.logout_to_login = true;
                   },
                   [this](const M::Escape&) { char_list_escape(); },
                   [this](const M::Scroll& m) { scroll(m.delta); },
                   [this](const M::OpenSite&) { core.feature<login::LoginFeature>().open_site_page_with(""); },
               },
               msg.value);
}

}  // namespace vandel::app::charlist
