// How the store opens: from the equipment panel's Store button, with the site's catalogue and the balance it
// answered, on each of its tabs, and the confirmation its Buy asks. UI thread only.

#include <string>

#include "client/app/core.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/app/store/store_msg.hpp"
#include "client/app/store/store_ui.hpp"

namespace vandel::app::store {

namespace {

// One product of each tab, as the site lists them; the Useful tab's has two variants.
std::vector<StoreOffer> site_catalogue() {
    std::vector<StoreOffer> offers;
    const auto offer = [&](std::uint32_t id, StoreTab tab, std::string group, std::optional<std::string> variant,
                           std::uint32_t points) {
        StoreOffer o;
        o.id = id;
        o.description = group;
        o.group = std::move(group);
        o.variant = std::move(variant);
        o.points = points;
        o.tab = tab;
        offers.push_back(std::move(o));
    };
    offer(11, StoreTab::Useful, "Magic Long Sword", "One-handed", 750);
    offer(12, StoreTab::Useful, "Magic Long Sword", "Two-handed", 900);
    offer(21, StoreTab::Runes, "Sudden Death Rune", std::nullopt, 120);
    offer(31, StoreTab::Protection, "Gold Pouch Protection", std::nullopt, 250);
    offer(41, StoreTab::Outfits, "Addons of the Hunter", std::nullopt, 870);
    offer(51, StoreTab::Mounts, "Widebelly", std::nullopt, 690);
    offer(61, StoreTab::Vip, "VIP Account (30 days)", std::nullopt, 250);
    return offers;
}

}  // namespace

void StoreFeature::window_roots(std::vector<RootOpening>& roots) {
    const auto open_on = [this](std::uint64_t tab) {
        window.open = true;
        window.offers = OffersLoaded{site_catalogue()};
        window.coins = 1250;
        core.features.apply(ui_bridge::UiMsg{StoreMsg{StoreMsg::Kind::SelectStoreTab, tab}});
    };
    for (std::uint64_t tab = 0; tab < tab_count; ++tab) {
        roots.push_back({std::string(root_name), "tab " + std::to_string(tab), false, [open_on, tab] { open_on(tab); }});
    }
    roots.push_back({std::string(confirm_name), "", false, [this, open_on] {
                         open_on(0);
                         core.features.apply(ui_bridge::UiMsg{StoreMsg{StoreMsg::Kind::ClickBuy, 0}});
                     }});
}

}  // namespace vandel::app::store
