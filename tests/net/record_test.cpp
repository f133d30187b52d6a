// A session against the scripted server recorded through VANDEL_RECORD_OPCODES, then replayed through
// the dispatcher: the replay reaches the state the client's snapshots showed.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "../game/support/state_diff.hpp"
#include "game/dispatch.hpp"
#include "game/record.hpp"
#include "graphics/support/log_capture.hpp"
#include "live_client.hpp"
#include "support/wire_bytes.hpp"

namespace vandel::net {
namespace {

using namespace test_support;
using vandel::testing::cat;
using vandel::testing::counted;
namespace ts = kemu::testserver;
namespace fs = std::filesystem;
using kemu::game::GameState;

Bytes u16(std::uint16_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8)}; }
Bytes u32(std::uint32_t v) { return cat({u16(std::uint16_t(v)), u16(std::uint16_t(v >> 16))}); }

// The messages of the session, in the frames the server sends them in.
std::vector<std::vector<Bytes>> session_frames() {
    return {
        {ts::world_light_message(40, 215),
         cat({{0x6E, 1}, u16(100), counted("bag"), u16(8), {0, 1}, u16(101), u16(0), u32(1)}),
         cat({{0xAB, 1}, u16(4), counted("Trade")})},
        {cat({{0xAA}, u32(0), counted("Ann"), u16(42), {1}, u16(100), u16(200), {7}, counted("hi")}),
         cat({{0x70, 1}, u16(102)}), cat({{0xB4, 19}, counted("Saved.")})},
        {cat({{0x96}, u32(7), u16(100), u16(0), counted("letter"), counted("Ann"), counted("today")}),
         cat({{0x7D}, counted("Bob"), {1}, u16(100)}), cat({{0x32, 50}, counted("1,2,3,4")})},
        {cat({{0xF6, 3}, u16(0)})},  // the market's short form, last in its frame
        {ts::session_end_message("bye")},
    };
}

std::optional<std::vector<Bytes>> read_records(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const Bytes file(std::istreambuf_iterator<char>(in), {});
    const auto magic = kemu::game::record::magic;
    if (file.size() < magic.size() || !std::equal(magic.begin(), magic.end(), file.begin())) return std::nullopt;
    std::vector<Bytes> records;
    for (std::size_t at = magic.size(); at < file.size();) {
        if (file.size() - at < 4) return std::nullopt;
        const std::size_t length = file[at] | file[at + 1] << 8 | file[at + 2] << 16 | std::size_t(file[at + 3]) << 24;
        at += 4;
        if (file.size() - at < length) return std::nullopt;
        records.emplace_back(file.begin() + std::ptrdiff_t(at), file.begin() + std::ptrdiff_t(at + length));
        at += length;
    }
    return records;
}

// The news that snapshots hand over once, gathered across several of them.
struct News {
    std::vector<kemu::game::TalkLine> talk_lines;
    std::vector<kemu::game::TextMessage> text_messages;
    std::vector<kemu::game::ChannelEntry> channel_list;
    std::vector<kemu::game::EditTextWindow> text_window;
    std::vector<kemu::game::ambient::AmbientEvent> ambient_events;
    void add(const GameState& s) {
        talk_lines.insert(talk_lines.end(), s.talk_lines.begin(), s.talk_lines.end());
        text_messages.insert(text_messages.end(), s.text_messages.begin(), s.text_messages.end());
        channel_list.insert(channel_list.end(), s.channel_list.begin(), s.channel_list.end());
        text_window.insert(text_window.end(), s.text_window.begin(), s.text_window.end());
        ambient_events.insert(ambient_events.end(), s.ambient_events.begin(), s.ambient_events.end());
    }
    bool operator==(const News&) const = default;
};

// Runs in a process of its own: the recorder is set up once per process, from the environment it
// finds at the first applied message. Returns what went wrong, or nothing.
std::string record_and_replay(const fs::path& path) {
    ::setenv("VANDEL_RECORD_OPCODES", path.c_str(), 1);
    kemu::graphics::testing::LogCapture log;
    auto script = one_account();
    const auto frames = session_frames();
    for (const Bytes& m : frames[0]) script.live.enter_messages.push_back(m);
    ts::Answer live{ts::Pause{200ms}};
    for (std::size_t i = 1; i < frames.size(); ++i) {
        Bytes frame;
        for (const Bytes& m : frames[i]) frame.insert(frame.end(), m.begin(), m.end());
        live.push_back(ts::SendMessage{frame});
    }
    script.live.sessions = {live};

    News shown;
    std::optional<GameState> last;
    {
        TestServer server(script);
        Ui ui;
        ui.login(server);
        ui.expect<ev::CharacterList>();
        ui.enter(server);
        ui.expect<ev::EnteredWorld>();
        for (auto event = ui.next(); event; event = ui.next()) {
            if (auto* world = std::get_if<ev::World>(&*event)) {
                shown.add(*world->snapshot);
                last = *world->snapshot;
            }
            if (std::holds_alternative<ev::SessionEnded>(*event)) break;
        }
    }
    if (!last) return "no world update";

    // The records are the messages as sent, in order.
    const auto records = read_records(path);
    if (!records) return "the recording is malformed";
    std::vector<Bytes> sent;
    for (const auto& frame : frames) sent.insert(sent.end(), frame.begin(), frame.end());
    if (*records != sent) return "recorded " + std::to_string(records->size()) + " messages, not the ones sent";

    // Replayed through the dispatcher, they give the state the snapshots showed.
    const kemu::dat::Things things;
    kemu::game::CreatureNames names;
    GameState replayed;
    for (const Bytes& r : *records) {
        kemu::protocol::InputMessage body(Bytes(r.begin() + 1, r.end()));
        if (!kemu::game::apply_opcode(r[0], body, things, names, replayed) || !body.at_end())
            return "a record did not replay whole";
    }
    News replayed_news;
    replayed_news.add(replayed);
    if (!(replayed_news == shown)) return "the news differs";
    GameState shown_state = *last;
    (void)shown_state.take_snapshot();  // leaves the state without its news
    (void)replayed.take_snapshot();
    replayed.player_id = shown_state.player_id;
    replayed.enter_burst_complete = shown_state.enter_burst_complete;
    replayed.first_live_opcode = shown_state.first_live_opcode;
    replayed.remaining_bytes = shown_state.remaining_bytes;
    replayed.session_end_text = shown_state.session_end_text;  // taken out by the frame handling
    if (!(replayed == shown_state)) return "the state differs in " + kemu::game::testing::differing_fields(replayed, shown_state);

    const auto infos = log.lines_at(spdlog::level::info);
    if (std::count(infos.begin(), infos.end(), "record: fixture written opcodes=" + std::to_string(sent.size())) != 1)
        return "the session's end did not report the recording once";
    return {};
}

// The child process runs the session; the parent only checks how it ended.
TEST(Recording, ASessionRecordedAgainstTheServerReplaysToTheSameState) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const fs::path path = fs::temp_directory_path() / ("vandel-session-" + std::to_string(::getpid()) + ".rec");
            const std::string failure = record_and_replay(path);
            fs::remove(path);
            std::cerr << failure;
            std::exit(failure.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vandel::net
