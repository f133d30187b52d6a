/*
 * Holds the console's input line while it is typed, recalled and submitted, and turns a finished
 * line into a talk command. Key presses go through the caret field, while stepping through sent
 * lines replaces the text directly and puts the caret at its end. parse_chat_line splits off a
 * prefix or a private name, and resolve_outgoing chooses the command from that result and the
 * active tab's target. `recall` counts back from the newest sent line, and both methods that
 * change `sent` reset it.
 */
#include "client/chat_model/input.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.hpp"

namespace vandel::chat_model::input {

using kemu::platform::Key;
using kemu::ui::widgets::field::cursor::KeyOutcome;

ChatInput::ChatInput() {
    caret.caret = 0;
    caret.max_chars = kLineLimit;
}

KeyOutcome ChatInput::handle_key(Key key, kemu::platform::Modifiers modifiers, std::optional<std::string_view> paste) {
    if (!open) return {};
    const std::string before = text;
    KeyOutcome outcome = caret.handle_key(text, key, modifiers, paste);
    // Moving the caret leaves the text equal and keeps the stepping; an edit ends it, so the next
    // recall_older stashes the edited text and starts again at the newest line.
    if (text != before) recall.reset();
    return outcome;
}

bool ChatInput::type_char(char32_t c) {
    if (!caret.type_char(text, c)) return false;
    recall.reset();
    return true;
}

void ChatInput::set_buffer(std::string line) {
    open = true;
    text = std::move(line);
    caret.anchor.reset();
    caret.caret = text.size();
}

// The first step stashes the typed text; later steps go one line older and stop at the oldest.
// With three sent lines `recall` runs 0, 1, 2 and stays at 2, reading sent[2], sent[1], sent[0].
void ChatInput::recall_older() {
    if (sent.empty()) return;
    std::size_t index = 0;
    if (!recall) {
        stash = std::exchange(text, {});
    } else {
        index = *recall + 1 < sent.size() ? *recall + 1 : *recall;
    }
    recall = index;
    text = sent[sent.size() - 1 - index];
    caret.anchor.reset();
    caret.caret = text.size();
    open = true;
}

// Stepping newer than index 0 brings the stash back and ends the stepping. When no stepping is
// under way, only the caret moves, to the end.
void ChatInput::recall_newer() {
    if (recall && *recall > 0) {
        recall = *recall - 1;
        text = sent[sent.size() - 1 - *recall];
    } else if (recall) {
        recall.reset();
        text = std::exchange(stash, {});
    }
    caret.anchor.reset();
    caret.caret = text.size();
}

std::optional<std::string> ChatInput::submit() {
    // A closed or blank line is left as it is, neither emptied nor closed.
    if (!open || kemu::base::trim(text).empty()) return std::nullopt;
    std::string line = std::exchange(text, {});
    caret.caret = 0;
    caret.anchor.reset();
    // Only a repeat of the line sent just before is left out; an older duplicate is stored again.
    if (sent.empty() || sent.back() != line) {
        // At exactly 500 lines this erases one, making room for the line pushed next.
        if (sent.size() >= kSentLimit) sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(sent.size() - kSentLimit + 1));
        sent.push_back(line);
    }
    recall.reset();
    stash.clear();
    open = false;
    return line;
}

// Going through handle_key means it does nothing while the line is closed, and ends the stepping
// when it changes the text.
void ChatInput::backspace() { (void)handle_key(Key::Backspace, {}); }

void ChatInput::clear_and_close() {
    text.clear();
    caret.caret = 0;
    caret.anchor.reset();
    recall.reset();
    stash.clear();
    open = false;
}

namespace {

// The one cleaning of the history's writer and reader: a line break inside a sent line is a space.
std::string recorded_line(std::string_view line) { return kemu::base::strip_control(line, " "); }

}  // namespace

std::size_t ChatInput::load_sent_history(std::string_view record, kemu::base::Decoded* lines) {
    std::vector<std::string> loaded;
    while (!record.empty()) {
        const std::size_t newline = record.find('\n');
        std::string_view line = record.substr(0, newline);
        record.remove_prefix(newline == std::string_view::npos ? record.size() : newline + 1);
        // Only a '\r' before a line feed is part of the line ending; one at the end of an
        // unterminated last line goes through the cleaning.
        if (newline != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        std::string clean = recorded_line(line);
        // The writer keeps no control character: a line holding one was not written so.
        if (lines != nullptr && !kemu::base::trim(line).empty()) lines->count(clean == line);
        if (kemu::base::trim(clean).empty()) continue;
        loaded.push_back(std::move(clean));
    }
    // Counted before the limit is applied, so the result can exceed the number of record lines
    // kept.
    const std::size_t taken = loaded.size();
    loaded.insert(loaded.end(), std::make_move_iterator(sent.begin()), std::make_move_iterator(sent.end()));
    // The oldest lines go first: 450 from the record and 100 already sent make 550, and the first
    // 50 record lines are erased.
    if (loaded.size() > kSentLimit) loaded.erase(loaded.begin(), loaded.end() - static_cast<std::ptrdiff_t>(kSentLimit));
    sent = std::move(loaded);
    recall.reset();
    return taken;
}

std::string ChatInput::encode_sent_history() const {
    std::string out;
    for (const auto& line : sent) {
        // Cleaning turns a line feed inside a sent line into a space, so one sent line stays one
        // line of the record.
        out += recorded_line(line);
        out += '\n';
    }
    return out;
}

ParsedLine parse_chat_line(std::string_view line) {
    ParsedLine parsed;
    // 1. Prefixes, each tested once in this order against what the earlier tests left; the last one wins.
    static constexpr char letters[] = {'y', 'w', 's', 'c', 'b'};
    for (std::size_t i = 0; i < std::size(letters); ++i) {
        // Setting bit 0x20 makes the letter match in either case. "#y #w hi" loses both prefixes
        // and ends as Whisper with "hi", but "#w #y hi" loses only "#w ", because the test for 'y'
        // has already passed. The index becomes the TalkPrefix value, so the letters must stay in
        // the enum's order.
        if (line.size() >= 3 && line[0] == '#' && (line[1] | 0x20) == letters[i] && line[2] == ' ') {
            line.remove_prefix(3);
            parsed.prefix = static_cast<TalkPrefix>(i);
        }
    }
    // 2-3. Nothing left.
    if (line.empty()) return parsed;
    // 4. Private forms: the name between the opening '*' or '@' and the last '*' or '@' of the same kind.
    const char open = line.front();
    if (open == '*' || open == '@') {
        const std::size_t close = line.find_last_of("*@");
        // Position 0 means there is no second mark, and 1 means an empty name. "*Bob* hi" closes
        // at 4, giving "Bob" and "hi"; "*Bob* me @ noon" ends on the other kind of mark and is
        // sent as plain text.
        if (close != 0 && close != 1 && line[close] == open) {
            parsed.private_to = std::string(line.substr(1, close - 1));
            parsed.text = std::string(kemu::base::trim(line.substr(close + 1)));
            if (open == '*') parsed.refill = fmt::format("*{}* ", *parsed.private_to);
            return parsed;
        }
    }
    // 5. Plain text: leading blanks go, trailing ones are sent.
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    parsed.text = std::string(line);
    return parsed;
}

// A private recipient outranks both prefix and target, and a prefix outranks the tab's target,
// except that the channel prefix looks at the target to find its channel.
std::optional<Outgoing> resolve_outgoing(const ParsedLine& line, const SendTarget& target, std::uint8_t say_mode) {
    if (line.text.empty()) return std::nullopt;
    if (line.private_to) return outgoing::Private{*line.private_to, line.text};
    const bool no_target = std::holds_alternative<target::None>(target);
    if (line.prefix) {
        switch (*line.prefix) {
            case TalkPrefix::Yell: return outgoing::Talk{line.text, 3};
            case TalkPrefix::Whisper: return outgoing::Talk{line.text, 2};
            case TalkPrefix::Say: return outgoing::Talk{line.text, 1};
            case TalkPrefix::Broadcast: return outgoing::Talk{line.text, 9};
            case TalkPrefix::Channel:
                if (no_target) return outgoing::ChannelTalk{line.text, 0, 10};
                if (const auto* channel = std::get_if<target::Channel>(&target)) {
                    return outgoing::ChannelTalk{line.text, channel->id, 10};
                }
                // A tab whose target is neither empty nor a channel takes the line as if it had no
                // prefix.
                return outgoing::ToActiveTab{line.text};
        }
    }
    if (!no_target) return outgoing::ToActiveTab{line.text};
    // Values other than 0 and 2 give mode 1, the same as the say prefix.
    const std::uint8_t mode = say_mode == 0 ? 2 : say_mode == 2 ? 3 : 1;
    return outgoing::Talk{line.text, mode};
}

bool types_text(Key key, kemu::platform::Modifiers modifiers) {
    if (modifiers.ctrl || modifiers.alt) return false;
    const auto k = static_cast<int>(key);
    // The range tests rely on the letters, and likewise the digits, being consecutive in Key.
    // Digits count only without Shift; the other keys accepted here count with or without it.
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z)) return true;
    if (k >= static_cast<int>(Key::Digit0) && k <= static_cast<int>(Key::Digit9)) return !modifiers.shift;
    return key == Key::Space || key == Key::Equal || key == Key::Minus;
}

}  // namespace vandel::chat_model::input
