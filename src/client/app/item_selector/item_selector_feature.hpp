#pragma once
// The item selector as a feature of the application: the picker opened on an action-bar cell
// (`ItemSelectorState`), its window "item_select" kept in step, its messages and keys, and the confirmed choice
// put into the cell (or into the assign window open on the same cell). The core reaches it through the
// feature host; ClientApp's item selector entries forward here; other features use this interface. UI thread
// only.

#include <cstddef>
#include <optional>

#include "client/app/feature.hpp"
#include "client/app/item_selector/item_selector_msg.hpp"
#include "client/item_selector_model/item_selector.hpp"

namespace vandel::app::item_selector {

class ItemSelectorFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The selector's messages (item_selector_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    void sync_roots(const SyncPass& pass) override;
    // While open it is modal and stands over the map.
    bool covers_world(float x, float y) override;
    bool modal_open(std::optional<ToggleId> except_toggle) const override;
    // Leaving the game closes it.
    void leave_game() override;
    // The picker on a cell (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    bool open() const { return state.has_value(); }
    // Opens it on a cell (replacing an open one), seeded with the cell's item or the id typed in the assign
    // window open on that cell; nothing for a cell past the bars.
    void open_item_selector_on(std::size_t bar, std::size_t cell);
    // Closes it and puts the choice into the cell; an item a cell may not hold leaves the cell as it was.
    void confirm_item_selector();
    void close() { state.reset(); }
    // Moves the choice `delta` rows through the list, scrolling it into view.
    void step_item_selection(int delta);
    void apply(const ItemSelectorMsg& msg);
    input_model::TakerResult keys(const kemu::platform::InputEvent& event);
    // The window follows the state, rebuilt when the Options window opens or closes under it.
    void sync_item_select_root(bool inert);

    std::optional<item_selector_model::ItemSelectorState> state;
    // The bar of the cell it was opened on.
    std::size_t bar = 0;

private:
    // Whether the window was built over the Options window; none while it is not built.
    std::optional<bool> m_built_over_options;
};

}  // namespace vandel::app::item_selector
