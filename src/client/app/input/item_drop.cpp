/*
 * Works out what the end of an item drag amounts to. drop_on gets the start of the move from
 * origin_location and origin_stack, then answers with no move, a question about the amount or a
 * finished move. lower_floor_target looks for a square on the two floors below. The results are
 * plain values; nothing is sent from here.
 */
#include "client/app/input/item_drop.hpp"

#include "client/net/container_location.hpp"
#include "dat/things.hpp"
#include "game/item_types.hpp"

namespace vandel::app::input {

using app::drag::OriginKind;

std::optional<Position> origin_location(const app::drag::ItemDragOrigin& origin) {
    switch (origin.kind) {
        case OriginKind::MapSquare: return origin.square;
        case OriginKind::ContainerSlot: return net::slot_location(origin.container, origin.slot);
        case OriginKind::EquipmentSlot: return Position{65535, origin.slot, 0};
    }
    return std::nullopt;
}

std::uint8_t origin_stack(const app::drag::ItemDragOrigin& origin) {
    return origin.kind == OriginKind::MapSquare ? origin.stack : 0;
}

Outcome drop_on(const app::drag::ItemDragOrigin& origin, Position target, bool stackable, bool shift) {
    const auto from = origin_location(origin);
    if (!from || *from == target) return NoMove{};
    const std::uint8_t stack = origin_stack(origin);
    if (stackable && origin.count >= 2 && !origin.ctrl && !shift) {
        return AskAmount{*from, stack, target, origin.item_id, origin.count};
    }
    // From a stack of 40, Shift alone moves 1, while Ctrl moves 40 even with Shift held too.
    const std::uint8_t count = !stackable || (shift && !origin.ctrl) ? 1 : origin.count;
    return net::cmd::MoveItem{*from, origin.item_id, stack, target, count};
}

namespace {

// An item with flag 0 (ground) or 2 (bottom) comes before any item with flag 31 (ignored by looks).
bool takes_a_drop(const kemu::game::world::TileView& tile, const kemu::dat::Things& types) {
    for (const auto& thing : tile) {
        const auto* item = std::get_if<kemu::game::world::Item>(&thing);
        if (item == nullptr) continue;
        const auto* type = kemu::game::item_type(types, item->id);
        if (type == nullptr) continue;
        // Tested first, so an item with flag 31 as well as flag 0 or 2 refuses the drop.
        if (type->has_flag(kemu::dat::flag::ignore_look)) return false;
        if (type->has_flag(kemu::dat::flag::ground) || type->has_flag(kemu::dat::flag::on_bottom)) return true;
    }
    return false;
}

}  // namespace

std::optional<Position> lower_floor_target(Position p, const kemu::game::world::WorldMap& map,
                                           const kemu::dat::Things& types,
                                           const std::function<float(std::uint8_t floor)>& fade_of) {
    // The fade level on its byte scale: a floor counts as drawn above 10 of 255.
    const auto drawn = [&](std::uint8_t floor) { return fade_of(floor) * 255.0f > 10.0f; };
    // The bounds keep the casts below from wrapping: x or y of 0 would become 65535. From (100,
    // 200, 7) this tries (99, 199, 8), then the next step tries (98, 198, 9).
    if (p.z <= 14 && p.x >= 1 && p.y >= 1 && drawn(static_cast<std::uint8_t>(p.z + 1))) {
        const Position below{static_cast<std::uint16_t>(p.x - 1), static_cast<std::uint16_t>(p.y - 1),
                             static_cast<std::uint8_t>(p.z + 1)};
        if (const auto* tile = map.tile(below); tile != nullptr && takes_a_drop(*tile, types)) return below;
    }
    if (p.z <= 13 && p.x >= 2 && p.y >= 2 && drawn(static_cast<std::uint8_t>(p.z + 2))) {
        const Position two{static_cast<std::uint16_t>(p.x - 2), static_cast<std::uint16_t>(p.y - 2),
                           static_cast<std::uint8_t>(p.z + 2)};
        // Any thing on this square is enough, a creature included; the flags that decide one floor
        // down are not looked at.
        if (const auto* tile = map.tile(two); tile != nullptr && !tile->empty()) return two;
    }
    return std::nullopt;
}

}  // namespace vandel::app::input
