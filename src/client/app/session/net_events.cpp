// The UI thread's single entry for the network thread's events: every event queued at a wake-up is
// applied in arrival order, then the steps that must follow a whole batch run once.

#include <spdlog/spdlog.h>

#include "base/overloaded.hpp"
#include "base/text.hpp"
#include "client/app/charlist/char_select.hpp"
#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/store/site.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/persist/paths.hpp"
#include "client/persist/records.hpp"
#include "base/assets_dir.hpp"
#include "game/game_state.hpp"

namespace vandel {

using kemu::base::Overloaded;

void ClientApp::drain_net_events() {
    if (!net) return;
    // The handle clears the wake flag before reading, so an event sent meanwhile wakes the loop again; it
    // also drops what a cancelled attempt still delivers until its Cancelled event.
    bool stale = net->stale_results;
    auto events = net->drain();
    batch_time = clock.now();
    // The character a fresh list found; entered after the whole batch.
    std::optional<std::string> enter_after_batch;
    bool world_updated = false;

    for (auto& event : events) {
        std::visit(Overloaded{
                       [&](net::ev::Connected&) { spdlog::info("net: connected"); },
                       [&](net::ev::Disconnected&) {
                           spdlog::info("net: disconnected");
                           finish_pending_logout();
                       },
                       [&](net::ev::Message& m) { spdlog::trace("net: message len={}", m.bytes.size()); },
                       [&](net::ev::Error& e) {
                           spdlog::warn("net: error e={}", kemu::protocol::to_string(e.error));
                           finish_pending_logout();
                       },
                       [&](net::ev::CharacterList& c) {
                           if (auto found = on_char_list_with(std::move(c.list))) enter_after_batch = std::move(found);
                       },
                       [&](net::ev::LoginFailed& f) { on_login_failed(f.text); },
                       [&](net::ev::EnteredWorld& e) { on_entered_world(e.player_id, e.can_report_bugs, e.is_gm); },
                       [&](net::ev::World& w) {
                           world_updated = true;
                           on_world(std::move(w.snapshot));
                       },
                       [&](net::ev::ParseError& p) { spdlog::warn("world: parse error reason={}", kemu::base::escape_control(p.text)); },
                       [&](net::ev::Ping& p) {
                           spdlog::debug("net: ping ms={}", p.ms);
                           last_ping = p.ms;
                       },
                       [&](net::ev::Reconnecting& r) {
                           if (stale) {
                               spdlog::info("net: stale reconnect after a cancel, ignored attempt={}", r.attempt);
                               return;
                           }
                           on_reconnecting(r.attempt);
                       },
                       [&](net::ev::ReconnectFailed& r) { on_reconnect_failed(r.text); },
                       [&](net::ev::SessionEnded& s) { on_session_end(s.text); },
                       [&](net::ev::ConnectionFailing& c) {
                           spdlog::warn("net: connection failing failing={}", c.failing);
                           connection_failing = c.failing;
                       },
                       [&](net::ev::WaitingList& w) { on_login_wait(w.text, w.seconds); },
                       [&](net::ev::Cancelled&) { stale = false; },
                       [&](net::ev::LogoutRefused&) {
                           spdlog::info("net: logout refused");
                           logout_pending = false;
                           switch_target.reset();
                           logout_to_login = false;
                       },
                   },
                   event);
    }

    // The dock's container windows follow the open containers of the newest world copy.
    if (world_updated) feature<app::containers::ContainersFeature>().sync_container_panels();
    batch_time.reset();
    // Entering with a character picked out of a fresh list waits for the whole batch. A later list of the
    // same batch has reset the selection to the last used character: the awaited one is picked again.
    if (enter_after_batch) {
        if (const auto index = app::charlist::find_name_ascii_ci(feature<app::charlist::CharListFeature>().characters,
                                                                 *enter_after_batch)) {
            feature<app::charlist::CharListFeature>().selected = *index;
            play_selected();
        } else {
            spdlog::warn("the character is no longer in the list name={}", kemu::base::escape_control(*enter_after_batch));
        }
    }
}

std::optional<std::string> ClientApp::on_char_list_with(kemu::protocol::login::CharacterList list) {
    auto& login = feature<app::login::LoginFeature>();
    auto& charlist = feature<app::charlist::CharListFeature>();
    // 1. The remembered login, as the boxes allow.
    persist::SavedLogin remembered{login.form.account, login.form.password, login.form.remember.save_account,
                                   login.form.remember.save_password};
    persist::save_login(remembered);

    // 2. The store's session for this account. The account is the number the login checked, so its token
    //    file is named by digits alone however the field was typed.
    const auto number = app::login::parse_account(login.form.account);
    if (number && !login.form.password.empty()) {
        feature<app::store::StoreFeature>().window.at_login(services, std::to_string(*number), login.form.password,
                                                            pending_two_factor);
    }

    // 3. The list itself, with the last used character selected.
    if (list.motd) spdlog::info("net: motd motd={}", kemu::base::escape_control(*list.motd));
    spdlog::info("net: login ok chars={} premium_days={}", list.characters.size(), list.premium_days);
    charlist.premium_days = list.premium_days;
    charlist.characters = std::move(list.characters);
    const auto record =
        persist::load_blob_from(persist::client_blob_path_in(persist::config_dir(), "last_used_character"));
    if (record) {
        persist::client_blob_decoded("last_used_character", *record, app::charlist::last_used_names(*record).has_value());
    }
    charlist.selected = record ? app::charlist::last_used_index(charlist.characters, *record).value_or(0) : 0;
    needs_relogin = false;
    login.form.connecting = false;
    login.form.error.reset();
    set_screen(Screen::CharSelect);

    // 4. A character chosen before this list was fetched is entered after the batch.
    auto awaited = std::exchange(pending_character, std::nullopt);
    if (!awaited) return std::nullopt;
    if (const auto found = app::charlist::find_name_ascii_ci(charlist.characters, *awaited)) {
        charlist.selected = *found;
        return awaited;
    }
    spdlog::warn("the character is no longer in the list name={}", kemu::base::escape_control(*awaited));
    return std::nullopt;
}

void ClientApp::on_login_wait(const std::string& message, std::uint8_t seconds) {
    const auto now = clock.now();
    spdlog::info("net: waiting list message={} seconds={}", kemu::base::escape_control(message), seconds);
    feature<app::login::LoginFeature>().form.connecting = false;
    reconnect_attempt.reset();
    if (!feature<app::charlist::CharListFeature>().characters.empty()) set_screen(Screen::CharSelect);
    feature<app::login::LoginFeature>().state.waiting =
        app::login::WaitingList{message, now, now + std::chrono::seconds(seconds)};
}

void ClientApp::on_reconnecting(std::uint32_t attempt) {
    spdlog::warn("net: reconnecting attempt={}", attempt);
    reconnect_attempt = attempt;
    in_world = false;
    connection_failing = false;
}

void ClientApp::on_reconnect_failed(const std::string& reason) {
    spdlog::warn("net: reconnect gave up why={}", kemu::base::escape_control(reason));
    reconnect_attempt.reset();
    leave_game();
    set_screen(Screen::Login);
    feature<app::login::LoginFeature>().form.connecting = false;
    feature<app::login::LoginFeature>().form.error = reason;
}

void ClientApp::on_session_end(const std::string& reason) {
    spdlog::warn("net: session ended by the server reason={}", kemu::base::escape_control(reason));
    logout_pending = false;
    reconnect_attempt.reset();
    leave_game();
    set_screen(Screen::CharSelect);
    on_login_failed(reason);
}

}  // namespace vandel
