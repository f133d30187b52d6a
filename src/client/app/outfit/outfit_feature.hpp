#pragma once
// The outfit dialog as a feature of the application: the dialog (`OutfitDialogState`) opened from the server's
// outfit window, changed by its window's messages and the keys, applied into one set-outfit command; the
// character's presets kept in their record; the window "outfit" kept in step and painted by the modal band with
// the painter that draws the looks. The core reaches it through the feature host; ClientApp's outfit entries
// forward here; the modal keys use this interface. UI thread only.

#include <optional>
#include <vector>

#include "base/clock.hpp"
#include "client/app/feature.hpp"
#include "client/app/outfit/outfit_dialog.hpp"
#include "client/app/outfit/outfit_msg.hpp"
#include "client/persist/records.hpp"

namespace vandel::app::outfit {

class OutfitFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The window's messages (app/outfit/outfit_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    // The update's outfit windows open the dialog once its messages stand on screen.
    void merge_world(const kemu::game::GameState& next, MergeStage stage) override;
    // Each frame the band keeps the root in step and, while the dialog is open, paints it.
    void band_step(kemu::base::SteadyTime now) override;
    // The event pass keeps the root in step before the interface sees the event.
    void sync_roots(const SyncPass& pass) override;
    // While open it is modal and stands over the map.
    bool covers_world(float x, float y) override;
    bool modal_open(std::optional<ToggleId> except_toggle) const override;
    // Leaving the game closes it.
    void leave_game() override;
    // The server's outfit window (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    bool open() const { return dialog.has_value(); }
    // Opened from the server's window, or rebuilt in place when open.
    void show(const kemu::game::OutfitWindow& window);
    // Sends the chosen look (when connected) and closes the dialog.
    void apply_outfit();
    void apply(const OutfitMsg& msg);
    // While open it keeps every key, typed character and wheel turn: the search, or the rename field while
    // renaming.
    input_model::TakerResult keys(const kemu::platform::InputEvent& event);
    // The current character's presets, read once per character.
    void ensure_outfit_presets();
    // Saves the presets into the character's record and shows them in the open dialog.
    void save_presets();
    // Ends the renaming, naming the selected preset with the field's trimmed text.
    void outfit_preset_rename_commit();
    // The root "outfit" follows the dialog (outfit_root.cpp).
    void sync_outfit_root();
    // The root painted with the looks' painter (outfit_root.cpp).
    void paint_root(kemu::base::SteadyTime now);

    std::optional<OutfitDialogState> dialog;
    // The presets of the character they were last read for; the open dialog shows a copy.
    std::vector<OutfitPreset> preset_list;

private:
    // Whose presets `preset_list` holds; none before the first read.
    std::optional<persist::CharacterKey> m_presets_for;
    // The key the open root "outfit" was built from; none while it is closed.
    std::optional<OutfitKey> m_root_key;
};

}  // namespace vandel::app::outfit
