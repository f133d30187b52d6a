// The bestiary: its rules on their own (cards and pages, the creature filter, loot groups and their heights,
// location lines, kill progress, the tracker's rows and the tracked list), and in the application (navigation
// by the page's messages, the tab's key, the scroll wells' ranges, tracking with its record and its limit).

#include <gtest/gtest.h>

#include "client/app/cyclopedia/bestiary/bestiary_parts.hpp"
#include "client/app/cyclopedia/bestiary/pages.hpp"
#include "client/app/cyclopedia/bestiary/painter.hpp"
#include "client/app/cyclopedia/bestiary/rules.hpp"
#include "client/app/cyclopedia/bestiary/tracker_rows.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/settings/cyclopedia_records.hpp"
#include "client/support/button_overlap.hpp"
#include "client/support/layout_audit.hpp"
#include "client/support/recording_canvas.hpp"
#include "cyclopedia/cyclopedia_support.hpp"

namespace vandel::testing {
namespace {

using Tag = app::cyclopedia::CyclopediaMsg::Tag;
namespace gc = kemu::game::cyclopedia;
namespace ab = app::cyclopedia::bestiary;
using View = ab::BestiaryView;

gc::BestiaryRow row(std::uint16_t id, std::string name, std::string class_key, std::string difficulty = "easy") {
    return {id, std::move(name), std::move(class_key), std::move(difficulty), "common", 21, {1, 2, 3, 4}};
}

gc::Thresholds thresholds() {
    gc::Thresholds t;
    t.table["easy"] = {10, 50, 100, 7};
    return t;
}

// ---- Cards, pages and the filter

TEST(BestiaryRules, PagingStaysWithinTheCards) {
    struct Case {
        std::size_t count, page;
        bool forward;
        std::size_t expected;
    };
    for (const Case c : {Case{0, 0, true, 0}, {15, 0, true, 0}, {16, 0, true, 1}, {16, 1, true, 1}, {0, 0, false, 0},
                         {31, 2, false, 1}, {31, 5, true, 2}}) {
        EXPECT_EQ(ab::step_page(c.page, c.count, c.forward), c.expected) << c.count << " cards, page " << c.page;
    }
}

TEST(BestiaryRules, ClassCardsCountRowsAndKilledCreatures) {
    const ab::Rows rows{row(1, "Rat", "rodent"), row(2, "Wolf", "beast"), row(3, "Bear", "beast"), row(4, "Odd", "nowhere")};
    const auto cards = ab::bestiary_classes(rows, {{2, 3}, {4, 9}});
    // Only the classes with rows, in class-table order; a row of a class outside the table counts nowhere.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0], (ab::ClassCard{0, 2, 1}));   // "beast": wolf and bear, the wolf killed
    EXPECT_EQ(cards[1], (ab::ClassCard{17, 1, 0}));  // "rodent": known 0 still shows
}

TEST(BestiaryRules, TheSearchFindsOnlyKilledCreaturesIgnoringCase) {
    const ab::Rows rows{row(1, "Rat", "rodent"), row(2, "Cave Rat", "rodent"), row(3, "Pirate", "humanoid")};
    const View search{View::Search{}};
    const auto names = [&](const ab::Kills& kills, std::string_view text) {
        std::vector<std::string> out;
        for (const auto* r : ab::bestiary_creatures(search, rows, kills, text)) out.push_back(r->name);
        return out;
    };
    EXPECT_TRUE(names({}, "rat").empty()) << "creatures never killed are never found";
    EXPECT_EQ(names({{2, 1}, {3, 1}}, "RAT"), (std::vector<std::string>{"Cave Rat", "Pirate"}));
    EXPECT_EQ(ab::bestiary_creatures(View{View::Class{17}}, rows, {}, "").size(), 2u);
    EXPECT_TRUE(ab::bestiary_creatures(View{View::Class{21}}, rows, {}, "").empty()) << "past the class table";
    EXPECT_TRUE(ab::bestiary_creatures(View{View::Classes{}}, rows, {{1, 1}}, "").empty());
}

TEST(BestiaryRules, TheKeyShowsOnePageOfCardsWithItsHeadingAndEmptyMessage) {
    ab::Rows rows;
    for (std::uint16_t i = 1; i <= 16; ++i) rows.push_back(row(i, "beast " + std::to_string(i), "beast"));
    ab::BestiaryUi ui;
    ui.kills = {{1, 12}};
    ui.view = View{View::Class{0}};
    ui.page = 9;  // past the last page: the last page shows
    auto key = ab::bestiary_key(ui, rows, thresholds(), {});
    EXPECT_EQ(key.pages, 2u);
    EXPECT_EQ(key.page, 1u);
    ASSERT_EQ(key.cards.size(), 1u);
    EXPECT_EQ(key.crumbs, "Classes / ");
    EXPECT_EQ(key.heading, kemu::ui::strings::Text::literal("Beast"));
    ui.page = 0;
    key = ab::bestiary_key(ui, rows, thresholds(), {});
    ASSERT_EQ(key.cards.size(), 15u);
    const auto& first = std::get<app::cyclopedia::BestiaryCard::Creature>(key.cards[0].value);
    EXPECT_EQ(first.name, "Beast 1");
    EXPECT_EQ(first.stage, 1);
    EXPECT_EQ(std::get<app::cyclopedia::BestiaryCard::Creature>(key.cards[1].value).name, std::nullopt);
    // No match: the search's own message; an empty class its message; one page, both arrows off.
    ui.view = View{View::Search{}};
    ui.search = "zzz";
    key = ab::bestiary_key(ui, rows, thresholds(), {});
    EXPECT_EQ(key.empty, 727);
    EXPECT_EQ(key.pages, 1u);
    ui.view = View{View::Class{3}};
    EXPECT_EQ(ab::bestiary_key(ui, rows, thresholds(), {}).empty, 726);
    // A creature page of a creature never killed is headed "?"; with a row it carries the creature's key.
    ui.view = View{View::Creature{2}};
    key = ab::bestiary_key(ui, rows, thresholds(), {});
    EXPECT_EQ(key.heading, kemu::ui::strings::Text::literal("?"));
    EXPECT_EQ(key.crumbs, "Classes / Beast / ");
    ASSERT_TRUE(key.creature);
    EXPECT_EQ(key.creature->thresholds, (std::array<std::uint32_t, 4>{10, 50, 100, 7}));
    EXPECT_TRUE(key.cards.empty());
    EXPECT_FALSE(key.empty);
    ui.view = View{View::Creature{99}};
    EXPECT_FALSE(ab::bestiary_key(ui, rows, thresholds(), {}).creature) << "no row: no creature page";
}

// ---- The creature page's parts

TEST(BestiaryCreature, LootGroupsLockByStageAndGrowByRows) {
    gc::CreatureDetail detail;
    detail.stage = 1;
    for (int i = 0; i < 16; ++i) detail.loot.push_back({static_cast<std::uint16_t>(100 + i), 1, "common"});
    detail.loot.push_back({200, 1, "legendary"});  // no such rarity: shown nowhere
    detail.loot.push_back({201, 1, "rare"});
    const auto groups = app::cyclopedia::bestiary::loot_groups(detail, detail.stage, app::cyclopedia::bestiary::loot_per_row);
    ASSERT_EQ(groups.size(), 5u);
    EXPECT_FALSE(groups[0].locked);
    EXPECT_EQ(groups[0].entries.size(), 16u);
    EXPECT_EQ(groups[0].height, 76.0f) << "16 slots take two rows";
    for (std::size_t i = 1; i < 5; ++i) EXPECT_TRUE(groups[i].locked) << i;
    EXPECT_EQ(groups[3].entries.size(), 1u);
    EXPECT_EQ(groups[3].entries[0].first, 17u) << "each entry keeps its index in the loot list";
    // At stage 3 every group opens; an empty one keeps the 40 px of "No drops".
    const auto open = app::cyclopedia::bestiary::loot_groups(detail, 3, app::cyclopedia::bestiary::loot_per_row);
    EXPECT_EQ(open[1].height, 40.0f);
    EXPECT_FALSE(open[4].locked);
    // Without a detail: five locked groups of 40 px.
    EXPECT_EQ(app::cyclopedia::bestiary::loot_content_height(std::nullopt), 200.0f);
}

TEST(BestiaryCreature, LocationLinesNameFloorsWithTheirSigns) {
    gc::CreatureDetail detail;
    detail.stage = 3;
    EXPECT_EQ(app::cyclopedia::bestiary::location_lines(detail), (std::vector<std::string>{"No locations recorded"}));
    detail.locations = std::vector<gc::CreatureLocation>{};
    EXPECT_EQ(app::cyclopedia::bestiary::location_lines(detail), (std::vector<std::string>{"No locations recorded"}));
    detail.locations->push_back({"Velka", {0, 1, -2}, 3});
    detail.locations->push_back({"Hollow", {}, 1});
    EXPECT_EQ(app::cyclopedia::bestiary::location_lines(detail), (std::vector<std::string>{"Velka: surface, +1, -2", "Hollow: "}));
}

TEST(BestiaryCreature, KillProgressReadsAgainstTheThresholds) {
    struct Case {
        std::uint32_t kills;
        std::array<std::uint32_t, 4> t;
        std::string tail;
        std::array<float, 3> fills;
    };
    for (const auto& c : {Case{0, {10, 50, 100, 1}, " / 10 kills", {0, 0, 0}},
                          Case{75, {10, 50, 100, 1}, " / 100 kills", {1, 1, 0.5f}},
                          Case{100, {10, 50, 100, 1}, " kills, complete", {1, 1, 1}},
                          Case{3, {0, 0, 0, 0}, " kills, complete", {0, 0, 0}},
                          Case{60, {10, 50, 40, 1}, " kills, complete", {1, 1, 0}}}) {
        EXPECT_EQ(app::cyclopedia::bestiary::kill_row_tail(c.kills, c.t), c.tail) << c.kills;
        EXPECT_EQ(app::cyclopedia::bestiary::progress_fills(c.kills, c.t), c.fills) << c.kills;
    }
    EXPECT_EQ(app::cyclopedia::bestiary::difficulty_marks("challenging"), 5u);
    EXPECT_EQ(app::cyclopedia::bestiary::difficulty_marks("Hard"), 0u) << "keys compare exactly";
    EXPECT_EQ(app::cyclopedia::bestiary::occurrence_marks("very_rare"), 4u);
}

TEST(BestiaryCreature, NamesOnCardsAndHeadings) {
    EXPECT_EQ(app::cyclopedia::bestiary::display_name("cave  rat"), "Cave Rat");
    EXPECT_EQ(app::cyclopedia::bestiary::display_name("\xc3\x9f" "ea serpent"), "SSea Serpent") << "an upper-case mapping of two letters";
    EXPECT_EQ(app::cyclopedia::bestiary::cell_name("abcdefghijklmnopqr"), "abcdefghijklmnopqr");
    EXPECT_EQ(app::cyclopedia::bestiary::cell_name("abcdefghijklmnopqrs"), "abcdefghijklmno...");
}

TEST(BestiaryCreature, ScrollingStaysWithinTheContent) {
    // 5 locked groups: 200 px of content in a 170 px view.
    const float limit = app::cyclopedia::bestiary::loot_content_height(std::nullopt) - ab::loot_view_height;
    float offset = 0;
    for (int i = 0; i < 3; ++i) offset = ab::scroll_by(offset, limit, -1, ab::loot_step);
    EXPECT_EQ(offset, 30.0f);
    EXPECT_EQ(ab::scroll_by(offset, limit, 1, ab::loot_step), 0.0f);
    EXPECT_EQ(ab::scroll_by(std::nanf(""), 16 - 50, -2, ab::locations_step), 0.0f) << "nothing to scroll";
}

TEST(BestiaryPictures, OutfitsAreScaledForPortraitsAndHalvedWhenSmall) {
    const kemu::graphics::Rect square{100, 200, 64, 64};
    struct Case {
        std::uint32_t code;
        float w, h;
        kemu::graphics::Rect expected;
    };
    for (const auto& c : {Case{app::cyclopedia::bestiary::portrait_code, 32, 32, {116, 216, 32, 32}}, Case{app::cyclopedia::bestiary::silhouette_code, 64, 64, {100, 200, 64, 64}},
                          Case{app::cyclopedia::bestiary::small_outfit_code, 32, 32, {116, 216, 32, 32}},
                          Case{app::cyclopedia::bestiary::small_outfit_code, 64, 64, {116, 216, 32, 32}}}) {
        EXPECT_EQ(app::cyclopedia::bestiary::outfit_rect(c.code, c.w, c.h, square), c.expected) << std::hex << c.code;
    }
}

// ---- The tracker's rows and the tracked list

TEST(BestiaryTracker, RowsFollowTheTrackedNamesWithTheirProgress) {
    const ab::Rows rows{row(1, "Rat", "rodent"), row(2, "Rat", "rodent"), row(3, "\xc3\x84sp", "reptile"),
                        row(4, "Ghost", "phantom", "unknown")};
    struct Case {
        std::uint32_t kills;
        std::uint32_t next;
        float progress;
        bool done;
    };
    for (const auto& c : {Case{0, 10, 0, false}, Case{30, 50, 0.5f, false}, Case{100, 100, 1, true}, Case{140, 100, 1, true}}) {
        const auto out = ab::tracker_rows({"rat"}, rows, {{1, c.kills}}, thresholds());
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].id, 1) << "the first row of that name";
        EXPECT_EQ(out[0].name, "Rat");
        EXPECT_EQ(out[0].next, c.next) << c.kills;
        EXPECT_FLOAT_EQ(out[0].progress, c.progress) << c.kills;
        EXPECT_EQ(out[0].done, c.done) << c.kills;
    }
    // A name without a row, or without thresholds, gives none.
    EXPECT_TRUE(ab::tracker_rows({"ghost", "wolf"}, rows, {}, thresholds()).empty());
}

TEST(BestiaryTracker, TrackedNamesMeetTheirRowsFoldedTheSameWay) {
    // Row names as a server may write them: a non-ASCII capital, a line break, blanks around.
    const ab::Rows rows{row(1, "\xc3\x84sp", "reptile"), row(2, "Cave\nRat", "rodent"), row(3, " Old Wolf ", "beast"),
                        row(4, "RAT", "rodent")};
    struct Case {
        std::string tracked;  // as the record reads it back
        std::optional<std::uint16_t> id;
    };
    const Case cases[] = {
        {"\xc3\xa4sp", 1},   // "Äsp" tracked as "äsp"
        {"caverat", 2},        // the line break went when it was tracked
        {"old wolf", 3},
        {"rat", 4},
        {"\xc3\x84sp", 1},   // a name given unfolded still meets its row
        {"cave rat", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tracked);
        const auto out = ab::tracker_rows({c.tracked}, rows, {}, thresholds());
        ASSERT_EQ(out.size(), c.id ? 1u : 0u);
        if (c.id) {
            EXPECT_EQ(out[0].id, *c.id);
        }
    }
}

TEST(BestiaryTracker, TheCompletionMarkIsTheApplicationsOwnIconInsideItsPlace) {
    namespace bt = app::cyclopedia::bestiary;
    const kemu::graphics::Rect place{40, 20, 12, 9};
    const auto& icon = bt::done_icon();
    EXPECT_EQ(icon.width, 12u);
    EXPECT_EQ(icon.height, 9u);
    bt::TrackerPainter painter;
    painter.done_icon = &icon;
    RecordingCanvas canvas;
    painter.host(canvas, bt::done_icon_code, place);
    ASSERT_EQ(canvas.fills.size(), icon.pixels.size());
    ASSERT_FALSE(canvas.fills.empty());
    const auto placeholder = kemu::graphics::Color::from_srgb8(224, 160, 48, 1.0f);
    for (const auto& f : canvas.fills) {
        EXPECT_GE(f.rect.x, place.x);
        EXPECT_GE(f.rect.y, place.y);
        EXPECT_LE(f.rect.x + f.rect.w, place.x + place.w);
        EXPECT_LE(f.rect.y + f.rect.h, place.y + place.h);
        EXPECT_FALSE(f.colour == placeholder) << "the orange placeholder";
    }
}

TEST(BestiaryTracker, ARowIsNeverWiderThanItsColumnNorNarrowerThanNothing) {
    EXPECT_EQ(app::cyclopedia::bestiary::row_width(180), 167.0f);
    EXPECT_EQ(app::cyclopedia::bestiary::row_width(8), 0.0f);
    EXPECT_EQ(app::cyclopedia::bestiary::row_width(2), 0.0f);
}

TEST(BestiaryTracker, TheEleventhCreatureIsRefused) {
    std::vector<std::string> tracked;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ab::toggle_tracked(tracked, "c" + std::to_string(i)), ab::TrackChange::Added);
    EXPECT_EQ(ab::toggle_tracked(tracked, "eleventh"), ab::TrackChange::Full);
    EXPECT_EQ(tracked.size(), 10u);
    EXPECT_EQ(ab::toggle_tracked(tracked, "c3"), ab::TrackChange::Removed);
    EXPECT_EQ(ab::toggle_tracked(tracked, "eleventh"), ab::TrackChange::Added);
    EXPECT_EQ(tracked.back(), "eleventh");
}

// ---- In the application

class BestiaryApp : public CyclopediaApp {
protected:
    // Two creatures of the beast class (easy: stages at 10, 50 and 100), the wolf killed 12 times.
    void hold_bestiary() {
        answer_texts({R"({"t":"bestiary","v":"B","thresholds":{"easy":[10,50,100,7]},"part":0,"of":1,)"
                      R"("rows":[[5,"Wolf","beast","easy","common",10,[1,2,3,4]],[6,"Bear","beast","easy","common",11,[1,2,3,4]]]})",
                      R"({"t":"progress","kills":[[5,12]],"charm_points":40})"});
        auto& ui = app->feature<app::cyclopedia::CyclopediaFeature>().ui;
        ui.open = true;
        ui.tab = Tab::Bestiary;
        (void)requests();
    }
    const ab::BestiaryUi& bestiary() const { return app->feature<app::cyclopedia::CyclopediaFeature>().ui.bestiary; }
    std::string status() {
        const auto& line = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
        return line ? line->text : std::string();
    }
};

TEST_F(BestiaryApp, TheCardsOpenAClassAndACreatureAndBackReturns) {
    hold_bestiary();
    send(Tag::OpenClass, std::uint64_t{0});
    EXPECT_EQ(bestiary().view, (View{View::Class{0}}));
    send(Tag::OpenClass, std::uint64_t{0});
    EXPECT_EQ(bestiary().back.size(), 1u) << "the view shown is not pushed again";
    send(Tag::OpenCreature, std::uint64_t{5});
    EXPECT_EQ(bestiary().selected, 5);
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Creature{5}}}));
    send(Tag::OpenCreature, std::uint64_t{5});
    EXPECT_TRUE(requests().empty()) << "asked once while it is in flight";
    send(Tag::Back);
    EXPECT_EQ(bestiary().view, (View{View::Class{0}}));
    EXPECT_EQ(bestiary().selected, std::nullopt);
    send(Tag::Back);
    EXPECT_EQ(bestiary().view, (View{View::Classes{}}));
    // The search's clear button brings the tab back to its start.
    send(Tag::OpenClass, std::uint64_t{0});
    send(Tag::ResetBestiary);
    EXPECT_EQ(bestiary().view, (View{View::Classes{}}));
    EXPECT_TRUE(bestiary().back.empty());
}

TEST_F(BestiaryApp, TheWellsScrollWithinTheShownCreaturesContent) {
    hold_bestiary();
    send(Tag::OpenCreature, std::uint64_t{5});
    // Five locked groups: at most 30 px, whatever the wheel says.
    for (int i = 0; i < 4; ++i) send(Tag::BestiaryLootScroll, -1.0f);
    EXPECT_EQ(bestiary().loot_scroll, 30.0f);
    send(Tag::BestiaryLocationsScroll, -3.0f);
    EXPECT_EQ(bestiary().locations_scroll, 0.0f);
    // A scrollbar drag is held within the content too.
    send(Tag::BestiaryLootScrollTo, 500.0f);
    EXPECT_EQ(bestiary().loot_scroll, 30.0f);
    EXPECT_EQ(ab::loot_scroll(*app), 30.0f);
    // Paging the class of two cards stays on page 0.
    send(Tag::Back);
    send(Tag::OpenClass, std::uint64_t{0});
    send(Tag::BestiaryPage, true);
    EXPECT_EQ(bestiary().page, 0u);
}

TEST_F(BestiaryApp, TheCharmButtonsOpenWithTheStageTheyNeed) {
    hold_bestiary();
    answer_texts({R"({"t":"creature","id":5,"stage":3,"kills":120})"});
    send(Tag::OpenCreature, std::uint64_t{5});
    const auto key = app->bestiary_key();
    ASSERT_TRUE(key.creature);
    EXPECT_TRUE(key.creature->major_open);
    // No charm placed on it: both offer to assign, open at stage 3.
    EXPECT_EQ(key.creature->charms.minor, (app::cyclopedia::CharmButton{true, 652}));
    EXPECT_EQ(key.creature->charms.major, (app::cyclopedia::CharmButton{true, 653}));
}

// "Open Tracker" with the tracker's icon over its left end, on the creature page as the frame builds it, at each
// text size: the icon and the label stand apart and both inside the button, the label as wide as its text,
// and the button keeps its own place, at least 124 px wide; at 100 % the icon is at (14, 104) of the summary.
TEST_F(BestiaryApp, TheTrackerButtonsIconAndLabelStandApartAtEveryTextSize) {
    auto& art = app->feature<app::cyclopedia::CyclopediaFeature>().art;
    art.bestiary.tracker = kemu::ui::art::PixelArt{16, 16, {}};
    hold_bestiary();
    send(Tag::OpenCreature, std::uint64_t{5});
    const std::string button = "cyclopedia/tabs/bestiary/summary/tracker";
    for (const std::uint8_t size : {0, 1, 2}) {
        SCOPED_TRACE("text size " + std::to_string(size));
        app->settings.ui_scale = size;
        show_dialogs();
        const auto& tree = *app->ui.tree;
        const auto summary = tree.logical_rect("cyclopedia/tabs/bestiary/summary");
        const auto at = tree.logical_rect(button);
        const auto icon = tree.logical_rect(button + "/tracker_icon");
        const auto label = tree.logical_rect(button + "/label");
        ASSERT_TRUE(summary && at && icon && label);
        EXPECT_FALSE(overlap(*icon, *label)) << rect_text(*icon) << " and " << rect_text(*label);
        for (const auto& part : {*icon, *label}) {
            EXPECT_GE(part.x, at->x) << rect_text(part) << " in " << rect_text(*at);
            EXPECT_GE(part.y, at->y) << rect_text(part) << " in " << rect_text(*at);
            EXPECT_LE(part.x + part.w, at->x + at->w) << rect_text(part) << " in " << rect_text(*at);
            EXPECT_LE(part.y + part.h, at->y + at->h) << rect_text(part) << " in " << rect_text(*at);
        }
        EXPECT_EQ(texts(button + "/label"), std::vector<std::string>{"Open Tracker"});
        EXPECT_GE(label->w + 1, tree.metrics.measure("Open Tracker", kemu::ui::scale::TextSize{10}.px()));
        EXPECT_EQ(at->x - summary->x, 8);
        EXPECT_EQ(at->y - summary->y, 102);
        EXPECT_GE(at->w, 124);
        if (size == 0) {
            EXPECT_EQ((kemu::graphics::Rect{icon->x - summary->x, icon->y - summary->y, icon->w, icon->h}),
                      (kemu::graphics::Rect{14, 104, 16, 16}));
            EXPECT_EQ(at->w, 124);
        }
        std::string faults;
        for (const auto& fault : layout_faults(tree, "cyclopedia", true)) {
            if (fault.find("summary/tracker") != std::string::npos) faults += "  " + fault + "\n";
        }
        EXPECT_EQ(faults, "");
    }
}

// "Assign Minor Charm" and "Assign Major Charm" on the creature page as the frame builds and paints it, at each
// text size: each label drawn once and whole inside its button, both buttons inside the summary, left of the
// column's rule and off each other and "Open Tracker"; at 100 % they keep their 124 px at (8, 128) and (8, 154).
TEST_F(BestiaryApp, TheCharmButtonsHoldTheirTextLeftOfTheRuleAtEveryTextSize) {
    hold_bestiary();
    answer_texts({R"({"t":"creature","id":5,"stage":3,"kills":120})"});
    send(Tag::OpenCreature, std::uint64_t{5});
    const std::string summary_path = "cyclopedia/tabs/bestiary/summary";
    const std::pair<std::string, std::string> buttons[] = {{"charm_minor", "Assign Minor Charm"},
                                                           {"charm_major", "Assign Major Charm"}};
    for (const std::uint8_t size : {0, 1, 2}) {
        SCOPED_TRACE("text size " + std::to_string(size));
        app->settings.ui_scale = size;
        show_dialogs();
        const auto& tree = *app->ui.tree;
        const auto summary = tree.logical_rect(summary_path);
        const auto tracker = tree.logical_rect(summary_path + "/tracker");
        ASSERT_TRUE(summary && tracker);
        // The column's rule: the leftmost rule of the summary.
        std::optional<kemu::graphics::Rect> rule;
        for (std::vector<kemu::ui::tree::NodeId> todo{*tree.find(summary_path)}; !todo.empty();) {
            const auto& node = tree.node(todo.back());
            todo.pop_back();
            if (node.widget->kind() == "rule" && (!rule || node.rect.x < rule->x)) rule = node.rect;
            todo.insert(todo.end(), node.children.begin(), node.children.end());
        }
        ASSERT_TRUE(rule);
        EXPECT_EQ(rule->x - summary->x, 140);
        RecordingCanvas canvas;
        kemu::ui::paint::NoSprites sprites;
        app->ui.tree->paint_root("cyclopedia", canvas, sprites);
        std::vector<kemu::graphics::Rect> placed{*tracker};
        for (const auto& [name, label] : buttons) {
            SCOPED_TRACE(name);
            const auto at = tree.logical_rect(summary_path + "/" + name);
            ASSERT_TRUE(at);
            EXPECT_GE(at->x, summary->x + 1) << rect_text(*at);
            EXPECT_LE(at->x + at->w, rule->x) << rect_text(*at) << " crosses the rule at " << rule->x - summary->x;
            for (const auto& other : placed) EXPECT_FALSE(overlap(*at, other)) << rect_text(*at) << " over " << rect_text(other);
            placed.push_back(*at);
            if (size == 0) {
                EXPECT_EQ((kemu::graphics::Rect{at->x - summary->x, at->y - summary->y, at->w, at->h}),
                          (kemu::graphics::Rect{8, name == "charm_minor" ? 128.0f : 154.0f, 124, 16}));
            }
            std::vector<RecordedText> drawn;
            for (const auto& t : canvas.texts) {
                if (t.text == label) drawn.push_back(t);
            }
            ASSERT_EQ(drawn.size(), 1u) << label;
            const auto& t = drawn.front();
            const float w = tree.metrics.measure(t.text, t.size);
            EXPECT_GE(t.x, at->x) << label << " at " << t.x << ", " << w << " wide, in " << rect_text(*at);
            EXPECT_LE(t.x + w, at->x + at->w) << label << " at " << t.x << ", " << w << " wide, in " << rect_text(*at);
            EXPECT_GE(t.y, at->y) << label << " in " << rect_text(*at);
            EXPECT_LE(t.y + t.size, at->y + at->h) << label << " in " << rect_text(*at);
        }
        std::string faults;
        for (const auto& fault : layout_faults(tree, "cyclopedia", true)) {
            if (fault.find("summary/charm_") != std::string::npos) faults += "  " + fault + "\n";
        }
        EXPECT_EQ(faults, "");
    }
}

TEST_F(BestiaryApp, TrackingIsSavedPerCharacterAndHeldToTen) {
    hold_bestiary();
    // A creature never killed cannot be tracked.
    send(Tag::OpenCreature, std::uint64_t{6});
    send(Tag::ToggleBestiaryTrack);
    EXPECT_TRUE(bestiary().tracked.empty());
    send(Tag::OpenCreature, std::uint64_t{5});
    send(Tag::ToggleBestiaryTrack);
    EXPECT_EQ(bestiary().tracked, (std::vector<std::string>{"wolf"}));
    EXPECT_EQ(app->char_blob_load("bestiary_tracked"), "wolf");
    ASSERT_EQ(app->tracker_rows().size(), 1u);
    EXPECT_EQ(app->tracker_rows()[0].next, 50u);
    // Untracking saves the empty list.
    send(Tag::ToggleBestiaryTrack);
    EXPECT_EQ(app->char_blob_load("bestiary_tracked"), "");
    // With ten others tracked the wolf is refused, and the player is told.
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i) ten.push_back("beast " + std::to_string(i));
    ASSERT_TRUE(app->char_blob_save("bestiary_tracked", settings::encode_bestiary_tracked(ten)));
    app->feature<app::cyclopedia::CyclopediaFeature>().ui.bestiary.tracked_for.reset();
    send(Tag::ToggleBestiaryTrack);
    EXPECT_EQ(bestiary().tracked, ten);
    EXPECT_EQ(status(), "You can track at most 10 creatures.");
    EXPECT_EQ(app->char_blob_load("bestiary_tracked"), settings::encode_bestiary_tracked(ten));
}

TEST_F(BestiaryApp, ACreatureTrackedFromItsPageGetsItsTrackerRowWhateverItsNameHolds) {
    // "Äsp" starts with a non-ASCII capital; the server writes the other name with a line break in it.
    answer_texts({R"({"t":"bestiary","v":"B","thresholds":{"easy":[10,50,100,7]},"part":0,"of":1,)"
                  R"("rows":[[7,"\u00c4sp","reptile","easy","common",10,[1,2,3,4]],[8,"Cave\nRat","rodent","easy","common",11,[1,2,3,4]]]})",
                  R"({"t":"progress","kills":[[7,3],[8,60]],"charm_points":0})"});
    auto& ui = app->feature<app::cyclopedia::CyclopediaFeature>().ui;
    ui.open = true;
    ui.tab = Tab::Bestiary;
    for (const std::uint64_t id : {7, 8}) {
        send(Tag::OpenCreature, id);
        send(Tag::ToggleBestiaryTrack);
    }
    EXPECT_EQ(bestiary().tracked, (std::vector<std::string>{"\xc3\xa4sp", "caverat"}));
    EXPECT_EQ(app->char_blob_load("bestiary_tracked"), "\xc3\xa4sp\ncaverat") << "two names, one a line each";
    const auto rows = app->tracker_rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 7);
    EXPECT_EQ(rows[0].next, 10u);
    EXPECT_EQ(rows[1].id, 8);
    EXPECT_EQ(rows[1].next, 100u);
    // Read back for the next session, the same two rows.
    ui.bestiary.tracked_for.reset();
    app->ensure_bestiary_tracked();
    EXPECT_EQ(app->tracker_rows(), rows);
    // The page's check shows the creature shown as tracked.
    band();
    const auto check = app->ui.tree->find("cyclopedia/tabs/bestiary/summary/track");
    ASSERT_TRUE(check);
    EXPECT_TRUE(app->ui.tree->node(*check).widget->state().checked);
}

TEST_F(BestiaryApp, TrackedNamesAreSavedAndReadBackWithoutControlCharacters) {
    // U+0085 (next line) is a C1 control: the server may send one in a creature's name, and a saved file may hold
    // one in UTF-8 or as the Latin-1 byte 85. No tracked name keeps it, in the record or read back from it.
    answer_texts({R"({"t":"bestiary","v":"B","thresholds":{"easy":[10,50,100,7]},"part":0,"of":1,"rows":[)"
                  R"([5,"Wo\u0085lf","beast","easy","common",10,[1,2,3,4]],[6,"Bear","beast","easy","common",11,[1,2,3,4]],)"
                  R"([7,"Boar","beast","easy","common",12,[1,2,3,4]]]})",
                  R"({"t":"progress","kills":[[5,12],[6,3],[7,60]],"charm_points":0})"});
    auto& ui = app->feature<app::cyclopedia::CyclopediaFeature>().ui;
    ui.open = true;
    ui.tab = Tab::Bestiary;
    ASSERT_TRUE(app->char_blob_save("bestiary_tracked", "Be\xC2\x85" "ar\nBo\x85" "ar\x9F"));
    app->ensure_bestiary_tracked();
    EXPECT_EQ(bestiary().tracked, (std::vector<std::string>{"bear", "boar"}));

    send(Tag::OpenCreature, std::uint64_t{5});
    send(Tag::ToggleBestiaryTrack);
    EXPECT_EQ(app->char_blob_load("bestiary_tracked"), "bear\nboar\nwolf");
    ui.bestiary.tracked_for.reset();
    app->ensure_bestiary_tracked();
    EXPECT_EQ(bestiary().tracked, (std::vector<std::string>{"bear", "boar", "wolf"}));
    const auto rows = app->tracker_rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, 6);
    EXPECT_EQ(rows[1].id, 7);
    EXPECT_EQ(rows[2].id, 5);
}

}  // namespace
}  // namespace vandel::testing
