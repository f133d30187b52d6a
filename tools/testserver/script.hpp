#pragma once
// What our scripted game server says. A test builds a Script (accounts, characters and, where the
// default answer is not wanted, the exact answer steps) and hands it to a TestServer. The same
// port serves the login-server and the game-server side; characters point back at it by default.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kemu::testserver {

using Bytes = std::vector<std::uint8_t>;

// One message sent as one frame, checksummed and enciphered with the connection's session key.
struct SendMessage {
    Bytes message;
};
// Bytes put on the socket as they are (broken frames, frames split over writes).
struct SendRaw {
    Bytes bytes;
};
struct Pause {
    std::chrono::milliseconds duration{0};
};
// Closes the connection.
struct Close {};
// Keeps the connection open and says nothing more until the client goes or the server stops.
struct Hold {};
// In a live session: waits until the client has sent `count` messages starting with `opcode` on it.
struct AwaitClient {
    std::uint8_t opcode = 0;
    std::size_t count = 1;
};

using Step = std::variant<SendMessage, SendRaw, Pause, Close, Hold, AwaitClient>;
using Answer = std::vector<Step>;

struct CharacterEntry {
    std::string name;
    std::string world = "Velmora";
    std::uint32_t ip = 0x0100007F;  // 127.0.0.1 as read little-endian
    std::uint16_t port = 0;         // 0: the test server's own port
    std::optional<std::string> extra;
    // The game server's login answer says the character is a gamemaster.
    bool gamemaster = false;
};

struct Account {
    std::uint32_t number = 1;
    std::string password = "qorv";
    // When set, the login server refuses a login whose two-factor code differs.
    std::optional<std::string> two_factor;
    std::vector<CharacterEntry> characters;
    std::uint16_t premium_days = 0;
};

// What the server read out of a login packet's RSA block and header.
struct LoginAttempt {
    bool game = false;  // game-server login (0x0A) rather than login-server login (0x01)
    std::uint16_t client_os = 0;
    std::uint16_t protocol_version = 0;
    std::uint32_t account = 0;
    std::string name;                    // game login only
    std::string password;                // as sent: password[U+001F code U+001F device id]
    std::string extended_data;
    std::optional<std::string> extra;    // game login only
    std::array<std::uint8_t, 16> key{};
    std::array<std::uint8_t, 256> block{};  // the deciphered RSA block, byte for byte
};

// A world that plays a live game session: what it says on entry, what it answers to each message of
// the client (in one frame), and what it says by itself now and then. One per game session; it runs
// on the server's thread.
class LiveWorld {
public:
    virtual ~LiveWorld() = default;
    virtual std::vector<Bytes> enter() = 0;
    virtual std::vector<Bytes> answer(const Bytes& message) = 0;
    virtual std::vector<Bytes> tick() = 0;
};

// How a live game session answers the client after a successful game login.
struct LiveScript {
    // Frames sent right after the login success, in their own frames (the enter burst).
    std::vector<Bytes> enter_messages;
    // On the logout packet (0x14): close the connection, or refuse and say so after this delay.
    bool accept_logout = true;
    std::chrono::milliseconds refusal_delay{0};
    Bytes refusal_message;  // sent as the refusal; a text message by default
    // Answers each client ping (0x40, u32 number, ...) with its echo (0x40, the number).
    bool echo_pings = false;
    // What each game session sends after its enter messages, in the order of the game logins; the
    // last one serves every later login. The steps run while the client's messages are answered;
    // after the last step the session goes silent. Close ends the session (Hold is not for these).
    std::vector<Answer> sessions;
    // When set, every game session plays a world made by this (from the player's id and name): its
    // entry messages follow the scripted ones, it answers the client's messages, and it ticks.
    std::function<std::unique_ptr<LiveWorld>(std::uint32_t player_id, const std::string& name)> world;
    std::chrono::milliseconds world_tick{1500};
};

struct Script {
    std::vector<Account> accounts;
    std::vector<std::string> motds;  // each sent as an 0x14 message before the list

    // Replaces the login server's answer to every login; the reply to a valid login otherwise.
    std::optional<Answer> login_answer;
    // Answers for the logins in their order (the first login gets the first); an empty answer, or a
    // login past the list, gets the answer above.
    std::vector<Answer> login_answers;
    // Replaces the game server's answer; the default is the login success in one frame.
    std::optional<Answer> game_answer;
    std::uint32_t player_id = 0x10000001;
    // When set, a login (to either server) of a client whose protocol is older than this is refused with
    // too_old_text, as a server that has moved on to a newer client refuses the ones before it.
    std::optional<std::uint16_t> required_protocol;
    // Closes the connection once this many bytes of the (login or game) answer were written.
    std::optional<std::size_t> cut_answer_at;

    LiveScript live;
    // The server's RSA private key (PEM); unset: the key kept with the server, whose public half is the
    // client's compiled-in modulus.
    std::optional<std::string> key_pem;
};

// Message builders for scripts.
Bytes character_list_message(const std::vector<CharacterEntry>& characters, std::uint16_t premium_days,
                             std::uint16_t own_port, bool with_extras);
Bytes motd_message(const std::string& text);
Bytes refusal_message(std::uint8_t opcode, const std::string& text);
Bytes game_login_success(std::uint32_t player_id, bool can_report_bugs, bool gm);
Bytes waiting_list_message(const std::string& text, std::uint8_t seconds);
Bytes text_message(std::uint8_t kind, const std::string& text);
// Live messages the client applies to its game state.
Bytes session_end_message(const std::string& text);
Bytes world_light_message(std::uint8_t level, std::uint8_t colour);
Bytes death_message();
// A modal question (0xFA): the dialog id, title, message, buttons and choices as (id, text) in the order
// shown, and the ids of the buttons Enter and Escape press.
Bytes modal_dialog_message(std::uint32_t dialog_id, const std::string& title, const std::string& message,
                           const std::vector<std::pair<std::uint8_t, std::string>>& buttons,
                           const std::vector<std::pair<std::uint8_t, std::string>>& choices,
                           std::uint8_t enter_button, std::uint8_t escape_button);

// The texts the default login server refuses with.
inline constexpr const char* wrong_credentials_text = "Account number or password is not correct.";
inline constexpr const char* two_factor_text = "A valid two-factor code is required for this account.";
inline constexpr const char* unsupported_client_text = "Only clients with protocol 7.92 are allowed!";
// The refusal of a client older than `protocol` (800 reads "8.00").
std::string too_old_text(std::uint16_t protocol);

}  // namespace kemu::testserver
