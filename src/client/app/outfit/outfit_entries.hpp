#pragma once
// ClientApp's names for the entries of the outfit dialog. The record inherits them; each forwards to the feature
// (outfit_feature.hpp), which the feature host owns. UI thread only.

#include "base/clock.hpp"

namespace kemu::game {
struct OutfitWindow;
}

namespace vandel::app::outfit {

class OutfitFeature;

class OutfitEntries {
public:
    void show_outfit_window(const kemu::game::OutfitWindow& window);
    void apply_outfit();
    void ensure_outfit_presets();
    void save_outfit_presets();
    void outfit_preset_rename_commit();
    void sync_outfit_root();
    void paint_outfit_root(kemu::base::SteadyTime now);

    // Set once when the features are declared.
    OutfitFeature* outfit = nullptr;
};

}  // namespace vandel::app::outfit
