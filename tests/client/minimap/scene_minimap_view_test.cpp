// The minimap and full-map view state: the panel zoom record (its power of two; the earlier form read once and
// written again; a bad line refused),
// squares and marks under a point, the full map's floor, committing a mark (saved, or an ERROR when its file
// is not known) and the panel's pan reset when the player moves.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/dialogs/map_mark/map_mark_feature.hpp"
#include "client/app/minimap/minimap.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/minimap/minimap_view.hpp"
#include "client/persist/paths.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"
#include "graphics/support/log_capture.hpp"
#include "support/world_scene.hpp"

namespace vandel {
namespace {

using app::minimap::MinimapView;
using kemu::game::world::Position;

TEST(MinimapPrefs, TheRecordHoldsThePowerOfTwoOfTheZoom) {
    const struct {
        const char* text;
        std::optional<float> zoom;
    } cases[] = {
        {"zoom=2\n", 4.0f},          {"zoom=-1", 0.5f},           {"zoom=-3", 0.125f},
        {"zoom=5", 32.0f},           {"zoom=0", 1.0f},            {"zoom=+1", 2.0f},
        {"zoom=6", std::nullopt},    {"zoom=-6", std::nullopt},   {"zoom=-", std::nullopt},
        {"zoom=+", std::nullopt},    {"zoom=ab", std::nullopt},   {"zoom=+-1", std::nullopt},
        {"zoom=1.5", std::nullopt},  {"zoom=", std::nullopt},     {"", std::nullopt},
        {"foo=1\nzoom=1\r\n", 2.0f}, {"zoom=x\nzoom=1", std::nullopt}, {"  zoom= 2  ", 4.0f},
        {"zoom=1\nscale=log2\n", 2.0f}, {"scale=log2\nzoom=-2\n", 0.25f},
    };
    for (const auto& c : cases) EXPECT_EQ(app::minimap::parse_minimap_prefs(c.text), c.zoom) << c.text;
    // One line and nothing else; log2 3 rounds to 2.
    EXPECT_EQ(app::minimap::encode_minimap_prefs(2.0f), "zoom=1\n");
    EXPECT_EQ(app::minimap::encode_minimap_prefs(3.0f), "zoom=2\n");
    EXPECT_EQ(app::minimap::encode_minimap_prefs(0.5f), "zoom=-1\n");
}

TEST(MinimapPrefs, AnEarlierFormIsTheScaleLineOrAZoomTodaysFormCannotHold) {
    const struct {
        const char* text;
        std::optional<float> zoom;
    } cases[] = {
        // An integer from -5 to 5 is today's form whatever wrote it.
        {"zoom=2\n", std::nullopt}, {"zoom=1\n", std::nullopt}, {"zoom=-1", std::nullopt}, {"zoom=0", std::nullopt},
        {"zoom=5", std::nullopt},
        // The last version's scale line: today's reading, not clamped; a bad zoom beside it is still bad.
        {"zoom=2\nscale=log2\n", 4.0f}, {"zoom=-5\r\nscale=log2", 0.03125f}, {"zoom=6\nscale=log2\n", std::nullopt},
        // Fractions and numbers past 5 are the zoom itself, taken to the power of two the rewrite holds.
        {"zoom=0.5\n", 0.5f}, {"zoom=2.0", 2.0f}, {"zoom=0.75", 1.0f}, {"zoom=3.5", 4.0f}, {"zoom=100", 8.0f},
        {"zoom=6", 8.0f},      {"zoom=0.1", 0.5f},
        // Nothing a plain positive number is not.
        {"zoom=-1.5", std::nullopt}, {"zoom=0.0", std::nullopt}, {"zoom=nan", std::nullopt}, {"zoom=inf", std::nullopt},
        {"zoom=2x", std::nullopt},   {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(app::minimap::parse_earlier_minimap_prefs(c.text), c.zoom) << c.text;
}

TEST(MinimapView, SquaresAndMarksUnderAPoint) {
    const MinimapView view{{100, 100, 200, 100}, 1000, 2000, 4.0f, 7};
    EXPECT_EQ(view.tile_at(200, 150), (Position{1000, 2000, 7}));
    EXPECT_EQ(view.tile_at(204, 150), (Position{1001, 2000, 7}));
    EXPECT_EQ(view.tile_at(202, 150), (Position{1001, 2000, 7}));  // half a square rounds away from zero
    EXPECT_EQ(view.tile_at(300, 200), (Position{1025, 2013, 7}));  // edges included
    EXPECT_FALSE(view.tile_at(301, 150));
    const MinimapView corner{{0, 0, 100, 100}, 2, 2, 1.0f, 7};
    EXPECT_FALSE(corner.tile_at(0, 50));  // column -48 is off the map

    mapmarks::MapMarks marks;
    marks.marks = {{"a", 1000, 2000, 7, 0}, {"b", 1001, 2000, 7, 1}, {"c", 1000, 2000, 6, 2}};
    // Icons are 11 px at zoom 4: the later of two overlapping marks wins; another floor's mark is not seen.
    EXPECT_EQ(view.mark_at(marks, 200, 150)->description, "b");
    EXPECT_EQ(view.mark_at(marks, 196, 150)->description, "a");
    EXPECT_FALSE(view.mark_at(marks, 250, 150));
    const struct {
        float zoom;
        float side;
    } sizes[] = {{4.0f, 11}, {0.25f, 3}, {0.5f, 6}};
    for (const auto& s : sizes) {
        const auto placed = mapmarks::placed_marks(marks, 7, view.rect, 1000, 2000, s.zoom);
        ASSERT_FALSE(placed.empty());
        EXPECT_EQ(placed[0].icon.w, s.side) << s.zoom;
    }
}

TEST(MapMarks, DescriptionsAreCleanedAndTheFileReadsBack) {
    EXPECT_EQ(mapmarks::clean_description("\tab\x7f" "c"), "abc");
    EXPECT_EQ(mapmarks::clean_description("\xc2\x85x\xc3\xa9"), "x\xc3\xa9");  // U+0085 goes, U+00E9 stays
    // A broken sequence hides no control character: the carriage return after a lone lead byte goes too.
    EXPECT_EQ(mapmarks::clean_description("a\xf6re\r"), "a\xf6re");
    EXPECT_EQ(mapmarks::clean_description("\xe8\x12h"), "\xe8h");
    mapmarks::MapMarks marks;
    marks.marks = {{"Depot, north", 100, 200, 7, 3}, {"", 65535, 0, 15, 19}};
    EXPECT_EQ(mapmarks::decode_map_marks(mapmarks::encode_map_marks(marks)).marks, marks.marks);
    // A description that ended in a broken sequence and a carriage return reads back as it was saved.
    const auto read = mapmarks::decode_map_marks("1,2,7,1,ab\xf6re\r\r\n");
    EXPECT_EQ(mapmarks::decode_map_marks(mapmarks::encode_map_marks(read)).marks, read.marks);
    EXPECT_EQ(mapmarks::encode_map_marks({}), "");
}

TEST(MapMarks, BadLinesAreSkippedAndTheLastLineOfASquareWins) {
    using M = mapmarks::MapMark;
    struct Case {
        const char* text;
        std::vector<M> marks;
    };
    const Case cases[] = {
        {"100,200,7,3,Depot, north\n", {{"Depot, north", 100, 200, 7, 3}}},
        {"100,200,7,20,x\n", {}},
        {"100,200,16,3,x\n", {}},
        {"100,200,15,19,x", {{"x", 100, 200, 15, 19}}},
        {"1,2,3,4\n", {{"", 1, 2, 3, 4}}},
        {"1,2,3\n", {}},
        {" 1 , +2 ,3,4, keep blanks \n", {{" keep blanks ", 1, 2, 3, 4}}},
        {"-1,2,3,4,x\n1,2a,3,4,x\n70000,2,3,4,x\n", {}},
        {"1,2,3,4,first\n5,5,5,5,other\n1,2,3,9,second\n", {{"other", 5, 5, 5, 5}, {"second", 1, 2, 3, 9}}},
        {"\n\ngarbage\n1,1,1,1,ok\n", {{"ok", 1, 1, 1, 1}}},
        {"1,1,1,1,a\tb\n", {{"ab", 1, 1, 1, 1}}},
    };
    for (const auto& c : cases) EXPECT_EQ(mapmarks::decode_map_marks(c.text).marks, c.marks) << c.text;
    mapmarks::MapMarks marks;
    marks.add({1, 2, 3}, 25, std::string(150, 'd'));
    ASSERT_EQ(marks.marks.size(), 1u);
    EXPECT_EQ(marks.marks[0].icon, 19);
    EXPECT_EQ(marks.marks[0].description.size(), 100u);
}

class MinimapApp : public testing::AppFixture {
protected:
    app::minimap::MinimapFeature& minimap() const { return app->feature<app::minimap::MinimapFeature>(); }

    app::cyclopedia::CyclopediaFeature& cyclopedia() const {
        return app->feature<app::cyclopedia::CyclopediaFeature>();
    }

    void SetUp() override {
        AppFixture::SetUp();
        make_app(false);
    }
    void enter(Position where) {
        app->character = persist::CharacterKey{"Velka", "Hero"};
        app->in_world = true;
        testing::SnapshotBuilder b(where);
        app->on_world(std::make_unique<kemu::game::GameState>(b.build()));
    }
};

TEST_F(MinimapApp, TheZoomSetIsKeptClampedSavedAndLoadedAgain) {
    enter({100, 100, 7});
    const struct {
        float set;
        float used;
        const char* saved;
    } cases[] = {{2.0f, 2.0f, "zoom=1\n"}, {3.0f, 3.0f, "zoom=2\n"}, {100.0f, 8.0f, "zoom=3\n"}, {0.1f, 0.5f, "zoom=-1\n"}};
    for (const auto& c : cases) {
        app->set_minimap_zoom(c.set);
        EXPECT_EQ(minimap().view.panel_zoom, c.used) << c.set;
        EXPECT_EQ(app->char_blob_load("minimap"), c.saved) << c.set;
    }
    app->set_minimap_zoom(2.0f);
    // Another run of the same character finds the zoom it used.
    make_app(false);
    enter({100, 100, 7});
    app->ensure_minimap_prefs();
    EXPECT_EQ(minimap().view.panel_zoom, 2.0f);
}

TEST_F(MinimapApp, ARecordInAnEarlierFormIsReadOnceAndWrittenAgain) {
    struct Case {
        const char* record;
        float zoom;
        const char* rewritten;  // none: the record stays as it is
    };
    const Case cases[] = {// The zoom itself, where today's form cannot read it.
                          {"zoom=0.5\n", 0.5f, "zoom=-1\n"},
                          {"zoom=0.75\n", 1.0f, "zoom=0\n"},
                          {"zoom=100\n", 8.0f, "zoom=3\n"},
                          // The last version's scale line goes; its power of two stays, clamped or not.
                          {"zoom=2\nscale=log2\n", 4.0f, "zoom=2\n"},
                          {"zoom=-5\r\nscale=log2\r\n", 0.5f, "zoom=-5\n"},
                          // Today's form stays as it is.
                          {"zoom=2\n", 4.0f, nullptr},
                          {"zoom=1\n", 2.0f, nullptr},
                          {"zoom=-2\n", 0.5f, nullptr}};
    for (const Case& c : cases) {
        make_app(false);
        enter({100, 100, 7});
        ASSERT_TRUE(app->char_blob_save("minimap", c.record));
        minimap().view = {};
        app->ensure_minimap_prefs();
        EXPECT_EQ(minimap().view.panel_zoom, c.zoom) << c.record;
        EXPECT_EQ(app->char_blob_load("minimap"), c.rewritten ? c.rewritten : c.record) << c.record;
        // Read again, the rewritten record gives the same zoom.
        make_app(false);
        enter({100, 100, 7});
        app->ensure_minimap_prefs();
        EXPECT_EQ(minimap().view.panel_zoom, c.zoom) << c.record;
    }
}

TEST_F(MinimapApp, TheFullMapsFloorStepsWithinTheWorld) {
    enter({100, 100, 7});
    app->step_fullmap_floor(-20);
    EXPECT_EQ(app->fullmap_view()->floor, 0);
    app->step_fullmap_floor(20);
    EXPECT_EQ(app->fullmap_view()->floor, 15);
    EXPECT_EQ(app->fullmap_view()->zoom, 4.0f);
    EXPECT_EQ(app->fullmap_view()->rect.w, 1280.0f);
}

TEST_F(MinimapApp, ClosingAFullMapTheHousesPageOpenedGoesBackToThatPage) {
    enter({100, 100, 7});
    const struct {
        const char* name;
        bool from_houses;
        bool cyclopedia_open;
        std::optional<std::uint32_t> house;
        bool back_to_houses;
    } cases[] = {
        {"opened from the map", false, false, 7, false},
        {"from the houses page", true, false, 7, true},
        {"from the houses page, nothing selected", true, false, std::nullopt, true},
        {"from the houses page, cyclopedia already open", true, true, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        minimap().view.fullmap_open = true;
        if (c.from_houses) minimap().view.pin = app::minimap::State::Pin{{120, 80, 7}, "Harbour Street 4"};
        cyclopedia().ui.open = c.cyclopedia_open;
        cyclopedia().ui.tab = app::cyclopedia::CyclopediaTab::Items;
        cyclopedia().ui.houses = {};
        cyclopedia().ui.houses.selected = c.house;
        app->close_fullmap();
        EXPECT_FALSE(minimap().view.fullmap_open);
        EXPECT_FALSE(minimap().view.pin);
        EXPECT_EQ(cyclopedia().ui.open, c.back_to_houses || c.cyclopedia_open);
        EXPECT_EQ(cyclopedia().ui.tab, c.back_to_houses ? app::cyclopedia::CyclopediaTab::Houses
                                                           : app::cyclopedia::CyclopediaTab::Items);
        // The houses page's entry steps ran: its journal check, and the selection asked again.
        EXPECT_EQ(cyclopedia().ui.houses.journal.identity().has_value(), c.back_to_houses);
        EXPECT_EQ(cyclopedia().ui.houses.selected, c.house);
    }
}

TEST_F(MinimapApp, ACommittedMarkIsSavedOrTheLogSaysItWasNot) {
    enter({100, 100, 7});
    kemu::graphics::testing::LogCapture log;
    // No file known (the character's marks were never loaded): the mark stays and an ERROR says so.
    app->feature<app::dialogs::map_mark::MapMarkFeature>().dialog = app::dialogs::map_mark::MarkDialog{"home", {100, 100, 7}, 2};
    app->commit_mark_dialog();
    ASSERT_EQ(minimap().marks.marks.size(), 1u);
    const auto errors = log.lines_at(spdlog::level::err);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("map marks: save failed"), std::string::npos);

    // With the file known every commit is saved: a replaced mark moves to the end, texts and icons are cleaned.
    minimap().load_map_marks();
    minimap().marks.marks = {{"old", 100, 100, 7, 0}, {"other", 5, 5, 7, 0}};
    app->feature<app::dialogs::map_mark::MapMarkFeature>().dialog =
        app::dialogs::map_mark::MarkDialog{"\t" + std::string(120, 'a'), {100, 100, 7}, 25};
    app->commit_mark_dialog();
    EXPECT_FALSE(app->feature<app::dialogs::map_mark::MapMarkFeature>().dialog);
    ASSERT_EQ(minimap().marks.marks.size(), 2u);
    EXPECT_EQ(minimap().marks.marks[1].description, std::string(100, 'a'));
    EXPECT_EQ(minimap().marks.marks[1].icon, 19);
    std::ifstream file(persist::map_marks_path_for("Velka", "Hero"));
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "5,5,7,0,other\n100,100,7,19," + std::string(100, 'a') + "\n");

    // The next entry reads them back.
    minimap().marks = {};
    minimap().load_map_marks();
    EXPECT_EQ(minimap().marks.marks.size(), 2u);
}

TEST_F(MinimapApp, AMarksFileWithALineThatIsNotAMarkKeepsItsMarksAndGoesAsideBeforeTheNextSave) {
    const auto path = persist::map_marks_path_for("Velka", "Hero");
    std::filesystem::create_directories(path.parent_path());
    // A mark, then a line that is not one (a file of no mark at all is moved aside at once).
    std::ofstream(path) << "100,100,7,0,home\nnot marks\n";
    enter({100, 100, 7});
    minimap().load_map_marks();
    EXPECT_EQ(minimap().marks.marks.size(), 1u);
    kemu::graphics::testing::LogCapture log;
    app->feature<app::dialogs::map_mark::MapMarkFeature>().dialog = app::dialogs::map_mark::MarkDialog{"x", {1, 1, 7}, 0};
    app->commit_mark_dialog();
    EXPECT_TRUE(log.lines_at(spdlog::level::err).empty());
    const auto text_of = [](const std::filesystem::path& p) {
        std::ifstream file(p);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    EXPECT_EQ(text_of(std::filesystem::path(path) += ".bad"), "100,100,7,0,home\nnot marks\n");
    EXPECT_EQ(text_of(path), "100,100,7,0,home\n1,1,7,0,x\n");
}

TEST_F(MinimapApp, ThePlayerMovingResetsThePanAndTheFloorOffsetUnlessTheFullMapIsOpen) {
    enter({100, 100, 7});
    app->build_frame(clock.now());
    minimap().view.pan_x = 5;
    minimap().view.pan_y = -3;
    minimap().view.floor_offset = 2;
    app->build_frame(clock.now());
    EXPECT_EQ(minimap().view.pan_x, 5);  // the player has not moved

    minimap().view.fullmap_open = true;
    enter({101, 100, 7});
    app->build_frame(clock.now());
    EXPECT_EQ(minimap().view.pan_x, 0);
    EXPECT_EQ(minimap().view.pan_y, 0);
    EXPECT_EQ(minimap().view.floor_offset, 2);

    minimap().view.fullmap_open = false;
    enter({101, 101, 7});
    app->build_frame(clock.now());
    EXPECT_EQ(minimap().view.floor_offset, 0);
}

TEST(Towns, AreasNameTheirTown) {
    EXPECT_EQ(app::minimap::towns::town_at(100, 100), "Meadowby");
    EXPECT_FALSE(app::minimap::towns::town_at(0, 0));
}

}  // namespace
}  // namespace vandel
