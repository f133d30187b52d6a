#pragma once
// The root "hud/actionbars": a screen-sized area holding one strip per shown bar, each with its cells and
// its lock button. The root is rebuilt only when its key changes; every cell reads its face from the
// application each frame, so edits, the fired overlay and the drop highlight show without a rebuild.

#include <cstdint>
#include <functional>

#include "client/app/hotkeys/bar_geom.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::hotkeys {

// What the root reads from the application (kept as functions: the widgets never see the application type).
struct BarsHooks {
    std::function<CellFace(kemu::ui::AppRef, std::uint64_t bar, std::uint64_t cell)> face;
    // The cell may be dragged: it holds a binding and the bars are unlocked.
    std::function<bool(kemu::ui::AppRef, std::uint64_t bar, std::uint64_t cell)> draggable;
    // The cell holds a binding that the locked bars keep in place: a press carried off it says so.
    std::function<bool(kemu::ui::AppRef, std::uint64_t bar, std::uint64_t cell)> held_by_lock;
    // Nothing over the bars covers the pointer: a drop may land on a cell.
    std::function<bool(kemu::ui::AppRef)> drop_open;
};

kemu::ui::tree::RootSpec actionbars_root(const BarsKey& key, BarsHooks hooks);

}  // namespace vandel::app::hotkeys
