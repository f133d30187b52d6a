/*
 * Decodes chat and quest messages into GameState. apply checks the opcode and apply_read picks the
 * reader; a protocol error on the way is turned into a GameError. Talk is split by its speak type
 * into speech for the map, a console line, or both. The list of rule-violation reports is shared
 * by three messages: 0xAE replaces it, talk on the open report channel adds to it or renews an
 * entry, and 0xAF removes from it.
 */
#include "game/opcodes/chat.hpp"

#include <algorithm>

#include "base/try.hpp"

namespace kemu::game::opcodes::chat {

namespace {

using protocol::InputMessage;
using protocol::Result;

// What follows the speak type on the wire, and where the talk goes.
enum class Extra : std::uint8_t { Nothing, Position, Channel, IgnoredPosition };

// The speak type decides which bytes stand before the text, so a type in the wrong group shifts
// the reads after it. Type 1 has a five-byte position, type 5 a two-byte channel, and type 4 goes
// straight to the text.
Extra extra_of(std::uint8_t speak_type) {
    switch (speak_type) {
        case 1: case 2: case 3: case 16: case 17: return Extra::Position;
        case 5: case 6: case 10: case 12: case 13: return Extra::Channel;
        case 8: return Extra::IgnoredPosition;
        default: return Extra::Nothing;
    }
}

// Tied to Extra::Position on purpose: parse_talk_after_speaker dereferences the position whenever
// this is true.
bool speaks_on_map(std::uint8_t speak_type) {
    return extra_of(speak_type) == Extra::Position;
}

bool reaches_console(std::uint8_t speak_type) {
    return speak_type != 16 && speak_type != 17;
}

Result<world::Position> read_position(InputMessage& m) {
    world::Position p;
    p.x = KEMU_TRY(m.get_u16());
    p.y = KEMU_TRY(m.get_u16());
    p.z = KEMU_TRY(m.get_u8());
    return p;
}

// A player's talk on the open rule-violation channel becomes (or renews) that player's report.
void note_report(GameState& state, const TalkLine& line) {
    const RuleViolationChannel& channel = state.reports->rule_violation_channel;
    // Checked before edit() is called, so ordinary talk does not open the reports for change. A
    // line without a channel never equals the channel id.
    if (line.speak_type != 6 || !channel.open || line.channel != channel.channel_id) return;
    std::vector<RuleViolationReport>& reports = state.reports.edit().rule_violation_reports;
    // Reports are keyed by speaker name. A renewed one keeps its place in the list and only its
    // text changes.
    const auto it = std::ranges::find(reports, line.speaker, &RuleViolationReport::name);
    if (it != reports.end()) it->message = line.text;
    else reports.push_back({line.speaker, line.text});
}

Result<void> talk(InputMessage& m, GameState& state) {
    // Still has to be read, as the speaker's name starts after these four bytes.
    KEMU_TRY(m.get_u32());  // not used
    std::string speaker = KEMU_TRY(m.get_string());
    ParsedTalk parsed = KEMU_TRY(parse_talk_after_speaker(m, std::move(speaker)));
    // Must run before the line is moved into talk_lines below, as it needs the speaker and text
    // intact. Parsing is complete by now, so a short message changes nothing.
    if (parsed.line) note_report(state, *parsed.line);
    if (parsed.map_speech) state.ambient_events.emplace_back(std::move(*parsed.map_speech));
    if (parsed.line) state.talk_lines.push_back(std::move(*parsed.line));
    return {};
}

Result<ChannelEntry> read_channel(InputMessage& m) {
    ChannelEntry channel;
    channel.id = KEMU_TRY(m.get_u16());
    channel.name = KEMU_TRY(m.get_string());
    return channel;
}

// Entries read before a failing one stay: the list is news, appended entry by entry.
Result<void> channel_list(InputMessage& m, GameState& state) {
    const std::uint8_t n = KEMU_TRY(m.get_u8());
    for (std::uint8_t i = 0; i < n; ++i) state.channel_list.push_back(KEMU_TRY(read_channel(m)));
    return {};
}

Result<void> rule_violation_channel(InputMessage& m, GameState& state) {
    const std::uint16_t channel_id = KEMU_TRY(m.get_u16());
    const std::uint16_t n = KEMU_TRY(m.get_u16());
    const std::uint32_t total = KEMU_TRY(m.get_u32());
    // Each report holds two texts of at least two bytes each.
    if (m.remaining() / 4 < n) return std::unexpected(protocol::ProtocolError::truncated());
    std::vector<RuleViolationReport> reports;
    // The check above bounds this reservation: with 10 bytes left, 10 / 4 = 2, so a count of 3 has
    // already failed.
    reports.reserve(n);
    for (std::uint16_t i = 0; i < n; ++i) {
        RuleViolationReport report;
        report.name = KEMU_TRY(m.get_string());
        report.message = KEMU_TRY(m.get_string());
        reports.push_back(std::move(report));
    }
    // The edit starts only after the last read, so a failed message leaves the old channel and
    // reports in place.
    Reports& own = state.reports.edit();
    own.rule_violation_channel = {true, channel_id};
    // The total includes the reports sent here: 12 in total with 10 sent leaves 2 pending. A total
    // below the count gives 0 instead of wrapping round.
    state.pending_reports = total >= n ? total - n : 0;
    own.rule_violation_reports = std::move(reports);
    return {};
}

Result<std::vector<QuestEntry>> read_quest_log(InputMessage& m) {
    const std::uint16_t n = KEMU_TRY(m.get_u16());
    // Room only for the entries the bytes left can hold (five bytes at least each), so a count that
    // the message cannot back fails at its first missing entry without reserving for the count.
    std::vector<QuestEntry> quests;
    quests.reserve(std::min<std::size_t>(n, m.remaining() / 5));
    for (std::uint16_t i = 0; i < n; ++i) {
        QuestEntry quest;
        quest.quest_id = KEMU_TRY(m.get_u16());
        quest.name = KEMU_TRY(m.get_string());
        quest.completed = KEMU_TRY(m.get_u8()) != 0;
        quests.push_back(std::move(quest));
    }
    return quests;
}

Result<QuestLine> read_quest_line(InputMessage& m) {
    QuestLine line;
    line.quest_id = KEMU_TRY(m.get_u16());
    const std::uint8_t n = KEMU_TRY(m.get_u8());
    for (std::uint8_t i = 0; i < n; ++i) {
        // Read in a statement of its own because C++ does not fix the order in which function
        // arguments are evaluated, and the name comes first on the wire.
        std::string name = KEMU_TRY(m.get_string());
        line.missions.emplace_back(std::move(name), KEMU_TRY(m.get_string()));
    }
    return line;
}

Result<void> apply_read(std::uint8_t opcode, InputMessage& m, GameState& state) {
    switch (opcode) {
        case 0xAA: return talk(m, state);
        case 0xAB: return channel_list(m, state);
        case 0xAC: state.opened_channels.push_back(KEMU_TRY(read_channel(m))); return {};
        case 0xAD: state.opened_private_channels.push_back(KEMU_TRY(m.get_string())); return {};
        case 0xAE: return rule_violation_channel(m, state);
        case 0xAF: {
            std::string name = KEMU_TRY(m.get_string());
            std::erase_if(state.reports.edit().rule_violation_reports, [&](const RuleViolationReport& r) { return r.name == name; });
            // The name is queued even when no report matched it.
            state.removed_reports.push_back(std::move(name));
            return {};
        }
        // Only queues the name; unlike 0xAF, the report list is left alone.
        case 0xB0: state.cancelled_reports.push_back(KEMU_TRY(m.get_string())); return {};
        case 0xB1: state.report_locked = true; return {};
        case 0xB2: state.own_private_channel = KEMU_TRY(read_channel(m)); return {};
        case 0xB3: state.closed_channels.push_back(KEMU_TRY(m.get_u16())); return {};
        case 0xB4: {
            TextMessage message;
            message.type = KEMU_TRY(m.get_u8());
            message.text = KEMU_TRY(m.get_string());
            state.text_messages.push_back(std::move(message));
            return {};
        }
        // The log is replaced as a whole, and only once its last entry has been read; on an error
        // the former log stays.
        case 0xF0: state.quest_log = KEMU_TRY(read_quest_log(m)); return {};
        case 0xF1: state.quest_line = KEMU_TRY(read_quest_line(m)); return {};
        // Not reached through apply. An opcode added to is_chat_opcode but not to this switch
        // would be accepted with its body unread.
        default: return {};
    }
}

bool is_chat_opcode(std::uint8_t opcode) {
    return (opcode >= 0xAA && opcode <= 0xB4) || opcode == 0xF0 || opcode == 0xF1;
}

}  // namespace

// The caller has already read the speaker. This consumes the level, the speak type, whatever
// extra_of says follows, and the text.
Result<ParsedTalk> parse_talk_after_speaker(InputMessage& m, std::string speaker) {
    const std::uint16_t level = KEMU_TRY(m.get_u16());
    const std::uint8_t speak_type = KEMU_TRY(m.get_u8());
    std::optional<world::Position> position;
    std::optional<std::uint16_t> channel;
    switch (extra_of(speak_type)) {
        case Extra::Position: position = KEMU_TRY(read_position(m)); break;
        case Extra::Channel: channel = KEMU_TRY(m.get_u16()); break;
        // The value is dropped, but its five bytes must be consumed to reach the text.
        case Extra::IgnoredPosition: KEMU_TRY(read_position(m)); break;
        case Extra::Nothing: break;
    }
    std::string text = KEMU_TRY(m.get_string());

    ParsedTalk parsed;
    // Speaker and text are copied here because the console line below moves them away, so the
    // order matters. Type 1 fills both parts, type 5 only the line, and type 16 only the map
    // speech.
    if (speaks_on_map(speak_type)) parsed.map_speech = game::ambient::Talk{speaker, text, *position, speak_type};
    if (reaches_console(speak_type))
        parsed.line = TalkLine{std::move(speaker), std::move(text), channel, level, speak_type};
    return parsed;
}

DecodeResult apply(std::uint8_t opcode, InputMessage& message, const dat::Things&, CreatureNames&,
                   GameState& state) {
    if (!is_chat_opcode(opcode)) return std::unexpected(GameError::unhandled_opcode(opcode));
    KEMU_TRY_MAP(apply_read(opcode, message, state), GameError::from_protocol);
    return {};
}

}  // namespace kemu::game::opcodes::chat
