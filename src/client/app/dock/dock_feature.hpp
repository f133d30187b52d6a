#pragma once
// The dock as a feature of the application: the side panels and container windows in their columns (`Dock`,
// client/dock_model), restored from the character's dock file on entering the world and saved whenever its saved form
// changes; the geometry the layout engine is fed and the fitting that keeps the columns in the window; what the
// mouse does on the dock; and the side-panel roots with their bodies, which each panel's own feature brings.
// The core calls it through ClientApp's dock entries (dock_entries.hpp) at fixed points of the frame, the input
// path and the session, and through its steps among the input routing's. It reaches the core, and the features whose panels and
// windows it docks, through their own types. UI thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/app/feature.hpp"
#include "client/chrome/dock_panel/keys.hpp"
#include "client/dock_model/dock.hpp"
#include "client/dock_model/dock_key.hpp"
#include "client/dock_model/layout.hpp"
#include "client/input_model/routing.hpp"
#include "client/persist/records.hpp"
#include "graphics/color.hpp"
#include "platform/keys.hpp"

namespace kemu::graphics {
struct Layer;
}
namespace kemu::ui::tree {
class Ui;
class Element;
}
namespace kemu::ui::paint {
class Canvas;
}
namespace vandel::chrome::dock_panel {
struct DockPanel;
}
namespace vandel::dock_model {
struct DockMsg;
}

namespace vandel::app::dock {

// The dock's feature names its model's types (`DockKind`, `ItemFrame`, ...) as its own.
using namespace dock_model;

// The layer floating panels are painted in, above the docked ones.
kemu::graphics::Layer floating_panel_layer();

class DockFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The dock's messages (dock/dock_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    // Where no container window stands, a floating panel the HUD pass draws (trade, the two trackers) keeps the
    // pointer from the docked panels beneath it (pointer.cpp).
    bool covers_docked_panels(float x, float y) const override;
    // Its own root (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;
    // ---- Restore, container windows and saving (world_stay.cpp, dock_state.cpp)
    // Entering the world: the dock file of the character in play gives the column counts, the fixed panels'
    // places and the container windows' places waiting for their containers; nothing is fitted or saved until
    // the first world update's grace time is over.
    void restore_dock();
    // Leaving the world: saved at once, then the container windows go.
    void leave_dock();
    // Writes the dock file when its saved form changed; never while the dock waits (entry restore or its
    // grace time) or without a character's file.
    void persist_dock();
    // The same without waiting for the grace time (leaving, the quit dialog's exit).
    void persist_dock_now();
    // Whether the dock waits: the entry restore is pending or its grace time has not passed.
    bool dock_waiting() const;
    // Puts a just-added restored item into its column, or hides it until its column exists.
    void place_restored(std::size_t index, Placement placement);
    // Drops hidden records and recently placed kinds whose item is gone or shown again.
    void prune_hidden();
    // Hidden items whose column will not come back go to the last column of their side.
    void settle_hidden();
    // The window of a container the server opened during the grace time, at the place its saved record gives:
    // below the restored items the file put above it, pushing down what stands at its order.
    void place_saved_container(DockKind kind, const SavedDock& record, float natural);
    // The window of any other container: in the column of the window it was opened from (right below it when
    // that stands docked there), else at the end of the column the settings name.
    void place_new_container(DockKind kind, bool has_parent, float natural);

    // ---- Geometry and fitting (geometry.cpp, fitting.cpp, columns.cpp)
    // One rectangle and one top per column, the left side first; both empty without a renderer.
    std::pair<std::vector<kemu::graphics::Rect>, std::vector<float>> canonical_cols() const;
    std::optional<kemu::graphics::Rect> extra_big_side_rect(bool left_side) const;
    // The copy of the items that is laid out and fitted: hidden kinds have no size, a Map View in a Big Slot
    // always fills it.
    std::vector<DockItem> laid_out_dock_items() const;
    // The resolved layout of that copy, through the memo; valid until the next call with other inputs.
    const DockLayout& dock_layout() const;
    std::optional<std::size_t> dock_index_of(DockKind kind) const;
    bool dock_kind_visible(DockKind kind) const;
    // The least height fitting shrinks the item to (a paged open container's window 80, else 58 for
    // containers; what its buttons need for the Map View; the panel table for the other panels).
    float dock_min_height(const DockItem& item) const;
    void hide_for_height(std::size_t index);
    // Where the player has the item: the place fitting moved it from, the column the window lost that it
    // stands in for, else where it stands (a regular column).
    DockHome own_place(std::size_t index) const;
    // Fitting moves the item to the bottom of another column; it keeps the place it came from.
    void move_for_height(std::size_t index, std::uint64_t column);
    // Relieves one column (no suspension check, no save); the pinned item may leave it only when `pinned_moves`.
    void fit_dock_column(std::size_t column, std::optional<DockKind> pinned, bool pinned_moves = true);
    // Fits one item that was opened, shown, moved or expanded, relieves its column, saves.
    void fit_docked_in(DockKind kind, bool may_move = true);
    // Brings back items hidden for height where there is room, gives back the room fitting took from
    // items, relieves every column, saves.
    void fit_dock_columns();
    // Items that fitting shrank grow back towards their height while their column has room.
    void give_room_back();
    // The frame build's dock step: the column counts follow the window, and a changed signature refits.
    void dock_frame_step();
    // Says where the docked items stand after a fit, when that changed ("dock: fitted items= name:x,y,w,h ...",
    // ":shown=h" after an item its column cuts short, "name:hidden" for one waiting for room).
    void log_dock_fitted();
    // The same, as the frame's housekeeping takes it.
    void fit_to_window(kemu::base::SteadyTime) { dock_frame_step(); }
    // Whether the HUD with these column counts fits the window (true without a renderer).
    bool cols_fit(std::uint64_t left, std::uint64_t right) const;
    // Adds or removes one column at the inner edge of a side; an added column takes back its items.
    void change_col(bool left_side, bool grow);
    // The column buttons: one more or one fewer column on a side when allowed; remembered as wanted, saved.
    void adjust_cols(bool left_side, bool add);

    // ---- Interaction (queries.cpp, pointer.cpp, dock_root_sync.cpp)
    std::optional<ItemFrame> dock_item_frame(DockKind kind) const;
    std::optional<kemu::graphics::Rect> dock_title_rect(DockKind kind) const;
    std::optional<kemu::graphics::Rect> dock_grip_rect(std::uint64_t panel) const;
    std::vector<DockKind> dock_items_topmost() const;
    std::optional<DockKind> dock_close_at(float x, float y) const;
    std::optional<DockKind> dock_collapse_at(float x, float y) const;
    std::optional<DockKind> dock_item_at_title(float x, float y) const;
    std::optional<DockKind> dock_resize_at(float x, float y) const;
    std::optional<std::uint64_t> floating_panel_at(float x, float y) const;
    // The first side panel in dock order (not a container, not collapsed, shown) whose body holds the point.
    std::optional<std::uint64_t> docked_panel_body_at(float x, float y) const;
    // The frame of a shown panel taller than its title strip (a collapsed one only in a Big Slot).
    std::optional<kemu::graphics::Rect> header_panel_rect(std::uint64_t panel) const;
    bool big_slot_accepts(DockKind kind, bool left_side) const;
    void toggle_collapsed(DockKind kind);
    // The close button of a panel: its switch goes off (only off), trade is refused, the tracker dismissed.
    void close_dock_panel(std::uint64_t panel);
    // The input path's entry points: a left press, a move with the left button held, the left release and
    // the loss of the pointer. The first three answer whether the dock took the event.
    bool dock_left_press(float x, float y);
    bool dock_left_move(float x, float y);
    // After the interface took a move: a docked panel the tree carries follows the pointer, its floating
    // place the pointer less where it was taken. Never ends the steps that follow the interface.
    bool follow_carried_panel(const kemu::platform::InputEvent& event);
    bool dock_left_release(float x, float y);
    void cancel_dock_drags();
    // The input path's one call for pointer events, before the panels' roots see them: a grip of the dock
    // root keeps its press, the dock takes the rest of what lands on it; drags carried by the dock root's
    // grips follow the pointer too but leave the event to the root.
    input_model::TakerResult route_dock_pointer(const kemu::platform::InputEvent& event);
    // Its steps among the game world's takers (app/features.cpp): the pointer events the docked panels may
    // have reach route_dock_pointer first; with no modal window open, the wheel over a docked panel's body
    // scrolls it.
    input_model::TakerResult dock_frames_pointer(input_model::GameEvent& game);
    input_model::TakerResult docked_panel_wheel(input_model::GameEvent& game);
    // Its steps in the mouse routes (app/features.cpp; pointer.cpp): a right click, both buttons or a carried
    // item's release over a floating panel the HUD draws (the trade, the trackers: their own steps had it
    // first) acts on nothing beneath it. A left press there is the dock's own, among the game world's takers;
    // the panels the UI draws keep the pointer in their roots or pass it to their own steps.
    bool hud_drawn_panel_floats_at(float x, float y) const;
    bool right_click_on_floating_panel(kemu::platform::Modifiers modifiers, float x, float y);
    bool both_buttons_on_floating_panel(float x, float y);
    bool drop_on_floating_panel(LeftRelease& release);
    // Ends a dock drag as a drop at the core's `drag_pointer`, ends resizes, saves.
    void left_up_dock_drop();
    // The outline of where the dragged floating item would land, in logical units.
    std::optional<kemu::graphics::Rect> dock_drop_slot_logical() const;
    std::optional<DockKey> dock_key() const;
    // HUD pixels per logical unit of the toolkit.
    float dock_ui_scale() const;
    void apply_dock_message(const DockMsg& msg);
    // Keeps "hud/dock" in step with its key (frozen during a dock drag) and raises it over the panel roots.
    void sync_dock_root(kemu::ui::tree::Ui& tree);
    // Paints "hud/dock" (the column buttons' arrows and a dragged panel's drop outline) in the floating panels'
    // layer, after them: it takes presses above every panel root, so it is seen above them too.
    void paint_dock_root(kemu::ui::tree::Ui& tree, kemu::ui::paint::Canvas& canvas) const;

    // ---- Side-panel roots (panel_roots.cpp)
    // Opens, rebuilds or closes the eight panel roots by their keys, then raises floating ones.
    void sync_panel_roots(kemu::ui::tree::Ui& tree);
    // Layer and opacity of a floating panel's root; none for a docked one.
    std::optional<std::pair<kemu::graphics::Layer, float>> panel_root_band(std::string_view root) const;
    std::vector<std::pair<std::string_view, std::optional<std::pair<kemu::graphics::Layer, float>>>>
    paint_panel_roots() const;
    // The battle, VIP and party rows as laid out, and the core's creature hits of the HUD panels from them.
    void refresh_panel_hits();
    // Scrolls a panel's list by wheel notches (22 px a notch for the battle list, 30 for the others).
    void scroll_dock_panel(std::uint64_t panel, float delta);

    // The columns, their items, the hidden and displaced ones, the drags and what is remembered between saves.
    Dock dock;
    // The dock file of the character in play; the dock layout itself comes with the dock.
    std::optional<persist::fs::path> dock_path;
    // The dock as last fitted: the frame step refits only when the window, the column counts, the room the
    // columns have (a Big Slot taking their tops) or the shown items and their places changed (an item dropped
    // elsewhere, collapsed or expanded frees or takes room).
    struct DockFitMemo {
        struct Entry {
            DockKind kind;
            bool shown = false;
            std::uint64_t column = 0;
            bool docked = false;
            bool collapsed = false;
            bool operator==(const Entry&) const = default;
        };
        std::uint32_t width = 0, height = 0;
        std::uint64_t left = 0, right = 0;
        std::vector<kemu::graphics::Rect> columns;
        std::vector<float> tops;
        BigSlots big;
        std::vector<Entry> items;
        bool operator==(const DockFitMemo&) const = default;
    };
    std::optional<DockFitMemo> dock_fit_memo;
    // The items of the last "dock: fitted" line.
    std::string last_fitted;
    // The key "hud/dock" was built from; the geometry queries resolve the layout through the memo.
    std::optional<DockKey> dock_root_key;
    mutable LayoutMemo dock_memo;
    // The keys the eight panel roots were built from.
    chrome::dock_panel::PanelsBuilt panels_built;
    // The rows of the side panels' lists as laid out, for the mouse routing (filled as the panels come).
    std::vector<std::pair<kemu::graphics::Rect, std::uint32_t>> battle_row_hits, vip_row_hits, party_invite_hits;
    std::optional<kemu::graphics::Rect> party_rows_rect;
};

}  // namespace vandel::app::dock
