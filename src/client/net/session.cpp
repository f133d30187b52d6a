/*
 * Turns server bytes into game state, first for the entry burst and then for the frames of a live
 * session. Both paths hand one opcode at a time to apply_opcode and learn the message's length
 * from how far the body was read. The burst path works on a caller-held position and stops at the
 * first opcode it cannot handle once a world exists. The frame path works on the session's message
 * queue and gathers what the caller must act on in one outcome.
 */
#include "client/net/session.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "game/dispatch.hpp"
#include "game/opcodes/map.hpp"
#include "game/record.hpp"
#include "protocol/message.hpp"

namespace vandel::net {
namespace {

const char* kind_text(kemu::game::GameError::Kind kind) {
    using Kind = kemu::game::GameError::Kind;
    switch (kind) {
        case Kind::UnhandledOpcode: return "unknown opcode";
        case Kind::Protocol: break;
    }
    return "malformed body";
}

}  // namespace

FrameOutcome on_frame(std::optional<LiveSession>& session, std::span<const std::uint8_t> frame,
                      const kemu::dat::Things& things) {
    FrameOutcome out;
    if (!session) return out;
    session->messages.push(frame);
    bool applied = false;
    // Each turn must advance the queue or skip a message; a path that did neither would see the
    // same opcode again forever.
    for (;;) {
        const auto current = session->messages.current();
        if (current.empty()) break;
        const std::uint8_t opcode = current[0];
        // Pings leave `applied` alone, so a frame of nothing else costs no snapshot.
        if (opcode == 0x1D || opcode == 0x1E) {
            ++out.pings;
            session->messages.advance(1);
            continue;
        }
        if (opcode == 0x40) {
            if (current.size() < 5) {
                // Taken before skip_message, which moves the cursor the offset is measured from.
                const auto offset = session->messages.cursor() - session->messages.base();
                const auto skipped = session->messages.skip_message();
                spdlog::warn("live: truncated ping echo; dropped the rest of its message op=0x40 offset={} skipped={}",
                             offset, skipped);
                ++out.dropped;
                continue;
            }
            // The number is little-endian: bytes 40 01 02 00 00 give 0x201, which is 513.
            out.echoes.push_back(std::uint32_t{current[1]} | std::uint32_t{current[2]} << 8 |
                                 std::uint32_t{current[3]} << 16 | std::uint32_t{current[4]} << 24);
            session->messages.advance(5);
            continue;
        }
        // Asked before apply_opcode, while the state is still the one the move starts from.
        if (opcode == 0x6D && kemu::game::opcodes::map::move_lost_step(session->state, current.subspan(1))) {
            out.lost_step = true;
        }
        auto body = kemu::protocol::InputMessage::view(current.subspan(1));
        auto result = kemu::game::apply_opcode(opcode, body, things, session->names, session->state);
        if (!result) {
            auto error = result.error();
            error.offset = session->messages.cursor() - session->messages.base();
            const auto skipped = session->messages.skip_message();
            spdlog::warn("live: opcode error; dropped the rest of its message op=0x{:02x} offset={} skipped={} "
                         "kind={} error={}",
                         opcode, error.offset, skipped, kind_text(error.kind), kemu::game::to_string(error));
            ++out.dropped;
            continue;
        }
        // The view spans everything left in the message, so only the decoder knows where this
        // opcode ends: 4 body bytes read make a length of 5.
        const std::size_t length = 1 + body.pos();
        kemu::game::record::record_opcode(current.first(length));
        session->messages.advance(length);
        applied = true;
        // The text is reset because a moved-from optional still holds a value. The snapshot comes
        // before session.reset(), which destroys the state; whatever followed in the frame is
        // discarded.
        if (session->state.session_end_text) {
            out.end_text = std::move(session->state.session_end_text);
            session->state.session_end_text.reset();
            out.snapshot = session->state.take_snapshot();
            session.reset();
            return out;
        }
    }
    if (applied) out.snapshot = session->state.take_snapshot();
    return out;
}

BurstStep apply_burst(std::span<const std::uint8_t> burst, std::size_t& position, const kemu::dat::Things& things,
                      kemu::game::CreatureNames& names, kemu::game::GameState& state,
                      std::optional<kemu::game::GameError>& failure) {
    using Kind = kemu::game::GameError::Kind;
    while (position < burst.size()) {
        const std::uint8_t opcode = burst[position];
        auto body = kemu::protocol::InputMessage::view(burst.subspan(position + 1));
        auto applied = kemu::game::apply_opcode(opcode, body, things, names, state);
        if (applied) {
            const std::size_t length = 1 + body.pos();
            kemu::game::record::record_opcode(burst.subspan(position, length));
            position += length;
            continue;
        }
        const auto& error = applied.error();
        // `position` still points at the cut message's opcode, so a later call with more bytes
        // decodes it again from its start.
        if (error.kind == Kind::Protocol && error.protocol == kemu::protocol::ProtocolError::truncated()) {
            return BurstStep::NeedMore;
        }
        if (error.kind == Kind::UnhandledOpcode && state.world) {
            // The burst reached the first message of the live session.
            state.enter_burst_complete = true;
            state.first_live_opcode = opcode;
            // Counts the unhandled opcode itself: a burst of 100 bytes stopped at position 90
            // leaves 10.
            state.remaining_bytes = burst.size() - position;
            return BurstStep::Complete;
        }
        failure = error;
        failure->offset = position;
        return BurstStep::Failed;
    }
    return BurstStep::NeedMore;
}

void apply_unanswered_command(kemu::game::GameState& state, std::uint32_t removed_vip) {
    std::erase_if(state.social.edit().vip, [&](const kemu::game::VipEntry& v) { return v.id == removed_vip; });
}

}  // namespace vandel::net
