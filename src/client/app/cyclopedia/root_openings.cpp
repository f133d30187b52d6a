// How the cyclopedia opens: from the top menu, on each of its tabs; the bestiary on a creature's page at the stage
// that shows its statistics, elements and places; the charms page with the character's state and a charm chosen
// for a creature; the confirmation of each kind of charm change and of a house bid, move-out and transfer, once
// the server has priced what the player asked for. The server's answers arrive as the world update brings them.
// UI thread only.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "client/app/core.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/cyclopedia_msg.hpp"
#include "client/app/cyclopedia/charms/charms.hpp"
#include "client/app/cyclopedia/houses/houses.hpp"
#include "game/cyclopedia/houses/message.hpp"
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
        r.grades = {{1, 100, cc::CharmCurrency::Points, 0, "Grade 1"}, {2, 300, cc::CharmCurrency::Points, 1500, "Grade 2"},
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

// What the server asks for the charm change the player asked the price of: a grade at its catalogue price, an
// assignment in points, a clear or a reset at the state's gold.
cc::CharmQuote charm_price(const charms::CharmQuoteRequest& asked) {
    cc::CharmQuote quote;
    quote.quote_id = "q-1";
    quote.action = asked.action;
    quote.expected_revision = asked.expected_revision;
    quote.catalog_hash = "h1";
    quote.eligible = true;
    struct Visit {
        cc::CharmCost operator()(const cc::CharmAction::Purchase& p) const {
            return p.next_grade <= 1 ? cc::CharmCost{cc::CharmCurrency::Points, 100} : cc::CharmCost{cc::CharmCurrency::Points, 300};
        }
        cc::CharmCost operator()(const cc::CharmAction::Assign&) const { return {cc::CharmCurrency::Points, 2400}; }
        cc::CharmCost operator()(const cc::CharmAction::Clear&) const { return {cc::CharmCurrency::Gold, 500}; }
        cc::CharmCost operator()(const cc::CharmAction::Reset&) const { return {cc::CharmCurrency::Gold, 10000}; }
    };
    quote.cost = std::visit(Visit{}, quote.action.value);
    return quote;
}

// The houses: three in the catalogue and the listing, the third one's state for the character in play
// (Aldric) with the permissions `actions` gives and the owner `owner`.
std::vector<std::string> house_texts(const std::string& owner, const std::string& actions) {
    return {R"({"t":"house_catalog","v":"houses-1","part":0,"parts":1,"total":3,"rows":[)"
            R"([1,"Stone Cottage",1,"Meadowbrook","1200",42,false,2,null,"p1",true,null,[96,102,7]],)"
            R"([2,"Mill Lane 1",1,"Meadowbrook","900",30,false,1,null,"",false,"no_preview"],)"
            R"([3,"Harbour Street 4",1,"Meadowbrook","2500",64,false,3,null,"",false,"no_preview"]]})",
            R"({"t":"house_list_state","snapshot":"1","part":0,"parts":1,"total":3,"rows":[[1,"1","1",null,null,null],)"
            R"([2,"1","1",[7,"Marla"],null,null],[3,"1","1",null,null,null]]})",
            R"({"t":"house_state","house_id":3,"generation":"1","revision":"1","owner":)" + owner +
                R"(,"auction":null,"own":{"spendable_gold":"1000","reserved_gold":"0","total_gold":"1000","leading_maximum":null,)"
                R"("escrows":[],"operations":[],"capacity":[0,0,0,0,1,1]},"actions":)" + actions + R"(,"notice":null})"};
}

// The server's terms for the house change the player asked about: what it costs, when it takes effect, who
// receives the house.
kemu::game::cyclopedia::houses::HouseQuote house_terms(const houses::HouseTermsRequest& asked) {
    namespace wire = kemu::game::cyclopedia::houses;
    wire::HouseQuote quote;
    quote.house_id = asked.house_id;
    quote.generation = asked.generation;
    quote.revision = asked.revision;
    quote.action = asked.action;
    quote.eligible = true;
    quote.quote_id = "q-1";
    quote.server_now = 1700000100;
    quote.quote_expires_at = 1700000160;
    if (std::holds_alternative<wire::HouseAction::Bid>(asked.action.value)) {
        quote.cost = {5000, 5000, 2500, 9000, std::nullopt};
        quote.estimated_deadline = 1700086400;
    } else if (const auto* transfer = std::get_if<wire::HouseAction::ProposeTransfer>(&asked.action.value)) {
        quote.cost.transfer_amount = 500;
        quote.recipient = wire::HouseIdentity{8, transfer->recipient};
        quote.deadline = 1700700000;
    }
    return quote;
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
    // Each kind of charm change the page asks the price of, confirmed once the price came: upgrading Ember Brand
    // (which yields echoes), unlocking Hunter Mark, assigning Ember Brand to the rat, clearing Frost Bite from the
    // skeleton, resetting every charm.
    struct CharmChange {
        const char* view;
        cc::CharmKey charm;
        CyclopediaMsg::Tag ask;
    };
    for (const auto& [view, charm, ask] :
         {CharmChange{"upgrade", cc::CharmKey::EmberBrand, CyclopediaMsg::Tag::PurchaseCharm},
          CharmChange{"unlock", cc::CharmKey::HunterMark, CyclopediaMsg::Tag::PurchaseCharm},
          CharmChange{"assign", cc::CharmKey::EmberBrand, CyclopediaMsg::Tag::AssignCharm},
          CharmChange{"clear", cc::CharmKey::FrostBite, CyclopediaMsg::Tag::ClearCharm},
          CharmChange{"reset", cc::CharmKey::EmberBrand, CyclopediaMsg::Tag::ResetCharms}}) {
        roots.push_back({"cyc_charm_confirm", view, false, [this, answer, send, charm, ask] {
                             if (!ui.open) toggle_cyclopedia();
                             select_cyclopedia_tab(CyclopediaTab::Charms);
                             answer({kemu::game::cyclopedia::CyclopediaMsg{charm_catalogue()},
                                     kemu::game::cyclopedia::CyclopediaMsg{charm_state()}});
                             send(CyclopediaMsg::Tag::SelectCharm, std::uint64_t{static_cast<std::uint8_t>(charm)});
                             send(CyclopediaMsg::Tag::SelectCreature, std::uint64_t{1});
                             send(ask, {});
                             if (const auto& asked = ui.charms.quote_request) {
                                 answer({kemu::game::cyclopedia::CyclopediaMsg{charm_price(*asked)}});
                             }
                         }});
    }
    // A bid on the third house, which is up for auction, and its move-out and transfer once the character owns it.
    struct HouseChange {
        const char* view;
        std::string owner, actions;
        std::uint8_t ask;
    };
    const std::string bid_only = R"({"bid":[true,null],"propose_transfer":[false,"not_owner"],"accept_transfer":[false,"no_transfer"],)"
                                 R"("reject_transfer":[false,"no_transfer"],"cancel_transfer":[false,"not_owner"],"leave":[false,"not_owner"],)"
                                 R"("keep":[false,"not_owner"]})";
    const std::string owned = R"({"bid":[false,"house_owned"],"propose_transfer":[true,null],"accept_transfer":[false,"no_transfer"],)"
                              R"("reject_transfer":[false,"no_transfer"],"cancel_transfer":[false,"no_transfer"],"leave":[true,null],)"
                              R"("keep":[false,"not_owner"]})";
    for (const auto& [view, owner, actions, ask] :
         {HouseChange{"bid", "null", bid_only, 0}, HouseChange{"transfer", R"([77,"Aldric"])", owned, 1},
          HouseChange{"leave", R"([77,"Aldric"])", owned, 5}}) {
        roots.push_back({"cyc_house_confirm", view, false, [this, answer, send, owner, actions, ask] {
                             if (!ui.open) toggle_cyclopedia();
                             select_cyclopedia_tab(CyclopediaTab::Houses);
                             // The lists, then the state the selection asks for.
                             const auto texts = house_texts(owner, actions);
                             for (std::size_t i = 0; i < texts.size(); ++i) {
                                 if (i + 1 == texts.size()) send(CyclopediaMsg::Tag::SelectHouse, std::uint64_t{3});
                                 if (auto m = kemu::game::cyclopedia::parse(texts[i])) answer({std::move(*m)});
                             }
                             // The player's terms, typed into the page's form.
                             ui.houses.maximum_text = "5000";
                             ui.houses.recipient_text = "Irvela";
                             ui.houses.price_text = "500";
                             ui.houses.date_text = "01/12/2031";
                             send(CyclopediaMsg::Tag::RequestHouseQuote, std::uint64_t{ask});
                             if (const auto& asked = ui.houses.terms_request) {
                                 namespace wire = kemu::game::cyclopedia::houses;
                                 answer({kemu::game::cyclopedia::CyclopediaMsg{kemu::game::cyclopedia::HouseMessage{
                                     std::make_shared<const wire::HouseMsg>(wire::HouseMsg{house_terms(*asked)})}}});
                             }
                         }});
    }
}

}  // namespace vandel::app::cyclopedia
