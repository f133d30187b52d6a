#pragma once
// The console's input line: the text being typed with its caret, the lines the player sent (the newest 500,
// kept from one run to the next in the client-wide record "chat_history") and the stepping through them;
// and the reading of a finished line into the one talk command it sends (prefixes and private forms).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/text.hpp"
#include "platform/keys.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel::chat_model::input {

inline constexpr std::size_t kLineLimit = 255;      // characters of one line
inline constexpr std::size_t kSentLimit = 500;      // lines kept in the sent-line history

struct ChatInput {
    ChatInput();

    kemu::ui::widgets::field::cursor::TextField caret;
    // Index into `sent` counted from the newest (0), while the player steps through the history.
    std::optional<std::size_t> recall;
    std::string text;
    std::vector<std::string> sent;  // oldest first
    // What the line held when the stepping began.
    std::string stash;
    // The line takes editing keys only while open.
    bool open = false;

    kemu::ui::widgets::field::cursor::KeyOutcome handle_key(kemu::platform::Key key, kemu::platform::Modifiers modifiers,
                                                            std::optional<std::string_view> paste = std::nullopt);
    // A typed character; true when the text changed (which ends the stepping).
    bool type_char(char32_t c);
    void set_buffer(std::string line);
    void recall_older();
    void recall_newer();
    // The line to send, when the line is open and not blank; the line closes.
    std::optional<std::string> submit();
    void backspace();
    // Empties the line (text, caret, selection, stepping, stash) and closes it.
    void clear_and_close();
    // The record's lines come before the lines sent in this run before it was read. Each is read with the
    // writer's cleaning (a control character is a space), and one that leaves blank is skipped; gives the
    // number of lines taken. `lines`, when given, counts the lines taken as written and those that held a
    // control character (read with spaces, or skipped when that leaves them blank).
    std::size_t load_sent_history(std::string_view record, kemu::base::Decoded* lines = nullptr);
    std::string encode_sent_history() const;
};

// The five talk prefixes, tested in this order.
enum class TalkPrefix : std::uint8_t { Yell = 0, Whisper = 1, Say = 2, Channel = 3, Broadcast = 4 };

struct ParsedLine {
    std::string text;
    std::optional<std::string> private_to;
    // The line to put back after sending: "*name* " for the star form.
    std::optional<std::string> refill;
    std::optional<TalkPrefix> prefix;  // the last one stripped
    bool operator==(const ParsedLine&) const = default;
};

ParsedLine parse_chat_line(std::string_view line);

// Where a plain line goes in the active tab.
namespace target {
struct None {
    bool operator==(const None&) const = default;
};
struct Report {
    bool operator==(const Report&) const = default;
};
struct RvrChat {
    std::string reporter;
    bool operator==(const RvrChat&) const = default;
};
struct Channel {
    std::uint16_t id = 0;
    bool operator==(const Channel&) const = default;
};
struct Private {
    std::string partner;
    bool operator==(const Private&) const = default;
};
}  // namespace target
using SendTarget = std::variant<target::None, target::Report, target::RvrChat, target::Channel, target::Private>;

namespace outgoing {
struct Private {
    std::string recipient, text;
    bool operator==(const Private&) const = default;
};
struct Talk {
    std::string text;
    std::uint8_t mode = 1;
    bool operator==(const Talk&) const = default;
};
struct ChannelTalk {
    std::string text;
    std::uint16_t channel = 0;
    std::uint8_t mode = 10;
    bool operator==(const ChannelTalk&) const = default;
};
struct ToActiveTab {
    std::string text;
    bool operator==(const ToActiveTab&) const = default;
};
}  // namespace outgoing
using Outgoing = std::variant<outgoing::Private, outgoing::Talk, outgoing::ChannelTalk, outgoing::ToActiveTab>;

// `say_mode`: 0 whisper, 1 say, 2 yell, for plain lines where the active tab has no target.
std::optional<Outgoing> resolve_outgoing(const ParsedLine& line, const SendTarget& target, std::uint8_t say_mode);

// Whether a key press types text into the line (the text event that follows carries the character).
bool types_text(kemu::platform::Key key, kemu::platform::Modifiers modifiers);

}  // namespace vandel::chat_model::input
