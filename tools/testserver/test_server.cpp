/*
 * Plays a scripted login and game server on the loopback address, with one background thread
 * running the coroutines of all connections. The accept loop starts one coroutine per client,
 * which reads the checksummed first frame, deciphers its RSA block and then answers as a login or
 * a game connection. An answer is a list of steps that one runner carries out in order, framing
 * messages with the key the client sent. A live game session runs a reader, a script and a world
 * ticker side by side, and they take turns writing through a shared lock. What was received and
 * sent is collected under a mutex, because the accessors are called from other threads.
 */
#include "testserver/test_server.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include "protocol/crypto.hpp"
#include "protocol/framing.hpp"
#include "protocol/login.hpp"
#include "protocol/message.hpp"
#include "testserver/server_key.hpp"

namespace kemu::testserver {
namespace {

using asio::ip::tcp;
using namespace asio::experimental::awaitable_operators;
// Makes an asio operation hand back its error code as a value, so a client that goes away ends a
// coroutine by a plain return and not by an exception.
constexpr auto no_throw = asio::experimental::as_tuple(asio::use_awaitable);

// Reads a two-byte little-endian length and then that many bytes; the header 2C 01 announces a
// body of 300. A length of zero gives an empty body, while a connection that ends early gives
// none.
asio::awaitable<std::optional<Bytes>> read_body(tcp::socket& socket) {
    std::array<std::uint8_t, 2> header{};
    auto [ec, n] = co_await asio::async_read(socket, asio::buffer(header), no_throw);
    if (ec) co_return std::nullopt;
    Bytes body(std::size_t{header[0]} | std::size_t{header[1]} << 8);
    auto [ec2, n2] = co_await asio::async_read(socket, asio::buffer(body), no_throw);
    if (ec2) co_return std::nullopt;
    co_return body;
}

// The first frame of a connection is in the clear but checksummed.
std::optional<Bytes> strip_clear_checksum(const Bytes& body) {
    // The first four bytes hold the checksum, little-endian, and it covers only what follows them.
    if (body.size() < 4) return std::nullopt;
    const std::uint32_t got = std::uint32_t{body[0]} | std::uint32_t{body[1]} << 8 | std::uint32_t{body[2]} << 16 |
                              std::uint32_t{body[3]} << 24;
    const std::span<const std::uint8_t> content = std::span<const std::uint8_t>(body).subspan(4);
    if (protocol::adler32(content) != got) return std::nullopt;
    return Bytes(content.begin(), content.end());
}

// Reads the header and the deciphered RSA block of a login packet.
std::optional<LoginAttempt> read_login_packet(const Bytes& message, const ServerKey& key) {
    // Fields are taken strictly in wire order, and the first one that is missing or wrong rejects
    // the whole packet. Opcode 0x0A marks a game login, which differs from 0x01 in several places
    // below.
    protocol::InputMessage in(message);
    LoginAttempt a;
    const auto opcode = in.get_u8();
    if (!opcode || (*opcode != 0x01 && *opcode != 0x0A)) return std::nullopt;
    a.game = *opcode == 0x0A;
    auto os = in.get_u16();
    auto version = in.get_u16();
    if (!os || !version) return std::nullopt;
    a.client_os = *os;
    a.protocol_version = *version;
    // Only the 0x01 form has these 12 bytes; they are stepped over so that the cipher block starts
    // at the right place.
    if (!a.game && !in.get_bytes(12)) return std::nullopt;
    auto cipher = in.get_bytes(256);
    // The RSA block must be the last thing in the message, so trailing bytes reject the packet.
    if (!cipher || !in.at_end()) return std::nullopt;
    auto plain = key.decrypt(*cipher);
    if (!plain) return std::nullopt;
    a.block = *plain;

    protocol::InputMessage block(Bytes(plain->begin(), plain->end()));
    // A missing byte compares unequal to 0 as well, so this one test covers both an exhausted
    // block and a wrong first byte.
    if (block.get_u8() != 0) return std::nullopt;
    auto k = block.get_bytes(16);
    if (!k) return std::nullopt;
    // These 16 bytes become the key of every later frame on the connection, in both directions.
    std::copy(k->begin(), k->end(), a.key.begin());
    if (a.game && block.get_u8() != 0) return std::nullopt;
    auto account = block.get_u32();
    if (!account) return std::nullopt;
    a.account = *account;
    if (a.game) {
        auto name = block.get_string();
        if (!name) return std::nullopt;
        a.name = *name;
    }
    // The password is kept as sent, since it may hold a second part behind a 0x1F byte that
    // check_credentials splits off.
    auto password = block.get_string_bytes();
    auto extended = block.get_string();
    if (!password || !extended) return std::nullopt;
    a.password.assign(password->begin(), password->end());
    a.extended_data = *extended;
    if (a.game) {
        // An empty extra cannot be told apart from the zero fill; it counts as absent.
        if (auto extra = block.get_string(); extra && !extra->empty()) a.extra = *extra;
    }
    return a;
}

// Gives at least one part, even for empty text, so callers may read parts[0] unchecked. A text
// "ab", 0x1F, "12" gives "ab" and "12"; a separator at the end gives an empty last part.
std::vector<std::string> split_unit_separator(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '\x1F') parts.emplace_back();
        else parts.back().push_back(c);
    }
    return parts;
}

// Keeps the writes of two coroutines on one socket from interleaving.
struct WriteLock {
    explicit WriteLock(const asio::any_io_executor& executor) : freed(executor) {}
    bool busy = false;
    // Serves as a signal and not as a clock: acquire waits on it without a deadline, and release
    // cancels it to wake the waiter.
    asio::steady_timer freed;
};

// False when the waiting coroutine was cancelled meanwhile.
asio::awaitable<bool> acquire(WriteLock& lock) {
    // The flag is looked at again after each wake, because another coroutine may have taken the
    // lock first.
    while (lock.busy) {
        lock.freed.expires_at(asio::steady_timer::time_point::max());
        co_await lock.freed.async_wait(no_throw);
        // The wait ends with the same error whether release cancelled the timer or the coroutine
        // itself was cancelled; only the cancellation state tells the two apart.
        const auto state = co_await asio::this_coro::cancellation_state;
        if (state.cancelled() != asio::cancellation_type::none) co_return false;
    }
    // There is no suspension between seeing the flag clear and setting it, so on the one server
    // thread no other coroutine can slip in.
    lock.busy = true;
    co_return true;
}

// What the client has sent on one live session so far; `arrived` is cancelled on every message, waking a
// script step that waits for them (both run on the server's one thread).
struct ClientMessages {
    explicit ClientMessages(asio::any_io_executor executor) : arrived(executor) {}
    // An opcode not heard yet counts as zero, and asking for it adds no entry.
    std::size_t count(std::uint8_t opcode) const {
        const auto it = by_opcode.find(opcode);
        return it == by_opcode.end() ? 0 : it->second;
    }
    std::map<std::uint8_t, std::size_t> by_opcode;
    asio::steady_timer arrived;
};

// Clears the flag before waking, so that a woken waiter finds the lock free. Every successful
// acquire needs one release, or later writers wait until they are cancelled.
void release(WriteLock& lock) {
    lock.busy = false;
    lock.freed.cancel();
}

}  // namespace

// Everything the server thread works on. Script, key and port are set before that thread starts
// and only read afterwards, so they need no lock; the records below the mutex do.
struct TestServer::Impl {
    Script script;
    ServerKey key = ServerKey::load();  // or the script's own key
    // Declared before the acceptor, which is built from it and has to be destroyed first.
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::thread thread;
    std::uint16_t port = 0;

    mutable std::mutex mutex;
    std::vector<LoginAttempt> attempts;
    std::vector<Bytes> live;
    // Holds only messages written during live sessions; login answers and the messages that enter
    // the game are left out.
    std::vector<Bytes> sent;
    std::size_t connections = 0;
    // Picks the script of the next live session, as logins picks the next scripted login answer;
    // both count across all connections.
    std::size_t game_sessions = 0;
    std::size_t logins = 0;

    // The pointer leads into the script's own list, which stays unchanged while the server runs;
    // null means that no account has this number.
    const Account* find_account(std::uint32_t number) const {
        for (const auto& a : script.accounts)
            if (a.number == number) return &a;
        return nullptr;
    }

    // The expected client_os depends on the kind of login, 11 for game and 2 for login; version
    // and extended data must match in both.
    bool client_supported(const LoginAttempt& a) const {
        return a.client_os == (a.game ? 11 : 2) && a.protocol_version == 792 &&
               a.extended_data == protocol::login_extended_data();
    }

    // The refusal text for these credentials, or nothing when they are good.
    std::optional<std::string> check_credentials(const LoginAttempt& a) const {
        // The order of the checks decides which text the client sees. With a required protocol of
        // 800, a client of 792 is told it is too old before anything else about it is looked at.
        if (script.required_protocol && a.protocol_version < *script.required_protocol) {
            return too_old_text(*script.required_protocol);
        }
        if (!client_supported(a)) return unsupported_client_text;
        const Account* account = find_account(a.account);
        const auto parts = split_unit_separator(a.password);
        // An unknown account and a wrong password get the same text. The second factor is asked
        // for only once the password is right, and a part sent for an account without one is
        // ignored.
        if (!account || parts[0] != account->password) return wrong_credentials_text;
        if (account->two_factor && (parts.size() < 2 || parts[1] != *account->two_factor)) return two_factor_text;
        return std::nullopt;
    }

    // A scripted answer wins over everything and skips the credential check. Otherwise the client
    // gets a refusal, or the motds followed by the character list.
    Answer login_answer(const LoginAttempt& a) const {
        if (script.login_answer) return *script.login_answer;
        if (auto refusal = check_credentials(a)) return {SendMessage{refusal_message(0x0A, *refusal)}};
        // Every message of the answer travels in one frame.
        Bytes message;
        for (const auto& motd : script.motds) {
            const Bytes m = motd_message(motd);
            message.insert(message.end(), m.begin(), m.end());
        }
        // The credentials were accepted above, so the account is known to exist and the pointer is
        // not null.
        const Account& account = *find_account(a.account);
        // A single character with an extra switches the extras on for the whole list.
        const bool extras = std::any_of(account.characters.begin(), account.characters.end(),
                                        [](const CharacterEntry& c) { return c.extra.has_value(); });
        // The list is given this server's own port, since the same listener serves both login and
        // game connections.
        const Bytes list = character_list_message(account.characters, account.premium_days, port, extras);
        message.insert(message.end(), list.begin(), list.end());
        return {SendMessage{std::move(message)}};
    }

    // The game server's answer; `live` tells whether a session follows it.
    Answer game_answer(const LoginAttempt& a, bool& live_after) const {
        live_after = false;
        // A scripted answer is followed by a live session whatever it contains, and neither
        // credentials nor character are checked.
        if (script.game_answer) {
            live_after = true;
            return *script.game_answer;
        }
        std::optional<std::string> refusal = check_credentials(a);
        bool gamemaster = false;
        if (!refusal) {
            const Account& account = *find_account(a.account);
            const auto character = std::find_if(account.characters.begin(), account.characters.end(),
                                                [&](const CharacterEntry& c) { return c.name == a.name; });
            // Good credentials are not enough: the name must match a character of this very
            // account exactly.
            if (character == account.characters.end()) {
                refusal = "Character could not be found.";
            } else {
                gamemaster = character->gamemaster;
            }
        }
        if (refusal) return {SendMessage{refusal_message(0x14, *refusal)}};
        live_after = true;
        Answer answer{SendMessage{game_login_success(script.player_id, true, gamemaster)}};
        for (const auto& m : script.live.enter_messages) answer.push_back(SendMessage{m});
        return answer;
    }

    // Runs the steps; false when the connection was closed on purpose (Close or the cut).
    asio::awaitable<bool> run_answer(tcp::socket& socket, const Answer& answer, const protocol::FrameSettings& frames,
                                     WriteLock* lock = nullptr, ClientMessages* heard = nullptr) {
        // Counts the bytes of this run only, so a cut position is measured anew for each answer.
        std::size_t written = 0;
        for (const Step& step : answer) {
            Bytes chunk;
            if (auto* send = std::get_if<SendMessage>(&step)) {
                auto body = protocol::frame_body(send->message, frames);
                if (!body) throw std::length_error("script message too large");
                // The length goes in front in the little-endian form read_body expects: a body of
                // 300 bytes starts with 2C 01.
                chunk = {static_cast<std::uint8_t>(body->size()), static_cast<std::uint8_t>(body->size() >> 8)};
                chunk.insert(chunk.end(), body->begin(), body->end());
            } else if (auto* raw = std::get_if<SendRaw>(&step)) {
                // Raw bytes go out as they are, with no length and no encryption, but they still
                // count towards the cut.
                chunk = raw->bytes;
            } else if (auto* pause = std::get_if<Pause>(&step)) {
                asio::steady_timer timer(socket.get_executor(), pause->duration);
                co_await timer.async_wait(no_throw);
                continue;
            } else if (std::holds_alternative<Close>(step)) {
                co_return false;
            } else if (auto* await_client = std::get_if<AwaitClient>(&step)) {
                // Only a live session counts client messages; elsewhere the step could never be
                // fulfilled, so it is treated as a mistake in the script.
                if (!heard) throw std::logic_error("AwaitClient outside a live session");
                // Counts run from the start of the session, so messages that came before this step
                // are included: with a count of 2 and one already heard, it waits for one more.
                while (heard->count(await_client->opcode) < await_client->count) {
                    heard->arrived.expires_at(asio::steady_timer::time_point::max());
                    co_await heard->arrived.async_wait(no_throw);
                    const auto state = co_await asio::this_coro::cancellation_state;
                    if (state.cancelled() != asio::cancellation_type::none) co_return false;
                }
                continue;
            } else if (std::holds_alternative<Hold>(step)) {
                // Reads and throws away what the client sends until the connection ends, so steps
                // after a Hold are never reached.
                std::array<std::uint8_t, 256> sink{};
                for (;;) {
                    auto [ec, n] = co_await socket.async_read_some(asio::buffer(sink), no_throw);
                    if (ec) co_return false;
                }
            }
            std::size_t take = chunk.size();
            bool cut = false;
            // Cuts as soon as the rest of the allowance fits in this chunk. With a cut at 10 and
            // chunks of 6 and 8 bytes, the first goes out whole and the second stops after 4.
            // Without a cut, written stays below the limit, so the subtraction cannot wrap.
            if (script.cut_answer_at && *script.cut_answer_at - written <= chunk.size()) {
                take = *script.cut_answer_at - written;
                cut = true;
            }
            // Taken per chunk and not for the whole answer, so pauses and waits do not block the
            // other writers, whose frames may come in between steps.
            if (lock) {
                const bool acquired = co_await acquire(*lock);
                if (!acquired) co_return false;
            }
            auto [ec, n] = co_await asio::async_write(socket, asio::buffer(chunk.data(), take), no_throw);
            if (lock) release(*lock);
            // Having a write lock marks a live session. Empty messages are not recorded, because
            // live_frames_sent reads the first byte of every entry.
            if (const auto* send = std::get_if<SendMessage>(&step); send && lock && !ec && !send->message.empty()) {
                std::lock_guard guard(mutex);
                sent.push_back(send->message);
            }
            if (ec || cut) co_return false;
            written += take;
        }
        co_return true;
    }

    // The scripted part of a live session; once it has run the session stays open but silent.
    asio::awaitable<void> live_script(tcp::socket& socket, const Answer& steps, const protocol::FrameSettings& frames,
                                      WriteLock& lock, ClientMessages& heard) {
        if (!co_await run_answer(socket, steps, frames, &lock, &heard)) co_return;
        // Returning here would end the whole session, because serve stops all three coroutines
        // once one finishes; so this one waits until it is cancelled.
        asio::steady_timer forever(socket.get_executor(), asio::steady_timer::time_point::max());
        co_await forever.async_wait(no_throw);
    }

    // The world's answer to one client message travels in one frame.
    asio::awaitable<bool> send_world_answer(tcp::socket& socket, const std::vector<Bytes>& messages,
                                            const protocol::FrameSettings& frames, WriteLock& lock) {
        // An empty list writes nothing and returns true, so a world with nothing to say keeps its
        // session open.
        Answer answer;
        for (const Bytes& m : messages) answer.push_back(SendMessage{m});
        co_return co_await run_answer(socket, answer, frames, &lock);
    }

    // Lets the world speak unprompted at a fixed pause. The next wait starts only after the
    // previous answer is written, so ticks never pile up behind a slow write.
    asio::awaitable<void> world_ticks(tcp::socket& socket, LiveWorld* world, const protocol::FrameSettings& frames,
                                      WriteLock& lock) {
        asio::steady_timer timer(socket.get_executor());
        for (;;) {
            // Without a world there is nothing to send, but returning would end the session, so
            // the coroutine just sleeps for very long stretches.
            timer.expires_after(world ? script.live.world_tick : std::chrono::hours(24 * 365));
            auto [ec] = co_await timer.async_wait(no_throw);
            if (ec) co_return;
            if (world && !co_await send_world_answer(socket, world->tick(), frames, lock)) co_return;
        }
    }

    // Handles client messages one at a time and in order; returning, for whatever reason, ends the
    // session. Each message is recorded and counted first, then offered to the world, and only
    // then checked for a ping or a logout.
    asio::awaitable<void> live_session(tcp::socket& socket, const protocol::FrameSettings& frames, WriteLock& lock,
                                       ClientMessages& heard, LiveWorld* world) {
        for (;;) {
            auto body = co_await read_body(socket);
            if (!body) co_return;
            auto message = protocol::unframe_body(std::move(*body), frames);
            if (!message) co_return;
            {
                // This guard hides the write lock of the same name only inside these braces, and
                // the mutex is free again before the next co_await.
                std::lock_guard lock(mutex);
                live.push_back(*message);
            }
            // Counted before the wake-up below, so that a script step waiting in AwaitClient sees
            // the new number. An empty message has no opcode; it wakes the script but counts for
            // nothing.
            if (!message->empty()) ++heard.by_opcode[(*message)[0]];
            heard.arrived.cancel();
            if (world) {
                // The world sees pings and logouts too, and its answer goes out ahead of the ones
                // below.
                const auto answer = world->answer(*message);
                if (!answer.empty() && !co_await send_world_answer(socket, answer, frames, lock)) co_return;
            }
            // Sends back the opcode and the four bytes after it; anything longer is cut to those 5
            // bytes, and a shorter ping gets no echo.
            if (script.live.echo_pings && message->size() >= 5 && (*message)[0] == 0x40) {
                const Answer echo{SendMessage{Bytes(message->begin(), message->begin() + 5)}};
                if (!co_await run_answer(socket, echo, frames, &lock)) co_return;
                continue;
            }
            if (message->empty() || (*message)[0] != 0x14) continue;
            if (script.live.accept_logout) co_return;
            // During this delay no further client message is read, while the script and the ticks
            // go on.
            asio::steady_timer timer(socket.get_executor(), script.live.refusal_delay);
            co_await timer.async_wait(no_throw);
            Bytes refusal = script.live.refusal_message.empty()
                                ? text_message(0x14, "You may not logout during or immediately after a fight!")
                                : script.live.refusal_message;
            const Answer answer{SendMessage{std::move(refusal)}};
            if (!co_await run_answer(socket, answer, frames, &lock)) co_return;
        }
    }

    // Carries one connection from its first frame to its end and owns the socket, so every return
    // closes it. A first frame that cannot be read ends the connection without a reply and leaves
    // no attempt behind.
    asio::awaitable<void> serve(tcp::socket socket) {
        const Answer hold{Hold{}};
        auto body = co_await read_body(socket);
        if (!body) co_return;
        auto message = strip_clear_checksum(*body);
        if (!message) co_return;
        auto attempt = read_login_packet(*message, key);
        if (!attempt) co_return;
        {
            // Recorded before anything is answered, so a client that has its reply can already be
            // found in attempts().
            std::lock_guard lock(mutex);
            attempts.push_back(*attempt);
        }
        protocol::FrameSettings frames;
        frames.key = attempt->key;
        if (!attempt->game) {
            Answer answer;
            {
                std::lock_guard lock(mutex);
                // The first login takes the first scripted answer, and so on. With two answers,
                // the third login falls through to login_answer, as does one whose scripted answer
                // is empty.
                if (logins < script.login_answers.size()) answer = script.login_answers[logins];
                ++logins;
            }
            if (answer.empty()) answer = login_answer(*attempt);
            // The login server has said all it will; let the client close first.
            if (co_await run_answer(socket, answer, frames)) co_await run_answer(socket, hold, frames);
            co_return;
        }
        bool live_after = false;
        Answer answer = game_answer(*attempt, live_after);
        std::unique_ptr<LiveWorld> world;
        if (live_after && script.live.world) {
            // Owned here, so the world outlives the session that uses it. Its entering messages
            // join the game answer and go out before the reader starts.
            world = script.live.world(script.player_id, attempt->name);
            for (Bytes& m : world->enter()) answer.push_back(SendMessage{std::move(m)});
        }
        if (!co_await run_answer(socket, answer, frames)) co_return;
        if (!live_after) {
            co_await run_answer(socket, hold, frames);
            co_return;
        }
        Answer steps;
        {
            std::lock_guard lock(mutex);
            const auto& sessions = script.live.sessions;
            // The last script repeats once the list is used up: with two scripts, the third
            // session and all later ones run the second. With no scripts the steps stay empty.
            if (!sessions.empty()) steps = sessions[std::min(game_sessions, sessions.size() - 1)];
            ++game_sessions;
        }
        // Either side ending ends the session: the script's Close, or the client's going or logout.
        WriteLock lock(socket.get_executor());
        ClientMessages heard(socket.get_executor());
        // The first of the three to finish cancels the others, and the await returns only when all
        // have ended; that is why they may hold references to the locals above.
        co_await (live_session(socket, frames, lock, heard, world.get()) ||
                  live_script(socket, steps, frames, lock, heard) || world_ticks(socket, world.get(), frames, lock));
    }

    // Each client gets a coroutine of its own, so a held connection does not keep others from
    // being accepted. Connections are counted here, before any byte is read.
    asio::awaitable<void> accept_loop() {
        for (;;) {
            auto [ec, socket] = co_await acceptor.async_accept(no_throw);
            if (ec) co_return;
            {
                std::lock_guard lock(mutex);
                ++connections;
            }
            asio::co_spawn(io, serve(std::move(socket)), asio::detached);
        }
    }
};

// The server is listening when this returns, so a client may connect at once. A bad script key or
// a port that cannot be bound throws before the thread is started.
TestServer::TestServer(Script script, std::uint16_t port) : m_impl(std::make_unique<Impl>()) {
    m_impl->script = std::move(script);
    if (m_impl->script.key_pem) {
        auto key = ServerKey::from_pem(*m_impl->script.key_pem);
        if (!key) throw std::invalid_argument("script key is not an RSA private key in PEM");
        m_impl->key = std::move(*key);
    }
    const tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), port);
    m_impl->acceptor.open(endpoint.protocol());
    m_impl->acceptor.set_option(tcp::acceptor::reuse_address(true));
    m_impl->acceptor.bind(endpoint);
    m_impl->acceptor.listen();
    // Read back from the socket, because a requested port of 0 lets the system choose one.
    m_impl->port = m_impl->acceptor.local_endpoint().port();
    // Queued before the thread starts, since run() would return immediately if it found no work.
    asio::co_spawn(m_impl->io, m_impl->accept_loop(), asio::detached);
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->io.run(); });
}

// Stopping drops open sessions where they stand. The join must come before the Impl is freed, as
// the thread works on it through a plain pointer.
TestServer::~TestServer() {
    m_impl->io.stop();
    m_impl->thread.join();
}

std::uint16_t TestServer::port() const { return m_impl->port; }

// Returns a copy made under the lock, so the caller can look through it while the server goes on
// adding.
std::vector<LoginAttempt> TestServer::attempts() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->attempts;
}

std::vector<Bytes> TestServer::live_messages() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->live;
}

// Gives the opcode and size of each recorded message, in the order written; the size is that of
// the message before framing.
std::vector<std::pair<std::uint8_t, std::size_t>> TestServer::live_frames_sent() const {
    std::vector<std::pair<std::uint8_t, std::size_t>> frames;
    std::lock_guard lock(m_impl->mutex);
    for (const Bytes& message : m_impl->sent) frames.emplace_back(message[0], message.size());
    return frames;
}

std::vector<Bytes> TestServer::live_frame_bytes_sent() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->sent;
}

std::size_t TestServer::connections() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->connections;
}

}  // namespace kemu::testserver
