// Where a left press would pick up an item: the places a drag may start from, in their declared order
// (app/features.cpp), the first whose place holds the point deciding. The press route stores the answer; the
// drop reads it.

#include "client/app/drag/item_drag_origin.hpp"

#include "client/app/client_app.hpp"
#include "game/item_types.hpp"

namespace vandel::app::drag {

std::uint8_t carried_count(const kemu::dat::Things* types, std::uint16_t item, std::uint8_t count) {
    const bool fluid = types != nullptr && (kemu::game::item_has_flag(*types, item, kemu::dat::flag::fluid_container) ||
                                            kemu::game::item_has_flag(*types, item, kemu::dat::flag::splash));
    return fluid || count > 0 ? count : 1;
}

}  // namespace vandel::app::drag

namespace vandel {

std::optional<app::drag::ItemDragOrigin> ClientApp::item_drag_origin(bool ctrl, float x, float y) const {
    std::optional<app::drag::ItemDragOrigin> origin;
    drag_origins.run(ctrl, x, y, origin);
    return origin;
}

}  // namespace vandel
