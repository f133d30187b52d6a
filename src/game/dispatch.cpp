/*
 * Picks the decoder for one server message by looking its opcode up in a 256-entry table built at
 * compile time. apply_opcode then passes the body and the game state to the family's own apply
 * function and returns its result unchanged. Quick loot differs: its parser sees only the body,
 * and the record it yields is stored here. An opcode with no family gives an error and leaves the
 * body unread.
 */
#include "game/dispatch.hpp"

#include <array>

#include "base/try.hpp"
#include "game/opcodes/ambient.hpp"
#include "game/opcodes/chat.hpp"
#include "game/opcodes/containers.hpp"
#include "game/opcodes/creatures.hpp"
#include "game/opcodes/map.hpp"
#include "game/opcodes/market.hpp"
#include "game/opcodes/player.hpp"
#include "game/opcodes/session.hpp"
#include "game/opcodes/trade_shop.hpp"
#include "game/opcodes/windows.hpp"
#include "game/quickloot.hpp"

namespace kemu::game {

namespace {

// None has to stay the first enumerator: its value 0 is what the value-initialised table holds for
// each opcode that no family claims.
enum class Family : std::uint8_t {
    None,
    Session,
    Player,
    QuickLoot,
    Map,
    Containers,
    TradeShop,
    Ambient,
    Creatures,
    Windows,
    Chat,
    Market,
};

constexpr std::array<Family, 256> dispatch_table() {
    std::array<Family, 256> table{};
    const auto set = [&](Family f, std::initializer_list<int> opcodes) {
        for (int op : opcodes) table[std::size_t(op)] = f;
    };
    // Both ends are included, so 0x64 to 0x6D fills ten entries.
    const auto set_range = [&](Family f, int first, int last) {
        for (int op = first; op <= last; ++op) table[std::size_t(op)] = f;
    };
    set(Family::Session, {0x0B, 0x14, 0x15, 0x16, 0x1F, 0x43, 0x87, 0x92, 0xB6, 0xDC, 0xDD});
    set(Family::Player, {0x1D, 0x1E, 0x28, 0x32, 0x3B, 0x3C, 0x3D, 0x78, 0x79, 0x82, 0xA0, 0xA1, 0xA2, 0xA7,
                         0xC8, 0xD2, 0xD3, 0xD4});
    set(Family::QuickLoot, {0xC0});
    set_range(Family::Map, 0x64, 0x6D);
    set(Family::Map, {0xBE, 0xBF});
    set_range(Family::Containers, 0x6E, 0x72);
    set_range(Family::TradeShop, 0x7A, 0x7F);
    set_range(Family::Ambient, 0x83, 0x86);
    set_range(Family::Creatures, 0x8C, 0x91);
    set(Family::Creatures, {0xA3, 0xB5});
    set(Family::Windows, {0x96, 0x97, 0xFA});
    set_range(Family::Chat, 0xAA, 0xB4);
    set(Family::Chat, {0xF0, 0xF1});
    set_range(Family::Market, 0xF6, 0xF9);
    return table;
}

// Evaluated by the compiler, so an opcode outside 0 to 255 in the lists above breaks the build
// instead of writing past the array.
constexpr std::array<Family, 256> families = dispatch_table();

}  // namespace

DecodeResult apply_opcode(std::uint8_t opcode, protocol::InputMessage& body, const dat::Things& things,
                          CreatureNames& names, GameState& state) {
    switch (families[opcode]) {
        case Family::Session: return opcodes::session::apply(opcode, body, things, names, state);
        case Family::Player: return opcodes::player::apply(opcode, body, things, names, state);
        case Family::QuickLoot:
            // Replaces the whole record; the parser's protocol error is wrapped to fit the result
            // type.
            state.quick_loot = KEMU_TRY_MAP(quickloot::parse_loot_containers(body), GameError::from_protocol);
            return {};
        case Family::Map: return opcodes::map::apply(opcode, body, things, names, state);
        case Family::Ambient: return opcodes::ambient::apply(opcode, body, things, names, state);
        case Family::Creatures: return opcodes::creatures::apply(opcode, body, things, names, state);
        case Family::Containers: return opcodes::containers::apply(opcode, body, things, names, state);
        case Family::TradeShop: return opcodes::trade_shop::apply(opcode, body, things, names, state);
        case Family::Windows: return opcodes::windows::apply(opcode, body, things, names, state);
        case Family::Chat: return opcodes::chat::apply(opcode, body, things, names, state);
        case Family::Market: return opcodes::market::apply(opcode, body, things, names, state);
        case Family::None: return std::unexpected(GameError::unhandled_opcode(opcode));
    }
    // Each enumerator returns above; this covers a value outside the enumeration.
    return std::unexpected(GameError::unhandled_opcode(opcode));
}

}  // namespace kemu::game
