// The items page and the spells archive as the window builds them: where the detail header, the merchant
// tables and the stats lines stand for the detail shown, the texts of their rows, the bound value boxes, and
// the empty states without a detail.

#include <gtest/gtest.h>

#include "cyclopedia/cyclopedia_support.hpp"

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

namespace vandel::testing {
namespace {

using kemu::graphics::Rect;

const std::string pages_items_list =
    R"({"t":"items","v":"A","part":0,"of":1,"rows":[[10,"a short sword",20,0,0,1],[12,"a bread",6,0,0,0]]})";
// Five attribute lines (weight, level, attack, defense, hands): the header grows to 76 px.
const std::string pages_sword_detail =
    R"({"t":"item","id":10,"attrs":[3500,0,null,"hand",11,8,null,null,null,1],)"
    R"("sell_to":[["Marla","Velka",40,false],["Oswin","Deepmoor",55,true]],"buy_from":[],"market":[150,70],"skip":false})";
const std::string pages_spells_list =
    R"({"t":"spells","v":"S","part":0,"of":1,"rows":[[8,"Fire Rune","adori flam",10,3,60,false,"Attack",51,"rune"],)"
    R"([3,"Mending Word","asha ula",12,2,40,false,"Healing",204,"instant"]]})";
const std::string pages_rune_detail =
    R"({"t":"spell","id":8,"cooldown_ms":2000,"range":4,"rune":[3156,5,3],"teachers":[["Marla","Velka",300,["Druid"]]]})";

class CyclopediaPages : public CyclopediaApp {
protected:
    void SetUp() override {
        CyclopediaApp::SetUp();
        app->feature<app::cyclopedia::CyclopediaFeature>().ui.open = true;
    }
    // A part's rectangle relative to the page area of `page`.
    std::optional<Rect> at(std::string_view page, std::string_view part) {
        auto& tree = *app->ui.tree;
        const std::string base = "cyclopedia/tabs/" + std::string(page);
        const auto area = tree.logical_rect(base);
        const auto r = tree.logical_rect(base + "/" + std::string(part));
        if (!area || !r) return std::nullopt;
        return Rect{r->x - area->x, r->y - area->y, r->w, r->h};
    }
    std::vector<std::string> page_texts(std::string_view page, std::string_view part) {
        return texts("cyclopedia/tabs/" + std::string(page) + "/" + std::string(part));
    }
};

TEST_F(CyclopediaPages, TheItemsPageShowsTheSelectedItemsHeaderMerchantsAndValues) {
    answer_texts({pages_items_list});
    app->feature<app::cyclopedia::CyclopediaFeature>().ui.items.selected = 10;
    band();
    // Without its detail: a 60 px header, the tables' headers only, no values.
    EXPECT_EQ(at("items", "details"), (Rect{208, 14, 480, 60}));
    EXPECT_EQ(at("items", "sell_to"), (Rect{208, 94, 237, 244}));
    EXPECT_EQ(page_texts("items", "sell_to"), (std::vector<std::string>{"NPC", "Price (gold)"}));
    EXPECT_EQ(page_texts("items", "average"), (std::vector<std::string>{"-"}));
    EXPECT_EQ(page_texts("items", "resulting"), (std::vector<std::string>{"-"}));
    // With it: five attribute lines make a 76 px header, and both tables shrink by 16 px.
    answer_texts({pages_sword_detail});
    band();
    EXPECT_EQ(at("items", "details"), (Rect{208, 14, 480, 76}));
    EXPECT_EQ(at("items", "details/picture"), (Rect{214, 35, 34, 34}));
    EXPECT_EQ(at("items", "details/4"), (Rect{254, 70, 200, 16}));
    EXPECT_EQ(at("items", "sell_to"), (Rect{208, 110, 237, 228}));
    EXPECT_EQ(page_texts("items", "details/name"), (std::vector<std::string>{"short sword"}));
    EXPECT_EQ(page_texts("items", "sell_to/rows"),
              (std::vector<std::string>{"Marla", "40", "Velka", "Oswin", "55", "Deepmoor (requires quest)"}));
    EXPECT_EQ(at("items", "sell_to/rows/1"), (Rect{208, 160, 237, 34}));
    EXPECT_EQ(page_texts("items", "buy_from/state"), (std::vector<std::string>{"No NPC sells this item."}));
    EXPECT_EQ(page_texts("items", "average"), (std::vector<std::string>{"70 gold"}));
    EXPECT_EQ(page_texts("items", "resulting"), (std::vector<std::string>{"55 gold"}));
    // The check boxes of a selected item; the footer's Manage Containers.
    EXPECT_EQ(at("items", "track"), (Rect{208, 420, at("items", "track")->w, at("items", "track")->h}));
    EXPECT_TRUE(in_window("manage"));
}

TEST_F(CyclopediaPages, TheArchiveShowsARuneSpellsStatsAndTeachers) {
    app->feature<app::cyclopedia::CyclopediaFeature>().ui.tab = Tab::Archive;
    answer_texts({pages_spells_list, pages_rune_detail});
    app->feature<app::cyclopedia::CyclopediaFeature>().ui.archive.selected = 8;
    band();
    EXPECT_EQ(page_texts("archive", "header/name"), (std::vector<std::string>{"Fire Rune"}));
    EXPECT_EQ(page_texts("archive", "header/words"), (std::vector<std::string>{"adori flam"}));
    // A rune spell has eight lines: the vocations stand at 70, the rule at 89, the rune at (200, 95).
    EXPECT_EQ(at("archive", "stats/vocations"), (Rect{214, 156, 468, 16}));
    EXPECT_EQ(at("archive", "stats/rule"), (Rect{214, 175, 468, 1}));
    EXPECT_EQ(at("archive", "stats/rune_item"), (Rect{408, 181, 34, 34}));
    EXPECT_EQ(page_texts("archive", "stats/rune_caption"), (std::vector<std::string>{"Rune item"}));
    // The second sub-tab: the teacher and the vocations taught.
    send(app::cyclopedia::CyclopediaMsg::Tag::SpellSubTab, std::uint64_t{1});
    band();
    EXPECT_EQ(page_texts("archive", "stats"), (std::vector<std::string>{"Marla (Velka) \u2014 300 gp", "Vocations: Druid"}));
    // Fire Rune's words are not built in: the footer's assign is disabled; Mending Word's are.
    const auto assign_disabled = [&] {
        const auto id = in_window("assign");
        return id && app->ui.tree->node(*id).widget->state().disabled;
    };
    EXPECT_TRUE(assign_disabled());
    app->feature<app::cyclopedia::CyclopediaFeature>().ui.archive.selected = 3;
    band();
    EXPECT_FALSE(assign_disabled());
}

}  // namespace
}  // namespace vandel::testing
