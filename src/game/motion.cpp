#include "game/motion.hpp"

#include "base/try.hpp"

namespace kemu::game::motion {

std::optional<std::uint8_t> facing_from_delta(Point from, Point to) {
    const int dx = int{to.x} - int{from.x};
    const int dy = int{to.y} - int{from.y};
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1 || (dx == 0 && dy == 0)) return std::nullopt;
    // Indexed by (dy + 1) * 3 + (dx + 1); the middle is no step.
    constexpr std::uint8_t by_delta[9] = {7, 0, 4, 3, 0xFF, 1, 6, 2, 5};
    return by_delta[(dy + 1) * 3 + (dx + 1)];
}

protocol::Result<world::Position> read_position(protocol::InputMessage& message) {
    world::Position p;
    p.x = KEMU_TRY(message.get_u16());
    p.y = KEMU_TRY(message.get_u16());
    p.z = KEMU_TRY(message.get_u8());
    return p;
}

}  // namespace kemu::game::motion
