/*
 * Keeps the list of open containers in state.windows in step with the server's messages.
 * apply_read takes the fields off the wire and hands them to small functions that look the
 * container up by id and edit it. A container's items are the page now shown, starting at overall
 * slot first_index, while total counts the whole content; adding and removing must therefore
 * update both. Adding to, changing or removing from an id that is not open does nothing.
 */
#include "game/opcodes/containers.hpp"

#include <algorithm>
#include <limits>

#include "base/try.hpp"
#include "game/opcodes/things.hpp"

namespace kemu::game::opcodes::containers {

namespace {

using protocol::InputMessage;
using protocol::Result;
using ItemEntry = std::pair<std::uint16_t, std::uint8_t>;

Result<ItemEntry> read_item(InputMessage& m, const dat::Things& things) {
    const std::uint16_t id = KEMU_TRY(m.get_u16());
    const world::Item item = KEMU_TRY(parse_item(m, id, things));
    return ItemEntry{item.id, item.count};
}

// The reads follow the wire order, so first_index and total can only be read after the items. The
// container is returned only when complete.
Result<ContainerState> read_container(InputMessage& m, const dat::Things& things) {
    ContainerState c;
    c.id = KEMU_TRY(m.get_u8());
    c.item_id = KEMU_TRY(read_item(m, things)).first;  // the container item's own count is not kept
    c.name = KEMU_TRY(m.get_string());
    c.capacity = KEMU_TRY(m.get_u16());
    c.has_parent = KEMU_TRY(m.get_u8()) != 0;
    const std::uint8_t n = KEMU_TRY(m.get_u8());
    for (std::uint8_t i = 0; i < n; ++i) c.items.push_back(KEMU_TRY(read_item(m, things)));
    c.first_index = KEMU_TRY(m.get_u16());
    c.total = KEMU_TRY(m.get_u32());
    return c;
}

// The pointer leads into the vector, so it must not be held across an open or a close, which may
// move the elements.
ContainerState* find(GameState& state, std::uint8_t id) {
    std::vector<ContainerState>& containers = state.windows.edit().containers;
    const auto it = std::ranges::find(containers, id, &ContainerState::id);
    return it == containers.end() ? nullptr : &*it;
}

// An open message for a known id replaces that container in place.
void open(GameState& state, ContainerState container) {
    if (ContainerState* known = find(state, container.id)) *known = std::move(container);
    else state.windows.edit().containers.push_back(std::move(container));
}

void close(GameState& state, std::uint8_t id) {
    ContainerWindows& own = state.windows.edit();
    std::erase_if(own.containers, [&](const ContainerState& c) { return c.id == id; });
    // Counted even when no such container was open. A close followed by a new opening under the
    // same id thus still leaves a trace.
    ++own.container_closes[id];
}

// The new item takes the first slot; a full page loses its last item.
void add_item(GameState& state, std::uint8_t id, ItemEntry item) {
    ContainerState* c = find(state, id);
    if (c == nullptr) return;
    c->items.insert(c->items.begin(), item);
    // A capacity of 0 means no trimming. With capacity 8 and 8 items shown, the insert makes 9 and
    // this cuts back to 8, while the total still rises by one.
    if (c->capacity != 0 && c->items.size() >= c->capacity) c->items.resize(c->capacity);
    // Stops at the largest value instead of wrapping to 0.
    if (c->total != std::numeric_limits<std::uint32_t>::max()) ++c->total;
}

// The index into the shown items of an overall slot number, when that slot is shown.
std::optional<std::size_t> shown_index(const ContainerState& c, std::uint16_t slot) {
    if (slot < c.first_index) return std::nullopt;
    // The test above keeps this from going below zero. With first_index 20 and 3 items shown, slot
    // 22 is index 2, and slot 23 is index 3, which is not shown.
    const std::size_t index = slot - c.first_index;
    if (index >= c.items.size()) return std::nullopt;
    return index;
}

void transform_item(GameState& state, std::uint8_t id, std::uint16_t slot, ItemEntry item) {
    ContainerState* c = find(state, id);
    if (c == nullptr) return;
    // A slot outside the shown page is ignored, and the total stays, since the number of items
    // does not change.
    if (const auto index = shown_index(*c, slot)) c->items[*index] = item;
}

// The total drops even when the removed slot is not shown.
void remove_item(GameState& state, std::uint8_t id, std::uint16_t slot) {
    ContainerState* c = find(state, id);
    if (c == nullptr) return;
    if (c->total != 0) --c->total;
    // The items behind it move up one place and the page becomes one shorter; no item is fetched
    // to fill the end.
    if (const auto index = shown_index(*c, slot)) c->items.erase(c->items.begin() + std::ptrdiff_t(*index));
}

Result<void> apply_read(std::uint8_t opcode, InputMessage& m, const dat::Things& things, GameState& state) {
    switch (opcode) {
        case 0x6E: open(state, KEMU_TRY(read_container(m, things))); break;
        case 0x6F: close(state, KEMU_TRY(m.get_u8())); break;
        case 0x70: {
            // Read in its own statement: as two arguments of one call, the id and the item could
            // be read in either order.
            const std::uint8_t id = KEMU_TRY(m.get_u8());
            add_item(state, id, KEMU_TRY(read_item(m, things)));
            break;
        }
        case 0x71: {
            const std::uint8_t id = KEMU_TRY(m.get_u8());
            const std::uint16_t slot = KEMU_TRY(m.get_u16());
            transform_item(state, id, slot, KEMU_TRY(read_item(m, things)));
            break;
        }
        case 0x72: {
            const std::uint8_t id = KEMU_TRY(m.get_u8());
            remove_item(state, id, KEMU_TRY(m.get_u16()));
            break;
        }
        default: break;
    }
    return {};
}

}  // namespace

DecodeResult apply(std::uint8_t opcode, InputMessage& message, const dat::Things& things, CreatureNames&,
                   GameState& state) {
    if (opcode < 0x6E || opcode > 0x72) return std::unexpected(GameError::unhandled_opcode(opcode));
    KEMU_TRY_MAP(apply_read(opcode, message, things, state), GameError::from_protocol);
    return {};
}

}  // namespace kemu::game::opcodes::containers
