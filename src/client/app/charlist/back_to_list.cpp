// The session's way back to the login screens: a logout the server accepted ends on the login form, in the
// character the player switched to, or on the character list; the list shown over a live session; forgetting
// the list at the login form.

#include <chrono>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/login/login_feature.hpp"

namespace vandel::app::charlist {

void CharListFeature::connection_ended() { finish_pending_logout(); }

void CharListFeature::finish_pending_logout() {
    auto& login_feature = core.feature<login::LoginFeature>();
    auto& form = login_feature.form;
    if (!core.logout_pending) return;
    core.logout_pending = false;
    const bool to_login = std::exchange(core.logout_to_login, false);
    // The death dialog decides what happens next.
    if (core.dead) {
        core.switch_target.reset();
        return;
    }
    if (to_login) {
        core.switch_target.reset();
        core.leave_game();
        form.error.reset();
        core.set_screen(Screen::Login);
        login::forget_unremembered(form, login_feature.state.editors);
        forget_character_list();
        return;
    }
    // A switch asked for less than five seconds ago enters the other character.
    auto target = std::exchange(core.switch_target, std::nullopt);
    if (target && core.clock.now() - target->at < std::chrono::seconds(5)) {
        core.leave_game();
        form.connecting = false;
        form.error.reset();
        core.set_screen(Screen::CharSelect);
        if (select_named(target->name)) play_selected();
        return;
    }
    back_to_char_list();
}

void CharListFeature::back_to_char_list() {
    if (characters.empty()) {
        core.feature<login::LoginFeature>().logout();
        return;
    }
    select_named(core.character_name);
    core.leave_game();
    auto& form = core.feature<login::LoginFeature>().form;
    form.connecting = false;
    form.error.reset();
    core.set_screen(Screen::CharSelect);
}

void CharListFeature::open_char_window() {
    if (characters.empty()) {
        core.feature<login::LoginFeature>().logout();
        return;
    }
    if (core.dead) {
        core.leave_game();
    } else {
        select_named(core.character_name);
    }
    core.set_screen(Screen::CharSelect);
}

void CharListFeature::forget_character_list() {
    core.feature<login::LoginFeature>().form.connecting = false;
    characters.clear();
    selected = 0;
    premium_days.reset();
}

bool CharListFeature::select_named(std::string_view name) {
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (characters[i].name != name) continue;
        selected = i;
        return true;
    }
    return false;
}

}  // namespace vandel::app::charlist
