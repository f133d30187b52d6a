// The UI thread's single entry for the network thread's events: every event queued at a wake-up is
// applied in arrival order, then the steps declared to follow a whole batch run once. What the login side
// makes of the login server's answers is the features' (Feature::character_list, login_failed, waiting_list).

#include <spdlog/spdlog.h>

#include "base/overloaded.hpp"
#include "base/text.hpp"
#include "client/app/client_app.hpp"
#include "client/app/session/session_steps.hpp"

namespace vandel {

using kemu::base::Overloaded;

void ClientApp::drain_net_events() {
    if (!net) return;
    // The handle clears the wake flag before reading, so an event sent meanwhile wakes the loop again; it
    // also drops what a cancelled attempt still delivers until its Cancelled event.
    bool stale = net->stale_results;
    auto events = net->drain();
    batch_time = clock.now();
    app::NetBatch batch;

    for (auto& event : events) {
        std::visit(Overloaded{
                       [&](net::ev::Connected&) { spdlog::info("net: connected"); },
                       [&](net::ev::Disconnected&) {
                           spdlog::info("net: disconnected");
                           features.connection_ended();
                       },
                       [&](net::ev::Message& m) { spdlog::trace("net: message len={}", m.bytes.size()); },
                       [&](net::ev::Error& e) {
                           spdlog::warn("net: error e={}", kemu::protocol::to_string(e.error));
                           features.connection_ended();
                       },
                       [&](net::ev::CharacterList& c) { features.character_list(c.list); },
                       [&](net::ev::LoginFailed& f) { features.login_failed(f.text); },
                       [&](net::ev::EnteredWorld& e) { on_entered_world(e.player_id, e.can_report_bugs, e.is_gm); },
                       [&](net::ev::World& w) {
                           batch.world_updated = true;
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
                       [&](net::ev::WaitingList& w) { features.waiting_list(w.text, w.seconds); },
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

    // The batch time, the container windows and a character picked out of a fresh list wait for the whole
    // batch.
    net_batch_end_steps.run(batch);
}

}  // namespace vandel

namespace vandel::app::session {

void end_batch_time(ClientApp& app) { app.batch_time.reset(); }

}  // namespace vandel::app::session

namespace vandel {

void ClientApp::on_reconnecting(std::uint32_t attempt) {
    spdlog::warn("net: reconnecting attempt={}", attempt);
    const bool lost_in_world = in_world;
    reconnect_attempt = attempt;
    in_world = false;
    connection_failing = false;
    if (lost_in_world) features.connection_lost();
}

void ClientApp::on_reconnect_failed(const std::string& reason) {
    spdlog::warn("net: reconnect gave up why={}", kemu::base::escape_control(reason));
    reconnect_attempt.reset();
    leave_game();
    set_screen(Screen::Login);
    features.login_settled(reason);
}

void ClientApp::on_session_end(const std::string& reason) {
    spdlog::warn("net: session ended by the server reason={}", kemu::base::escape_control(reason));
    logout_pending = false;
    reconnect_attempt.reset();
    leave_game();
    set_screen(Screen::CharSelect);
    features.login_failed(reason);
}

}  // namespace vandel
