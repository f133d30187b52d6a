// What the cyclopedia asks the server: a tab's data on selection, Retry, opening from the top menu or the
// bestiary tracker, and a creature's detail. A list request clears the list's unavailable flag and arms its
// 5 s deadline before it leaves. UI thread.

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

#include <spdlog/spdlog.h>

#include "client/app/core.hpp"

namespace vandel::app::cyclopedia {

namespace {

using kemu::game::cyclopedia::Catalog;
using Request = net::CyclopediaRequest;

// Asks for what the tab shows: its list, the charms, or the houses' journal, listing and selected house.
void ask_tab_data(CyclopediaFeature& cyclopedia, CyclopediaTab tab) {
    switch (tab) {
        case CyclopediaTab::Items: return cyclopedia.request_cyclopedia_list(Catalog::Items);
        case CyclopediaTab::Bestiary: return cyclopedia.request_cyclopedia_list(Catalog::Bestiary);
        case CyclopediaTab::Archive: return cyclopedia.request_cyclopedia_list(Catalog::Spells);
        case CyclopediaTab::Charms: return cyclopedia.request_charms();
        case CyclopediaTab::Houses: return cyclopedia.enter_houses();
    }
}

}  // namespace

void CyclopediaFeature::select_cyclopedia_tab(CyclopediaTab tab) {
    if (tab == ui.tab) return;
    ui.tab = tab;
    ask_tab_data(*this, tab);
}

void CyclopediaFeature::retry_cyclopedia() {
    if (ui.tab == CyclopediaTab::Houses) return;
    ask_tab_data(*this, ui.tab);
}

void CyclopediaFeature::request_cyclopedia_list(Catalog list) {
    // Offline the list cannot be asked: its tab shows that it could not be loaded, with Retry, rather than
    // "Loading…" for an answer that cannot come.
    if (!core.net) {
        cache.unavailable(list) = true;
        return;
    }
    cache.unavailable(list) = false;
    std::string version = cache.version(list).value_or(std::string());
    Request request;
    switch (list) {
        case Catalog::Items: request.value = Request::Items{std::move(version)}; break;
        case Catalog::Spells: request.value = Request::Spells{std::move(version)}; break;
        case Catalog::Bestiary: request.value = Request::Bestiary{std::move(version)}; break;
    }
    cache.expect(list, core.clock.now());
    // A send the network thread can no longer take runs into the deadline like an answer that never came.
    core.send_game_command(net::cmd::Cyclopedia{std::move(request)});
}

void CyclopediaFeature::open_bestiary_creature(std::uint16_t id) {
    auto& bestiary = ui.bestiary;
    using View = bestiary::BestiaryView;
    bestiary.push(View{View::Creature{id}});
    if (bestiary.details.contains(id) || bestiary.requested.contains(id) || !core.net) return;
    bestiary.requested[id] = core.clock.now();
    core.send_game_command(net::cmd::Cyclopedia{Request{Request::Creature{id}}});
}

void CyclopediaFeature::toggle_magic_list() {
    if (magic_list_shown()) {
        ui.open = false;
        return;
    }
    ui.open = true;
    ui.tab = CyclopediaTab::Archive;
    request_cyclopedia_list(Catalog::Spells);
}

void CyclopediaFeature::toggle_cyclopedia() {
    if (ui.open) {
        ui.open = false;
        return;
    }
    ui.open = true;
    ask_tab_data(*this, ui.tab);
}

void CyclopediaFeature::open_cyclopedia_bestiary() {
    ui.open = true;
    ui.tab = CyclopediaTab::Bestiary;
    // The tracker's own requests normally hold the list; when they have not, it is asked here, so the tab never
    // waits for a list nobody asked for.
    if (!cache.bestiary_list && !cache.bestiary_pending && !cache.bestiary_unavailable) {
        request_cyclopedia_list(Catalog::Bestiary);
    }
}

}  // namespace vandel::app::cyclopedia
