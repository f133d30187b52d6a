// How the cyclopedia opens: from the top menu, on each of its tabs; the bestiary on a creature's page at the stage
// that shows its statistics, elements and places; the charms page with the character's state and a charm chosen
// for a creature. The server's answers arrive as the world update brings them. UI thread only.

#include <string>

#include "client/app/core.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/cyclopedia_msg.hpp"
#include "game/cyclopedia/message.hpp"
#include "game/game_state.hpp"

namespace vandel::app::cyclopedia {

namespace {

namespace cc = kemu::game::cyclopedia::charms;

// The catalogue's two major charms and a minor one.
kemu::game::cyclopedia::CharmsPart charm_catalogue() {
    const auto row = [](cc::CharmKey key, cc::CharmCategory category, std::string name) {
        cc::CharmRow r;
        r.key = key;
        r.name = std::move(name);
        r.description = "Each hit may set the creature ablaze for a few seconds.";
        r.category = category;
        r.grades = {{1, 100, cc::CharmCurrency::Points, 0, "Grade 1"}, {2, 300, cc::CharmCurrency::Points, 5, "Grade 2"},
                    {3, 600, cc::CharmCurrency::Gold, 25, "Grade 3"}};
        r.art_key = key;
        return r;
    };
    kemu::game::cyclopedia::CharmsPart part;
    part.v = "h1";
    part.part = 0;
    part.of = 1;
    part.rows = {row(cc::CharmKey::EmberBrand, cc::CharmCategory::Major, "Ember Brand"),
                 row(cc::CharmKey::FrostBite, cc::CharmCategory::Major, "Frost Bite"),
                 row(cc::CharmKey::HunterMark, cc::CharmCategory::Minor, "Hunter Mark")};
    return part;
}

// A character with points and echoes to spend, one charm placed on a creature and one not.
cc::CharmState charm_state() {
    cc::CharmState s;
    s.revision = 5;
    s.catalog_hash = "h1";
    s.available_points = 12345;
    s.earned_points = 20000;
    s.echoes = 50;
    s.earned_echoes = 50;
    s.active_limit = 2;
    s.active_count = 1;
    s.grades = {{cc::CharmKey::EmberBrand, 1}, {cc::CharmKey::FrostBite, 2}};
    s.assignments = {{cc::CharmKey::FrostBite, "skeleton", true, std::nullopt}};
    s.creatures = {{"rat", 1, "Rat", 3, true, true}, {"skeleton", 4, "Skeleton", 3, true, true}};
    s.clear_gold = 500;
    s.reset_gold = 10000;
    return s;
}

}  // namespace

void CyclopediaFeature::window_roots(std::vector<RootOpening>& roots) {
    const auto answer = [this](std::vector<kemu::game::cyclopedia::CyclopediaMsg> messages) {
        kemu::game::GameState update;
        update.cyclopedia_messages = std::move(messages);
        merge_cyclopedia_results(update);
    };
    const auto send = [this](CyclopediaMsg::Tag tag, CyclopediaMsg::Payload payload) {
        core.features.apply(ui_bridge::UiMsg{CyclopediaMsg{tag, std::move(payload)}});
    };
    for (std::uint8_t tab = 0; tab < tab_count; ++tab) {
        roots.push_back({"cyclopedia", "tab " + std::to_string(tab), false, [this, tab] {
                             if (!ui.open) toggle_cyclopedia();
                             select_cyclopedia_tab(static_cast<CyclopediaTab>(tab));
                         }});
    }
    roots.push_back({"cyclopedia", "creature page", false, [this, answer, send] {
                         if (!ui.open) toggle_cyclopedia();
                         select_cyclopedia_tab(CyclopediaTab::Bestiary);
                         std::vector<kemu::game::cyclopedia::CyclopediaMsg> lists;
                         for (const char* text :
                              {R"({"t":"bestiary","v":"B","thresholds":{"easy":[10,50,100,7]},"part":0,"of":1,)"
                               R"("rows":[[5,"Wolf","beast","easy","common",10,[1,2,3,4]],[6,"Bear","beast","easy","common",11,[1,2,3,4]]]})",
                               R"({"t":"progress","kills":[[5,120]],"charm_points":40})"}) {
                             if (auto m = kemu::game::cyclopedia::parse(text)) lists.push_back(std::move(*m));
                         }
                         answer(std::move(lists));
                         send(CyclopediaMsg::Tag::OpenCreature, std::uint64_t{5});
                         if (auto detail = kemu::game::cyclopedia::parse(
                                 R"({"t":"creature","id":5,"stage":3,"kills":120,"stats":[450,300,210,12],)"
                                 R"("elements":{"physical":100,"fire":110,"energy":90,"earth":80,"ice":105,"holy":100,"death":95,)"
                                 R"("lifedrain":100,"drown":100},"locations":[{"town":"Velmora","floors":[0,-1],"spawns":3}],)"
                                 R"("loot":[[2148,30,"common"],[2400,1,"rare"]]})")) {
                             answer({std::move(*detail)});
                         }
                     }});
    // Frost Bite placed on the skeleton, Ember Brand on nobody, each chosen for the skeleton.
    for (const auto& [view, charm] : {std::pair{"charm assigned", cc::CharmKey::FrostBite}, std::pair{"charm unassigned", cc::CharmKey::EmberBrand}}) {
        roots.push_back({"cyclopedia", view, false, [this, answer, send, charm] {
                             if (!ui.open) toggle_cyclopedia();
                             select_cyclopedia_tab(CyclopediaTab::Charms);
                             answer({kemu::game::cyclopedia::CyclopediaMsg{charm_catalogue()},
                                     kemu::game::cyclopedia::CyclopediaMsg{charm_state()}});
                             send(CyclopediaMsg::Tag::SelectCharm, std::uint64_t{static_cast<std::uint8_t>(charm)});
                             send(CyclopediaMsg::Tag::SelectCreature, std::uint64_t{4});
                         }});
    }
}

}  // namespace vandel::app::cyclopedia
