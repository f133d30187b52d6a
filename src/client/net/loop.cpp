/*
 * Runs the client's network side as one coroutine: it takes a command, a received frame or a due
 * timer, acts on it, and reports to the UI through the event sink. Commands lead through a login
 * to a world entry, whose first burst of messages builds the game state; from then on frames
 * update that state and snapshots of it go out as events. Work that was put off or must come first
 * sits in a queue that is emptied before the loop waits again. A lost live session can schedule a
 * reconnect, which repeats the login and the entry with the remembered account.
 */
#include "client/net/loop.hpp"

#include <algorithm>
#include <deque>
#include <limits>
#include <random>

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "client/net/packets.hpp"
#include "client/net/session.hpp"
#include "game/dispatch.hpp"
#include "game/record.hpp"
#include "protocol/connection.hpp"
#include "protocol/exchange.hpp"
#include "protocol/live.hpp"

namespace vandel::net {
namespace {

using namespace asio::experimental::awaitable_operators;
using Clock = std::chrono::steady_clock;
using kemu::protocol::Bytes;
using kemu::protocol::Connection;
using kemu::protocol::ProtocolError;
namespace live = kemu::protocol::live;
namespace login = kemu::protocol::login;
namespace game_login = kemu::protocol::game_login;

constexpr auto no_throw = asio::experimental::as_tuple(asio::use_awaitable);

// Why the last session ended or must not be resumed. A successful world entry sets it back to
// None, and `connection_lost` reconnects only while it is None: after a death, say, a dropped
// connection starts no new attempt.
enum class EndReason { None, User, Server, Death };

struct RememberedLogin {
    SocketAddress address;
    std::uint32_t account = 0;
    kemu::base::Secret password;
};

struct ReconnectTarget {
    RememberedLogin login;
    std::string character;
};

// A login-server request with the client's fixed extended data, version and system code.
login::LoginRequest login_request(std::uint32_t account, kemu::base::Secret password,
                                  const kemu::protocol::SessionKey& key, const kemu::protocol::Rsa& rsa) {
    login::LoginRequest request;
    request.password = std::move(password);
    request.extended_data = kemu::protocol::login_extended_data();
    request.key = key;
    request.account = account;
    request.rsa = rsa;
    return request;
}

// Accepts a numeric address only: `make_address` does no name lookup, so a host name such as
// "localhost" yields nothing.
std::optional<asio::ip::tcp::endpoint> endpoint_of(const SocketAddress& a) {
    std::error_code ec;
    const auto address = asio::ip::make_address(a.ip, ec);
    if (ec) return std::nullopt;
    return asio::ip::tcp::endpoint(address, a.port);
}

// The game server a character-list entry names, when its address and port form a usable one.
std::optional<SocketAddress> entry_destination(const login::Character& entry) {
    SocketAddress address{login::dotted_address(entry.ip), entry.port};
    if (!endpoint_of(address)) return std::nullopt;
    return address;
}

// A failed login that may well succeed when tried again a little later.
bool is_transient(const login::LoginError& e) {
    using Kind = login::LoginError::Kind;
    // A rejection is known as temporary only by its wording, so a server text without "Please try
    // again" ends the reconnecting. Protocol errors and time-outs count whatever their text.
    return e.kind == Kind::Protocol || e.kind == Kind::TimedOut ||
           (e.kind == Kind::Rejected && e.text.find("Please try again") != std::string::npos);
}

bool is_transient(const game_login::GameLoginError& e) {
    using Kind = game_login::GameLoginError::Kind;
    return e.kind == Kind::Protocol || e.kind == Kind::TimedOut ||
           (e.kind == Kind::Rejected && e.text.find("Please try again") != std::string::npos);
}

// Which source ended a wait.
enum class Source { Command, Frame, Ping, Housekeeping, Reconnect };

struct Woken {
    Source source = Source::Command;
    std::optional<NetCommand> command;  // Command: none when the channel has closed
    kemu::protocol::Result<Bytes> frame = Bytes{};

    static Woken of_command(std::optional<NetCommand> c) {
        Woken w;
        w.command = std::move(c);
        return w;
    }
    static Woken of_frame(kemu::protocol::Result<Bytes> f) {
        Woken w;
        w.source = Source::Frame;
        w.frame = std::move(f);
        return w;
    }
    static Woken of_tick(Source s) {
        Woken w;
        w.source = s;
        return w;
    }
};

class NetLoop {
public:
    NetLoop(EventSink sink, Receiver<NetCommand> commands, std::shared_ptr<const kemu::dat::Things> things,
            NetConfig config)
        : m_sink(std::move(sink)),
          m_commands(std::move(commands)),
          m_things(std::move(things)),
          m_config(std::move(config)),
          m_random(std::random_device{}()) {}

    asio::awaitable<void> run();

private:
    void emit(NetEvent event) { m_sink(std::move(event)); }
    // Needs n of at least 1: with 0 the upper bound n - 1 would wrap round to the largest value.
    // The range includes both ends, so pick(2) gives 0 or 1.
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random); }

    asio::awaitable<void> command_waiting();
    asio::awaitable<Woken> wait();
    template <typename T>
    asio::awaitable<std::optional<T>> cancellable(asio::awaitable<T> exchange);

    asio::awaitable<void> handle(NetCommand command);
    asio::awaitable<void> connect(const cmd::Connect& c);
    asio::awaitable<void> login_command(cmd::Login c);
    asio::awaitable<void> enter_world(cmd::EnterWorld c);
    asio::awaitable<void> enter_burst(game_login::GameSession entered, std::string character);
    asio::awaitable<void> reconnect(cmd::Reconnect c);
    void reconnect_due();
    void schedule_retry(ReconnectTarget target);
    void give_up(std::string reason);
    asio::awaitable<void> cancel();
    asio::awaitable<void> logout();
    asio::awaitable<void> game_command(const NetCommand& command);
    asio::awaitable<void> frame_received(kemu::protocol::Result<Bytes> frame);
    asio::awaitable<void> ping_tick();
    void housekeeping_tick();
    void connection_lost();
    // The map no longer matches the server's: the world is entered again to have it described anew.
    void resynchronise();
    // Drops the live session, if any; a recording notes the session's end.
    void end_session() {
        if (!m_session) return;
        m_session.reset();
        kemu::game::record::finish_recording();
    }
    // Clears the four fields together: a target left behind would let a later loss reconnect, and
    // a set `m_reentry` would make the user's next entry pass as a reconnect's.
    void forget_reconnect() {
        m_reconnect_target.reset();
        m_pending_reconnect.reset();
        m_attempts = 0;
        m_reentry = false;
    }

    EventSink m_sink;
    Receiver<NetCommand> m_commands;
    std::shared_ptr<const kemu::dat::Things> m_things;
    NetConfig m_config;
    std::mt19937 m_random;
    asio::any_io_executor m_executor;

    // Can be set without `m_session`: after a plain Connect there is a connection but no game
    // state, and its frames are passed on as raw messages.
    std::optional<Connection> m_connection;
    std::optional<LiveSession> m_session;
    std::deque<NetCommand> m_queue;
    Clock::time_point m_next_ping{};
    Clock::time_point m_next_housekeeping{};
    std::uint32_t m_ping_seq = 1;
    std::optional<std::pair<std::uint32_t, Clock::time_point>> m_outstanding_ping;
    std::uint16_t m_last_rtt = 0;
    Clock::time_point m_last_frame_at{};
    bool m_failing = false;
    std::optional<Clock::time_point> m_logout_requested_at;
    std::optional<RememberedLogin> m_remembered_login;
    // Where to come back to, set by a finished world entry. It stays set while attempts run, since
    // `reconnect` and `enter_world` take its absence as a sign that the attempt was given up.
    std::optional<ReconnectTarget> m_reconnect_target;
    std::optional<std::pair<Clock::time_point, ReconnectTarget>> m_pending_reconnect;
    std::uint32_t m_attempts = 0;
    bool m_auto_reconnect = true;
    // Set by `reconnect` for the EnterWorld it puts at the head of the queue and taken back by
    // `enter_world` at once, so it marks that one command.
    bool m_reentry = false;
    EndReason m_end_reason = EndReason::None;
};

asio::awaitable<void> NetLoop::run() {
    m_executor = co_await asio::this_coro::executor;
    const auto start = Clock::now();
    m_last_frame_at = start;
    m_next_ping = start;
    m_next_housekeeping = start;
    for (;;) {
        // The queue goes before the wait: a reconnect's EnterWorld must run before a new command
        // can change the state it was prepared for.
        if (!m_queue.empty()) {
            NetCommand command = std::move(m_queue.front());
            m_queue.pop_front();
            co_await handle(std::move(command));
            continue;
        }
        Woken woken = co_await wait();
        switch (woken.source) {
            case Source::Command:
                if (!woken.command) {  // every sender has gone
                    end_session();
                    co_return;
                }
                co_await handle(std::move(*woken.command));
                break;
            case Source::Frame: co_await frame_received(std::move(woken.frame)); break;
            case Source::Ping: co_await ping_tick(); break;
            case Source::Housekeeping: housekeeping_tick(); break;
            case Source::Reconnect: reconnect_due(); break;
        }
    }
}

// Returns when a command can be taken or the wait is cancelled, and takes nothing itself, so a
// race it loses costs no command. The notification only cancels a timer that never expires; the
// cancel is posted to the executor so that the timer is touched there and not inside the notifying
// call. The shared pointer keeps the timer alive for a posted cancel that runs after this
// coroutine has ended.
asio::awaitable<void> NetLoop::command_waiting() {
    for (;;) {
        auto timer = std::make_shared<asio::steady_timer>(m_executor, asio::steady_timer::time_point::max());
        const bool ready = m_commands.set_notify(
            [timer, executor = m_executor] { asio::post(executor, [timer] { timer->cancel(); }); });
        // A true answer from `set_notify` means something is waiting already: sleeping then would
        // miss a command that came before the notification was in place.
        if (!ready) co_await timer->async_wait(no_throw);
        m_commands.set_notify(nullptr);
        if (m_commands.ready()) co_return;
        // Another source won the wait.
        if ((co_await asio::this_coro::cancellation_state).cancelled() != asio::cancellation_type::none) co_return;
    }
}

asio::awaitable<Woken> NetLoop::wait() {
    // Sources that are ready already are taken from a random start in cyclic order, so that a busy
    // connection cannot starve commands nor the other way round. The timers serve a connection only;
    // the reconnect deadline counts only while an attempt is scheduled.
    std::vector<Source> sources{Source::Command};
    if (m_connection) sources.insert(sources.end(), {Source::Frame, Source::Ping, Source::Housekeeping});
    if (m_pending_reconnect) sources.push_back(Source::Reconnect);
    // The sources are first polled without waiting and only then raced. With a connection and no
    // scheduled attempt there are four; a start at 2 polls Ping, Housekeeping, Command, Frame in
    // that order, and the first that is ready wins.
    const std::size_t first = pick(sources.size());
    const auto now = Clock::now();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        switch (sources[(first + i) % sources.size()]) {
            case Source::Command:
                if (m_commands.ready()) {
                    auto command = m_commands.try_recv();
                    co_return Woken::of_command(std::move(command));
                }
                break;
            case Source::Frame:
                if (m_connection->frame_buffered()) co_return Woken::of_frame(m_connection->take_frame());
                break;
            case Source::Ping:
                if (now >= m_next_ping) co_return Woken::of_tick(Source::Ping);
                break;
            case Source::Housekeeping:
                if (now >= m_next_housekeeping) co_return Woken::of_tick(Source::Housekeeping);
                break;
            case Source::Reconnect:
                if (now >= m_pending_reconnect->first) co_return Woken::of_tick(Source::Reconnect);
                break;
        }
    }

    // Without a scheduled attempt this timer never expires, so the races below keep the same shape
    // and report Reconnect only for a real deadline.
    asio::steady_timer reconnect(m_executor, m_pending_reconnect ? m_pending_reconnect->first
                                                                 : asio::steady_timer::time_point::max());
    if (!m_connection) {
        auto winner = co_await (command_waiting() || reconnect.async_wait(no_throw));
        if (winner.index() == 0) co_return Woken::of_command(m_commands.try_recv());
        co_return Woken::of_tick(Source::Reconnect);
    }
    asio::steady_timer ping(m_executor, m_next_ping);
    asio::steady_timer housekeeping(m_executor, m_next_housekeeping);
    // The sources only wait: what a wait that lost the race received stays in the channel or the connection's
    // buffer, and only the winner's command or frame is taken, once the race is decided.
    auto winner = co_await (command_waiting() || m_connection->await_frame() || ping.async_wait(no_throw) ||
                            housekeeping.async_wait(no_throw) || reconnect.async_wait(no_throw));
    // The index follows the order of the operands in the race above: 0 is the command, 1 the
    // frame, 2 the ping. Moving an operand means moving its case.
    switch (winner.index()) {
        case 0: co_return Woken::of_command(m_commands.try_recv());
        case 1: co_return Woken::of_frame(m_connection->take_awaited(std::get<1>(winner)));
        case 2: co_return Woken::of_tick(Source::Ping);
        case 3: co_return Woken::of_tick(Source::Housekeeping);
        default: co_return Woken::of_tick(Source::Reconnect);
    }
}

// Runs a login exchange while still listening for commands. The result comes back once the
// exchange ends; nothing comes back if a Cancel is taken or the command channel closes first.
// Other commands are kept in `m_queue` in order of arrival and run after the caller returns: a
// SendRaw sent during a login waits for its end. The exchange carries its own failures inside T,
// so an empty optional means cancelled and not failed.
template <typename T>
asio::awaitable<std::optional<T>> NetLoop::cancellable(asio::awaitable<T> exchange) {
    // The exchange runs as a task of its own so that a command arriving meanwhile does not stop it.
    struct Race {
        explicit Race(const asio::any_io_executor& executor) : done(executor, asio::steady_timer::time_point::max()) {}
        std::optional<T> result;
        asio::steady_timer done;
        asio::cancellation_signal stop;
    };
    // Shared between this coroutine and the spawned task: after a Cancel this one returns at once,
    // while the task may still be unwinding and use the race.
    auto race = std::make_shared<Race>(m_executor);
    asio::co_spawn(
        m_executor,
        [race, exchange = std::move(exchange)]() mutable -> asio::awaitable<void> {
            auto result = co_await std::move(exchange);
            // The result is stored before the timer is cancelled, because the loop below looks for
            // it when the timer wakes it. If nobody waits yet, the cancel does nothing and the
            // loop finds the result on its next pass.
            race->result.emplace(std::move(result));
            race->done.cancel();
        },
        asio::bind_cancellation_slot(race->stop.slot(), asio::detached));

    for (;;) {
        // Both ready: either may go first, at random.
        if (race->result && !(m_commands.ready() && pick(2) == 0)) co_return std::move(race->result);
        std::optional<NetCommand> command;
        if (m_commands.ready()) {
            command = m_commands.try_recv();
        } else {
            auto winner = co_await (race->done.async_wait(no_throw) || command_waiting());
            if (winner.index() == 0) continue;
            command = m_commands.try_recv();
        }
        // A closed channel is treated like a Cancel; `run` meets it again at its next wait and
        // ends there.
        if (!command || std::holds_alternative<cmd::Cancel>(*command)) {
            race->stop.emit(asio::cancellation_type::terminal);
            co_return std::nullopt;
        }
        m_queue.push_back(std::move(*command));
    }
}

asio::awaitable<void> NetLoop::handle(NetCommand command) {
    // Relies on the order of the alternatives in NetCommand: game commands start at
    // `first_game_command`, so the branches below deal with the session commands before it.
    if (command.index() >= first_game_command) {
        co_await game_command(command);
        co_return;
    }
    if (auto* c = std::get_if<cmd::Connect>(&command)) {
        co_await connect(*c);
    } else if (auto* c = std::get_if<cmd::Login>(&command)) {
        co_await login_command(std::move(*c));
    } else if (auto* c = std::get_if<cmd::EnterWorld>(&command)) {
        co_await enter_world(std::move(*c));
    } else if (auto* c = std::get_if<cmd::Reconnect>(&command)) {
        co_await reconnect(std::move(*c));
    } else if (std::holds_alternative<cmd::Cancel>(command)) {
        co_await cancel();
    } else if (std::holds_alternative<cmd::ForgetReconnect>(command)) {
        forget_reconnect();
    } else if (auto* c = std::get_if<cmd::SetAutoReconnect>(&command)) {
        m_auto_reconnect = c->on;
    } else if (auto* c = std::get_if<cmd::SendRaw>(&command)) {
        if (m_connection) {
            if (auto sent = co_await m_connection->send(c->body); !sent) emit(ev::Error{sent.error()});
        }
    } else if (std::holds_alternative<cmd::Disconnect>(command)) {
        forget_reconnect();
        m_end_reason = EndReason::User;
        m_connection.reset();
        emit(ev::Disconnected{});
    } else if (std::holds_alternative<cmd::Logout>(command)) {
        co_await logout();
    }
}

asio::awaitable<void> NetLoop::connect(const cmd::Connect& c) {
    const auto endpoint = endpoint_of(c.address);
    if (!endpoint) {
        emit(ev::Error{ProtocolError::io("invalid address " + c.address.ip)});
        co_return;
    }
    auto connection = co_await Connection::connect(*endpoint);
    if (!connection) {
        emit(ev::Error{connection.error()});
        co_return;
    }
    m_connection.emplace(std::move(*connection));
    emit(ev::Connected{});
}

asio::awaitable<void> NetLoop::login_command(cmd::Login c) {
    forget_reconnect();
    // The password is copied here, before it is moved into the request, so that a later reconnect
    // can log in again.
    m_remembered_login = RememberedLogin{c.address, c.account, c.password};
    const auto key = m_config.new_key ? m_config.new_key() : std::nullopt;
    const auto endpoint = endpoint_of(c.address);
    if (!key) {
        emit(ev::LoginFailed{"no secure random source for the session key"});
        co_return;
    }
    if (!endpoint) {
        emit(ev::LoginFailed{login::to_string(login::LoginError::from(ProtocolError::io("invalid address")))});
        co_return;
    }
    auto request = login_request(c.account, std::move(c.password), *key, m_config.rsa);
    auto result = co_await cancellable(login::login(*endpoint, std::move(request), m_config.login_timeout));
    if (!result) emit(ev::Cancelled{});
    else if (!*result) emit(ev::LoginFailed{login::to_string(result->error())});
    else emit(ev::CharacterList{std::move(**result)});
}

// Logs in to the game server and hands the connection to `enter_burst`. The same code serves the
// user's own entry and a reconnect's; `reconnecting` decides where a failure goes: a user's entry
// reports LoginFailed, a reconnect's schedules another attempt or gives up. A waiting list is
// reported as such in both cases and schedules nothing.
asio::awaitable<void> NetLoop::enter_world(cmd::EnterWorld c) {
    const bool reentry = m_reentry;
    m_reentry = false;
    // A user's own entry starts afresh: without this, a failed burst could be retried as part of
    // an older reconnect.
    if (!reentry) forget_reconnect();
    const bool reconnecting = reentry && m_reconnect_target;
    m_logout_requested_at.reset();
    // Without the type table no game state can be built: the entry fails before anything is sent.
    const auto key = m_things ? (m_config.new_key ? m_config.new_key() : std::nullopt) : std::nullopt;
    const auto endpoint = endpoint_of(c.address);
    if (!m_things || !key || !endpoint) {
        std::string text = !m_things ? no_type_table_text
                           : !key    ? "no secure random source for the session key"
                                     : game_login::to_string(game_login::GameLoginError::from(
                                           ProtocolError::io("invalid address")));
        if (reconnecting) {
            give_up(std::move(text));
        } else {
            m_end_reason = EndReason::Server;
            emit(ev::LoginFailed{std::move(text)});
        }
        co_return;
    }
    game_login::GameLoginRequest request;
    request.name = c.character;
    request.password = std::move(c.password);
    request.extended_data = kemu::protocol::login_extended_data();
    request.extra = std::move(c.extra);
    request.key = *key;
    request.account = c.account;
    request.rsa = m_config.rsa;
    auto result =
        co_await cancellable(game_login::game_login(*endpoint, std::move(request), m_config.login_timeout));
    if (!result) {
        forget_reconnect();  // the Cancel was taken by the race; it forgets the target all the same
        emit(ev::Cancelled{});
        co_return;
    }
    if (!*result) {
        const auto& error = result->error();
        if (error.kind == game_login::GameLoginError::Kind::WaitingList) {
            m_end_reason = EndReason::Server;
            emit(ev::WaitingList{error.text, error.seconds});
        } else if (reconnecting) {
            if (is_transient(error) && m_auto_reconnect) schedule_retry(*m_reconnect_target);
            else give_up(game_login::to_string(error));
        } else {
            m_end_reason = EndReason::Server;
            emit(ev::LoginFailed{game_login::to_string(error)});
        }
        co_return;
    }
    const auto& success = (*result)->login;
    emit(ev::EnteredWorld{success.player_id, success.can_report_bugs, success.is_gm});
    co_await enter_burst(std::move(**result), std::move(c.character));
}

// Reads the first messages after the game login into a new state and makes the session live.
// State, names and connection stay local until the burst has ended well, so a failed burst leaves
// no half-built session in the members, and the local connection goes with the coroutine.
asio::awaitable<void> NetLoop::enter_burst(game_login::GameSession entered, std::string character) {
    if (!m_things) co_return;  // refused before the game login
    kemu::game::GameState state;
    state.player_id = entered.login.player_id;
    kemu::game::CreatureNames names;
    Bytes buffer = std::move(entered.leftover);
    Connection connection = std::move(entered.connection);
    std::size_t position = 0;
    std::optional<kemu::game::GameError> failure;
    constexpr std::uint32_t max_passes = 16;
    for (std::uint32_t pass = 1;; ++pass) {
        // 1. Apply whole messages from the position; a message cut short waits for more bytes.
        const BurstStep step = apply_burst(buffer, position, *m_things, names, state, failure);
        if (step != BurstStep::NeedMore) break;
        // 2. Wait a short while for the next frame of the burst.
        asio::steady_timer timer(m_executor, m_config.burst_frame_wait);
        auto winner = co_await (connection.await_frame() || timer.async_wait(no_throw));
        // Silence ends the burst as well: the world is shown with what has arrived, and a message
        // cut short is completed later from the leftover.
        if (winner.index() == 1) break;
        auto frame = connection.take_awaited(std::get<0>(winner));
        if (!frame) {
            if (frame.error() == ProtocolError::connection_closed()) break;
            failure = kemu::game::GameError::from_protocol(frame.error());
            break;
        }
        buffer.insert(buffer.end(), frame->begin(), frame->end());
        // Caps the burst at 16 further frames, so a server that keeps sending cannot hold back the
        // first world update. The sixteenth frame is added but not applied here; its bytes go on
        // as leftover.
        if (pass >= max_passes) break;
    }

    if (failure) {
        const std::string text = kemu::game::to_string(*failure);
        emit(ev::ParseError{text});
        if (m_reconnect_target && m_attempts > 0) {
            // Any burst failure of a reconnect's entry counts as transient.
            if (m_auto_reconnect) schedule_retry(*m_reconnect_target);
            else give_up(text);
        } else {
            m_reconnect_target.reset();
            emit(ev::SessionEnded{connection_lost_text});
        }
        co_return;
    }
    emit(ev::World{std::make_unique<kemu::game::GameState>(state.take_snapshot())});
    // Only now, with the world entered, is this character a place to come back to. The finished
    // entry also sets the attempt count back to 0 and clears the end reason, which
    // `connection_lost` reads.
    if (m_remembered_login) m_reconnect_target = ReconnectTarget{*m_remembered_login, std::move(character)};
    m_attempts = 0;
    m_end_reason = EndReason::None;
    m_last_frame_at = Clock::now();
    m_failing = false;
    m_connection.emplace(std::move(connection));
    // Bytes after `position` were not applied and start the session's message queue: of 420 bytes
    // with 300 applied, the last 120 are carried over. `buffer` must live until the queue has been
    // built from this view.
    const auto rest = std::span<const std::uint8_t>(buffer).subspan(std::min(position, buffer.size()));
    end_session();
    m_session.emplace(LiveSession{std::move(state), kemu::game::MessageQueue::with_leftover(rest), std::move(names)});
}

// The first half of an attempt: logs in again and looks the character up anew, so that a changed
// world address is followed, then queues the second half as an EnterWorld.
asio::awaitable<void> NetLoop::reconnect(cmd::Reconnect c) {
    if (!m_reconnect_target) co_return;  // forgotten since it was scheduled
    const auto key = m_config.new_key ? m_config.new_key() : std::nullopt;
    if (!key) {
        give_up("no secure random source for the session key");
        co_return;
    }
    // A copy made before the password is moved into the request below: a retry and the EnterWorld
    // at the end both need it.
    ReconnectTarget target{RememberedLogin{c.address, c.account, c.password}, c.character};
    auto retry_or_give_up = [&](bool transient, std::string reason) {
        if (transient && m_auto_reconnect && m_reconnect_target) schedule_retry(std::move(target));
        else give_up(std::move(reason));
    };
    const auto endpoint = endpoint_of(c.address);
    if (!endpoint) {
        const auto error = login::LoginError::from(ProtocolError::io("invalid address " + c.address.ip));
        retry_or_give_up(is_transient(error), login::to_string(error));
        co_return;
    }
    auto request = login_request(c.account, std::move(c.password), *key, m_config.rsa);
    // Not raced: commands wait in the channel until the exchange ends.
    auto result = co_await login::login(*endpoint, std::move(request), m_config.login_timeout);
    if (!result) {
        retry_or_give_up(is_transient(result.error()), login::to_string(result.error()));
        co_return;
    }
    const auto& characters = result->characters;
    const auto entry = std::find_if(characters.begin(), characters.end(),
                                     [&](const login::Character& e) { return e.name == c.character; });
    if (entry == characters.end()) {
        // A character missing from the list is tried again after the delay, whereas an unusable
        // address below ends the attempts at once.
        retry_or_give_up(true, fmt::format("{} is no longer on any world this login server advertises", c.character));
        co_return;
    }
    const auto destination = entry_destination(*entry);
    if (!destination) {
        give_up(fmt::format("{}'s world advertised an address this client cannot reach", c.character));
        co_return;
    }
    m_reentry = true;
    // This runs before the channel is looked at. A Cancel sent during the login above is then
    // found by `cancellable` inside `enter_world`, which stops the entry.
    m_queue.push_front(cmd::EnterWorld{c.account, *destination, entry->extra, c.character, target.login.password});
}

void NetLoop::reconnect_due() {
    if (!m_pending_reconnect) return;
    ReconnectTarget target = std::move(m_pending_reconnect->second);
    // The deadline is cleared once its target has been moved out; left in place, it would be due
    // again at a later wait and start the same attempt twice.
    m_pending_reconnect.reset();
    // Ahead of any postponed command.
    m_queue.push_front(cmd::Reconnect{target.login.account, std::move(target.login.address),
                                      std::move(target.login.password), std::move(target.character)});
}

// Each attempt gets the same `reconnect_delay`, 2500 ms by default, and their number has no limit:
// the third call in a row reports attempt 3 and sets a deadline 2.5 s ahead. The count stops at
// its maximum instead of wrapping to 0, which would make `enter_burst` take a reconnect for a
// first entry.
void NetLoop::schedule_retry(ReconnectTarget target) {
    if (m_attempts < std::numeric_limits<std::uint32_t>::max()) ++m_attempts;
    spdlog::info("net: reconnecting attempt={}", m_attempts);
    emit(ev::Reconnecting{m_attempts});
    m_pending_reconnect.emplace(Clock::now() + m_config.reconnect_delay, std::move(target));
}

void NetLoop::give_up(std::string reason) {
    m_reconnect_target.reset();
    m_pending_reconnect.reset();
    emit(ev::ReconnectFailed{std::move(reason)});
}

// Serves a Cancel that finds no exchange running. A live session is logged out first, while the
// connection is still there to carry the message; the result of the send is ignored because the
// connection is dropped either way. Cancelled is reported even when there was nothing to stop, so
// the UI gets its answer.
asio::awaitable<void> NetLoop::cancel() {
    forget_reconnect();
    if (m_session) {
        if (m_connection) (void)co_await m_connection->send(live::logout());
        m_end_reason = EndReason::User;
        m_connection.reset();
        end_session();
    }
    emit(ev::Cancelled{});
}

asio::awaitable<void> NetLoop::logout() {
    if (!m_connection) {
        forget_reconnect();
        end_session();
        emit(ev::Disconnected{});
        co_return;
    }
    (void)co_await m_connection->send(live::logout());
    // The session stays live after the request, and whether the server agreed shows later: with
    // the default grace of 2000 ms, a connection lost after 1500 ms is a finished logout, while a
    // frame that arrives after 2100 ms means it was refused.
    m_logout_requested_at = Clock::now();
}

asio::awaitable<void> NetLoop::game_command(const NetCommand& command) {
    if (!m_connection) {
        // Nothing can be sent; the UI is told so it never shows the action as done.
        spdlog::debug("net: not connected, command not sent command={}", command_name(command));
        emit(ev::Error{ProtocolError::connection_closed()});
        co_return;
    }
    auto packet = build_packet(command);
    if (!packet) {
        emit(ev::Error{packet.error()});
        co_return;
    }
    if (!*packet) {
        spdlog::warn("net: command refused, a value is out of range command={}", command_name(command));
        co_return;
    }
    if (auto sent = co_await m_connection->send(**packet); !sent) {
        emit(ev::Error{sent.error()});
        co_return;
    }
    // What the server will not confirm is changed locally, and only once the request is on its way. The change
    // goes out as an update of its own: an update taken before it may still be on its way to the UI, and would
    // otherwise bring back what was closed until the server next sends something.
    if (!m_session) co_return;
    auto& state = m_session->state;
    if (const auto* remove = std::get_if<cmd::RemoveVip>(&command)) {
        apply_unanswered_command(state, remove->id);
    } else if (std::holds_alternative<cmd::CloseShop>(command)) {
        state.trade.edit().shop.reset();
        state.trade.edit().shop_goods.reset();
    } else if (std::holds_alternative<cmd::MarketLeave>(command)) {
        state.trade.edit().market.reset();
    } else {
        co_return;
    }
    emit(ev::World{std::make_unique<kemu::game::GameState>(state.take_snapshot())});
}

// Handles one frame, or the error that came in its place. Replies to the server go out first, then
// the snapshot, and the end of the session last, so the UI gets the final state before it hears
// that the session is over.
asio::awaitable<void> NetLoop::frame_received(kemu::protocol::Result<Bytes> frame) {
    if (!frame) {
        emit(ev::Error{frame.error()});
        connection_lost();
        co_return;
    }
    m_last_frame_at = Clock::now();
    if (!m_things || !m_session) {
        emit(ev::Message{std::move(*frame)});
        co_return;
    }
    FrameOutcome outcome = on_frame(m_session, *frame, *m_things);
    if (outcome.end_text) kemu::game::record::finish_recording();  // the frame ended the session
    for (std::uint32_t i = 0; i < outcome.pings && m_connection; ++i) (void)co_await m_connection->send(live::pong());
    for (const std::uint32_t echo : outcome.echoes) {
        if (!m_outstanding_ping || m_outstanding_ping->first != echo) continue;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_outstanding_ping->second);
        // Clamped before the cast: 70000 ms is reported as 65535, where a bare cast to 16 bits
        // would give 4464.
        m_last_rtt = static_cast<std::uint16_t>(std::min<long long>(ms.count(), 65535));
        m_outstanding_ping.reset();
        emit(ev::Ping{m_last_rtt});
    }
    if (!outcome.end_text) {
        if (outcome.snapshot && outcome.snapshot->death) m_end_reason = EndReason::Death;
        if (m_logout_requested_at && Clock::now() - *m_logout_requested_at > m_config.logout_grace) {
            m_logout_requested_at.reset();
            emit(ev::LogoutRefused{});
        }
    } else {
        m_end_reason = EndReason::Server;
    }
    if (outcome.snapshot) emit(ev::World{std::make_unique<kemu::game::GameState>(std::move(*outcome.snapshot))});
    if (outcome.end_text) {
        m_reconnect_target.reset();
        m_logout_requested_at.reset();
        m_connection.reset();
        emit(ev::SessionEnded{std::move(*outcome.end_text)});
    } else if (outcome.lost_step) {
        resynchronise();
    }
}

void NetLoop::resynchronise() {
    // A move of the server's that names no creature where the map has it means a step of ours went missing:
    // every later move of that creature misses too, and nothing but a whole new description of the world
    // brings the map back. The game protocol has no request for one; entering the world again is answered
    // with it. So the session is left as a lost connection is, and the attempt to come back goes at once.
    spdlog::warn("net: the map lost step with the server; entering the world again for a fresh map");
    // Without a way back (no login to repeat) the session ends as a lost one: a wrong map is never kept.
    const bool told = m_reconnect_target && m_end_reason == EndReason::None;
    connection_lost();
    // The deadline is moved to now, so the next wait finds the attempt due without the usual
    // delay.
    if (m_pending_reconnect) m_pending_reconnect->first = Clock::now();
    else if (!told) emit(ev::SessionEnded{connection_lost_text});
}

asio::awaitable<void> NetLoop::ping_tick() {
    m_next_ping = Clock::now() + m_config.ping_interval;  // a late tick is delayed, never repeated
    if (!m_session || !m_connection) co_return;
    const std::uint32_t number = m_ping_seq++;
    if (auto sent = co_await m_connection->send(live::new_ping(number, m_last_rtt, 0)); sent)
        m_outstanding_ping = std::pair{number, Clock::now()};
}

void NetLoop::housekeeping_tick() {
    const auto now = Clock::now();
    m_next_housekeeping = now + m_config.housekeeping;
    if (!m_session) return;
    const auto silence = std::max(Clock::duration::zero(), now - m_last_frame_at);
    const bool quiet = silence < m_config.failing_after;
    // True only when the state changes, so the UI hears of each change once. With the default 5000
    // ms, a silence of 6000 ms makes `quiet` false while `m_failing` is false: failing is
    // reported. At 7000 ms the two differ and nothing is sent; after a new frame `quiet` is true
    // again and the recovery is reported.
    if (quiet == m_failing) {
        m_failing = !quiet;
        emit(ev::ConnectionFailing{m_failing});
    }
    if (silence >= m_config.drop_after) {
        spdlog::warn("net: live session silent past the server's read timeout, dropping it silent_ms={}",
                     std::chrono::duration_cast<std::chrono::milliseconds>(silence).count());
        connection_lost();
    }
}

// Drops the connection and decides what follows. A reconnect needs a session that was live, a
// target and no end reason; with automatic reconnecting off, the same loss is reported as the end
// of the session. The logout request is judged first, because an accepted logout sets the end
// reason and removes the target that the later test looks at.
void NetLoop::connection_lost() {
    const bool was_live = m_session.has_value();
    m_connection.reset();
    if (m_logout_requested_at) {
        const auto requested = *m_logout_requested_at;
        m_logout_requested_at.reset();
        if (Clock::now() - requested <= m_config.logout_grace) {
            // The server accepted the logout: this session is over for good.
            m_end_reason = EndReason::User;
            m_reconnect_target.reset();
        }
    }
    if (was_live && m_reconnect_target && m_end_reason == EndReason::None) {
        if (m_auto_reconnect) {
            // A copy is passed: `m_reconnect_target` must stay set, because `reconnect` returns at
            // once without it.
            schedule_retry(*m_reconnect_target);
        } else {
            m_reconnect_target.reset();
            emit(ev::SessionEnded{connection_lost_text});
        }
    }
    end_session();
}

}  // namespace

asio::awaitable<void> net_loop(EventSink sink, Receiver<NetCommand> commands,
                               std::shared_ptr<const kemu::dat::Things> things, NetConfig config) {
    // The loop object lives in this coroutine's frame, so it outlasts the awaited `run`, which
    // uses its members until it returns.
    NetLoop loop(std::move(sink), std::move(commands), std::move(things), std::move(config));
    co_await loop.run();
}

}  // namespace vandel::net
