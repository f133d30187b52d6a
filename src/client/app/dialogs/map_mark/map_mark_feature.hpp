#pragma once
// The map-mark dialog as a feature of the application: the description and the icon of the mark that "Create
// mark" places on a square, stored in the marks when saved; its window "map_mark", rebuilt only for another
// square, its messages and its keys. The core reaches it through the feature host; ClientApp's dialog entries
// forward here (dialogs_entries.hpp); the context menu opens the dialog. UI thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "client/app/dialogs/map_mark/map_mark_msg.hpp"
#include "client/app/feature.hpp"
#include "game/world.hpp"

namespace vandel::app::dialogs::map_mark {

// The open mark dialog: the text typed, the square and the chosen icon.
struct MarkDialog {
    std::string text;
    kemu::game::world::Position position;
    std::uint8_t icon = 0;
};

class MapMarkFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The dialog's messages (map_mark_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    void sync_roots(const SyncPass& pass) override;
    // While open it is modal and stands over the map.
    bool covers_world(float x, float y) override;
    bool modal_open(std::optional<ToggleId> except_toggle) const override;
    // The dialog closes unsaved: the mark was for the world that was left.
    void leave_game() override;
    // The dialog on a square (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    void sync_map_mark_root();
    void apply(const MapMarkMsg& msg);
    // Its keys type the description (at most 100 characters), Enter saves, Escape cancels.
    input_model::TakerResult keys(const kemu::platform::InputEvent& event);
    // Stores the mark of the open dialog and saves the marks.
    void commit_mark_dialog();

    std::optional<MarkDialog> dialog;
    // The square the open window was built for.
    std::optional<kemu::game::world::Position> root_key;
};

}  // namespace vandel::app::dialogs::map_mark
