#pragma once
// ClientApp's names for the entries of the party panel. The record inherits them; each forwards to the feature
// (party_feature.hpp), which the feature host owns. UI thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace kemu::ui::tree {
class Ui;
class Element;
}
namespace vandel::hud::dock_panel {
struct DockPanel;
struct PanelKey;
}
namespace vandel::hud::party {
struct RingArrow;
}

namespace vandel::app::party {

class PartyFeature;

class PartyEntries {
public:
    // Run each frame before the panel roots.
    void refresh_party_panel();
    std::uint64_t party_content_key() const;
    kemu::ui::tree::Element party_body(const hud::dock_panel::PanelKey& key) const;
    void decorate_party_frame(hud::dock_panel::DockPanel& frame) const;
    void refresh_party_hits(const kemu::ui::tree::Ui& tree);
    bool click_party_join(float x, float y);
    // For the HUD pass: the invitation banner's lines and the darts towards far members.
    std::vector<std::string> party_invite_lines() const;
    std::vector<hud::party::RingArrow> party_ring_arrows() const;

    // Set once when the features are declared.
    PartyFeature* party = nullptr;
};

}  // namespace vandel::app::party
