#pragma once
// The minimap and the full map as a feature of the application: the squares the character has seen and their
// hand-off to the saver's thread, how the Map View panel and the full map look at them (`State`, minimap.hpp),
// the map marks with their file and icons, the full map's keys and pointer, and the mark menu. The full map is
// drawn over the whole surface in the band, its toolbar root kept in step, and modal to everything but its own
// shortcut. ClientApp's minimap entries forward here (minimap_entries.hpp). UI thread only, but for the saver's
// own thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "base/clock.hpp"
#include "client/app/feature.hpp"
#include "client/app/minimap/fullmap_msg.hpp"
#include "client/app/minimap/map_view_msg.hpp"
#include "client/app/minimap/minimap.hpp"
#include "client/mapmarks/map_marks.hpp"
#include "client/mapmarks/mark_icons.hpp"
#include "client/persist/records.hpp"
#include "game/minimap.hpp"
#include "graphics/layers.hpp"

namespace kemu::game {
struct GameState;
}
namespace kemu::ui::tree {
class Ui;
class Element;
}
namespace kemu::ui::paint {
class Canvas;
}
namespace vandel::app::minimap {
struct MinimapView;
}
namespace vandel::chrome::dock_panel {
struct PanelKey;
}
namespace vandel::persist {
class MinimapSaver;
}

namespace vandel::app::minimap {

class MinimapFeature final : public CoreFeature {
public:
    // The saver's thread starts here, when the application is made.
    explicit MinimapFeature(Core& core);
    ~MinimapFeature() override;

    // A world update's squares join the minimap once the walking glides took its map (only with a map and a
    // type table); once its messages and windows are merged, the minimap may leave for the saver.
    void merge_world(const kemu::game::GameState& next, MergeStage stage) override;
    // The full map over the whole surface, with the player, the party, the pin and the marks.
    void band_step(kemu::base::SteadyTime now) override;
    bool covers_map() const override;
    // The full map toolbar's messages and the Map View panel's (app/minimap/fullmap_msg.hpp, map_view_msg.hpp)
    // come here.
    void routes(MessageRoutes& routes) override;
    void sync_roots(const SyncPass& pass) override;
    // The full map is modal, except to its own shortcut.
    bool modal_open(std::optional<ToggleId> except_toggle) const override;

    // Hands the minimap to the saver when it changed and its file is known; unless `closing`, at most once
    // per minute (frame_loop.hpp's minimap_handoff_due).
    void hand_off_minimap(bool closing);
    // The same at once, whenever it changed: leaving the world, or saving what leaving saves.
    void hand_off_minimap_now();
    // The run ends: the last hand-off, and the saver writes every file it was handed before it stops.
    void closing() override;
    // The Map View panel and the full map (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // ---- The character's minimap and marks (minimap_app.cpp)
    // The minimap of the character entering the world, from its file (or its copy of an older installation).
    void load_minimap();
    // The marks and the views of the character that left.
    void forget_character_maps();

    // ---- Panel zoom and views (minimap_app.cpp)
    // Loads the panel zoom of the character in play once.
    void ensure_minimap_prefs();
    // The frame's housekeeping: the progress-bar art of the mark icons lent to the HUD and window cells.
    void lend_progressbar_art(kemu::base::SteadyTime now);
    // The frame's housekeeping: the preferences, and the view back on the player when the player moves.
    void follow_player(kemu::base::SteadyTime now);
    // Takes the zoom as given, clamped into 0.5..8, and saves it in the record "minimap".
    void set_minimap_zoom(float zoom);
    // The view of the Map View panel's well or of the full map under a screen point; none where neither shows
    // (a window over the panel, a point off the well).
    std::optional<MinimapView> map_view_at(float x, float y) const;
    // The full map over the window, centred on its own centre or on the player.
    std::optional<MinimapView> fullmap_view() const;
    // The application tooltip's sources: while the full map is open it alone answers, and only while nothing
    // stands over it (a pin, a mark, a town); then the Map View panel's marks.
    bool fullmap_tooltip(float x, float y, std::optional<std::pair<std::string, bool>>& tooltip) const;
    bool map_view_tooltip(float x, float y, std::optional<std::pair<std::string, bool>>& tooltip) const;
    // A map the houses page opened goes back to that page.
    void close_fullmap();
    // Closes the full map, or opens it following the player again (its zoom kept): the Map View's button and
    // the full map's shortcut.
    void toggle_fullmap();
    bool fullmap_shown() const { return view.fullmap_open; }
    // A toolbar button (or its key): floor steps fix the centre on a floor, zoom doubles or halves within
    // 0.125..8, recentre follows the player again, close closes the map. Ignored while the full map is closed.
    void apply(const FullMapMsg& msg);
    void step_fullmap_floor(std::int32_t step);

    // ---- The Map View panel (map_view_msgs.cpp, map_view_panel.cpp)
    // Its floor, zoom, reset and full-map messages, and the wheel over its well.
    void apply_map_view_message(const MapViewMsg& msg);
    // Among the game world's takers, with no modal window open (map_view_input.cpp): the wheel over the well
    // zooms in (a step away) or out, with Ctrl alone the floor shown goes up or down one, with Shift or Alt
    // nothing changes, and the event is taken whenever the pointer is over the well; Alt (without Ctrl or
    // Shift) and an arrow key, while the Map View is shown in the world, move the view max(round(1 / zoom), 1)
    // squares that way, where it stays until the player moves.
    input_model::TakerResult map_view_wheel(input_model::GameEvent& game);
    input_model::TakerResult alt_arrow_pan(input_model::GameEvent& game);
    // Among the gestures every mouse gesture's end ends (app/features.cpp): the Map View's pan drag and the
    // full map's press (map_view_input.cpp).
    void end_map_drags();
    kemu::ui::tree::Element mapview_body(const chrome::dock_panel::PanelKey& key) const;
    // Paints one side-panel root with the painter its pictures need (the minimap painter for "hud/mapview",
    // the panel painter for the others), in its band when it floats; false when the root is not open.
    bool paint_panel_root(kemu::ui::tree::Ui& tree, std::string_view id, kemu::ui::paint::Canvas& canvas,
                          std::optional<std::pair<kemu::graphics::Layer, float>> band);

    // ---- Map marks (minimap_app.cpp)
    // A one-row context menu to create or delete a mark at the point; false when no map is there.
    bool open_map_mark_menu(float x, float y);
    // Reads the map marks of the character that entered; a file that cannot be read is left alone and the
    // marks are not saved over it this session.
    void load_map_marks();
    // Saves the marks when their file is known; otherwise logs that they could not be saved.
    void save_map_marks();

    // ---- Its steps in the mouse routes (app/features.cpp; map_view_input.cpp)
    // A click in the Map View's well walks to the square shown there; a point that maps off the map's
    // coordinates is an ordinary click on the world instead.
    bool click_on_map_view(kemu::platform::Modifiers modifiers, float x, float y);
    // A right click on the minimap opens the mark menu when one is there.
    bool right_click_mark_menu(kemu::platform::Modifiers modifiers, float x, float y);
    // A left press over the Map View's well starts a pan drag there (a release without a drag is a click, which
    // walks); each move of the drag pans the view by the whole squares the pointer travelled (the map follows
    // the pointer), the remainder carried over to the next move; the release ends the drag.
    bool press_on_map_view(kemu::platform::Modifiers modifiers, float x, float y);
    bool drag_map_view(float x, float y, float dy);
    bool release_ends_pan(LeftRelease& release);

    // ---- The full map's input (fullmap_keys.cpp, fullmap_pointer.cpp)
    // Its keys and wheel while it is the open window; what they leave goes to its pointer.
    input_model::TakerResult fullmap_keys(const kemu::platform::InputEvent& event);
    // A left press drags the map once it moved more than 4 px, else its release walks to the square under it;
    // a right click opens the mark menu there.
    input_model::TakerResult fullmap_pointer(const kemu::platform::InputEvent& event);

    // The squares the character has seen; copied whole on hand-off, so the saver encodes and writes on its
    // own thread. The file is known while a character is in play.
    kemu::game::minimap::Minimap map;
    bool changed = false;
    std::optional<persist::fs::path> path;
    // Replaced by a fresh one on every allowed close, so later hand-offs are still accepted.
    std::unique_ptr<persist::MinimapSaver> saver;
    State view;
    // The marks of the character in play, and their file while it could be read.
    mapmarks::MapMarks marks;
    std::optional<persist::fs::path> marks_path;
    // Loaded with the renderer on every resume.
    mapmarks::MarkIcons mark_icons;
};

}  // namespace vandel::app::minimap
