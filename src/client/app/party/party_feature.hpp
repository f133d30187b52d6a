#pragma once
// The party panel as a feature of the application: the view and layout of each frame (`PartyView`,
// `PartyLayout`), the panel's body, frame and Join hits, joining a party, and what the HUD pass draws of the party
// (invitation lines, ring arrows). The core reaches it through the feature host. UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/app/feature.hpp"
#include "client/app/party/party_panel.hpp"
#include "client/app/party/party_ui.hpp"

namespace kemu::ui::tree {
class Ui;
class Element;
}
namespace vandel::chrome::dock_panel {
struct DockPanel;
struct PanelKey;
}

namespace vandel::app::party {

class PartyFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The party panel in a party (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // Each frame before the panel roots: the view, and in the game world with the panel shown, its layout with
    // the scroll kept inside the rows.
    void refresh_panel();
    std::uint64_t content_key() const;
    kemu::ui::tree::Element body(const chrome::dock_panel::PanelKey& key) const;
    // The member count (and the invited, when any) in the panel's title.
    void decorate_frame(chrome::dock_panel::DockPanel& frame) const;
    void refresh_hits(const kemu::ui::tree::Ui& tree);
    // A click on an invitation's Join button joins that leader's party (only while connected).
    bool click_join(float x, float y);
    // Its step in the left click's route (app/features.cpp).
    bool click_on_invitation(kemu::platform::Modifiers modifiers, float x, float y);
    // The darts around the player towards far members, for the HUD pass.
    std::vector<RingArrow> ring_arrows() const;

    std::shared_ptr<const PartyView> view;
    std::shared_ptr<const PartyLayout> layout;
    // What the last "party: rows laid out" line said, so that it is said again only on a change.
    std::string logged_rows;
};

}  // namespace vandel::app::party
