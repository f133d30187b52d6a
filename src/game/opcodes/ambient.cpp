/*
 * Decodes short-lived scene messages into the game state. Effects, texts and missiles are appended
 * to state.ambient_events in order of arrival, while a creature square is stored under its
 * creature's id with a deadline. Both entry points go through apply_with and differ only in where
 * the time comes from. Fields are read before the state is touched, so a message cut short leaves
 * no partial event.
 */
#include "game/opcodes/ambient.hpp"

#include <chrono>

#include "base/try.hpp"
#include "game/motion.hpp"

namespace kemu::game::opcodes::ambient {

namespace {

using protocol::InputMessage;
namespace events = game::ambient;

constexpr auto square_lasts = std::chrono::seconds(1);

// `now` gives the instant a creature square is measured from; only that message asks the clock, as
// effects, texts and missiles come many to a frame.
template <typename Now>
protocol::Result<void> decode(std::uint8_t opcode, InputMessage& m, GameState& state, Now&& now) {
    switch (opcode) {
        case 0x83: {
            events::Effect effect;
            effect.position = KEMU_TRY(motion::read_position(m));
            effect.effect_id = KEMU_TRY(m.get_u8());
            state.ambient_events.emplace_back(effect);
            return {};
        }
        case 0x84: {
            events::AnimatedText text;
            text.position = KEMU_TRY(motion::read_position(m));
            text.colour = KEMU_TRY(m.get_u8());
            text.text = KEMU_TRY(m.get_string());
            state.ambient_events.emplace_back(std::move(text));
            return {};
        }
        case 0x85: {
            events::Missile missile;
            missile.from = KEMU_TRY(motion::read_position(m));
            missile.to = KEMU_TRY(motion::read_position(m));
            missile.missile_id = KEMU_TRY(m.get_u8());
            state.ambient_events.emplace_back(missile);
            return {};
        }
        // Only 0x86 gets here, because apply_with turns away opcodes outside 0x83 to 0x86.
        // Widening that range without a new case would decode the added opcode as a creature
        // square.
        default: {
            const std::uint32_t id = KEMU_TRY(m.get_u32());
            const std::uint8_t colour = KEMU_TRY(m.get_u8());
            const base::SteadyTime at = now();
            auto& squares = state.marks.edit().creature_squares;
            // Expired squares are cleared whenever another arrives, so marks of creatures not seen
            // again do not pile up. A deadline equal to the current instant counts as expired.
            std::erase_if(squares, [&](const auto& entry) { return entry.second.deadline <= at; });
            // A repeated message restarts the second and takes the new colour: squares at 10.0 s
            // and 10.4 s for one id leave a single entry ending at 11.4 s.
            squares.insert_or_assign(id, CreatureSquare{at + square_lasts, colour});
            return {};
        }
    }
}

template <typename Now>
DecodeResult apply_with(std::uint8_t opcode, InputMessage& message, GameState& state, Now&& now) {
    if (opcode < 0x83 || opcode > 0x86) return std::unexpected(GameError::unhandled_opcode(opcode));
    KEMU_TRY_MAP(decode(opcode, message, state, now), GameError::from_protocol);
    return {};
}

}  // namespace

DecodeResult apply_at(std::uint8_t opcode, protocol::InputMessage& message, GameState& state, base::SteadyTime now) {
    return apply_with(opcode, message, state, [now] { return now; });
}

// The clock is passed as a callable and not as a value, so it is read only if a creature square is
// decoded.
DecodeResult apply(std::uint8_t opcode, protocol::InputMessage& message, const dat::Things&, CreatureNames&,
                   GameState& state) {
    return apply_with(opcode, message, state, [] { return base::SystemClock::instance().now(); });
}

}  // namespace kemu::game::opcodes::ambient
