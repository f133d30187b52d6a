// The cyclopedia window: its root follows its memo key (a steady key rebuilds nothing, any change rebuilds it,
// closing forgets the key), the notice each tab shows while its list loads or could not be loaded, the page
// area's place, inertness under another window; the scroll well's visible slice and its pointer; the hit map's
// clipping and lookup.

#include <gtest/gtest.h>

#include <filesystem>

#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/hits.hpp"
#include "client/app/cyclopedia/well.hpp"
#include "client/app/cyclopedia/window_parts.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/dock/dock_app_support.hpp"
#include "client/support/recording_canvas.hpp"
#include "cyclopedia/cyclopedia_support.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/flex.hpp"

namespace vandel::testing {
namespace {

namespace ku = kemu::ui;
using Tag = app::cyclopedia::CyclopediaMsg::Tag;
using kemu::graphics::Rect;

class CyclopediaWindow : public CyclopediaApp {
protected:
    app::cyclopedia::CyclopediaFeature& cyclopedia() const {
        return app->feature<app::cyclopedia::CyclopediaFeature>();
    }

    ku::tree::Ui& tree() { return *app->ui.tree; }
    std::optional<ku::tree::NodeId> root() { return tree().find("cyclopedia"); }
    void sync() { app->sync_cyclopedia_root(false); }
    void open_menu(std::string_view name) {
        auto element = ku::tree::Element::make(ku::widgets::flex::Flex{});
        element.common.key = ku::id::Segment::name(name);
        tree().open_popup(ku::tree::RootSpec{.element = std::move(element),
                                             .backdrop = std::nullopt,
                                             .kind = ku::tree::RootKind::overlay(),
                                             .on_close = std::nullopt,
                                             .enter_target = std::nullopt,
                                             .owner = std::nullopt,
                                             .placement = {}},
                          *root());
    }
};

TEST_F(CyclopediaWindow, OnlyAChangedKeyRebuildsTheWindow) {
    sync();
    EXPECT_FALSE(app->ui.state == ui_bridge::UiSlot::State::Ready && root()) << "closed: no root";
    app->apply_topmenu_toggle(app::ToggleId::Cyclopedia);
    sync();
    const auto first = root();
    ASSERT_TRUE(first);
    for (int i = 0; i < 3; ++i) sync();
    EXPECT_EQ(root(), first) << "a steady key rebuilds nothing";
    // The list arriving changes the state: rebuilt.
    answer_texts({R"({"t":"items","v":"A","part":0,"of":1,"rows":[[10,"a sword",20,0,0,1]]})"});
    sync();
    const auto ready = root();
    EXPECT_NE(ready, first);
    // Closing forgets the key, so the same state opens a new root.
    send(Tag::CloseWindow);
    sync();
    EXPECT_FALSE(root());
    EXPECT_FALSE(cyclopedia().ui.window_key);
    app->apply_topmenu_toggle(app::ToggleId::Cyclopedia);
    sync();
    ASSERT_TRUE(root());
    EXPECT_NE(root(), ready);
    // The art arriving rebuilds the window, which closes its open pop-up menu.
    open_menu("cyc_filter_menu");
    cyclopedia().art.items_tab[1] = ku::art::PixelArt{};
    sync();
    EXPECT_FALSE(tree().is_open("cyc_filter_menu"));
    // Off the game screen the root goes, the window stays open for the return.
    app->set_screen(Screen::CharSelect);
    sync();
    EXPECT_FALSE(root());
    EXPECT_TRUE(cyclopedia().ui.open);
}

TEST_F(CyclopediaWindow, EachTabShowsItsOwnNoticeWhileItsListIsNotReady) {
    struct Case {
        Tab tab;
        bool unavailable;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {Tab::Items, false, {"Loading\xE2\x80\xA6"}},
        {Tab::Items, true, {"The item list could not be loaded.", "Retry"}},
        {Tab::Archive, true, {"The spell list could not be loaded.", "Retry"}},
        {Tab::Bestiary, false, {"Loading\xE2\x80\xA6"}},
        {Tab::Bestiary, true, {"The Bestiary could not be loaded.", "Retry"}},
        {Tab::Charms, true, {"The charms could not be loaded.", "Retry"}},
    };
    auto& cache = cyclopedia().cache;
    cyclopedia().ui.open = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(app::cyclopedia::page_name(c.tab)) + (c.unavailable ? " unavailable" : " loading"));
        cyclopedia().ui.tab = c.tab;
        cache.items_unavailable = cache.spells_unavailable = cache.bestiary_unavailable = cache.charms_unavailable =
            c.unavailable;
        sync();
        const std::string page = "cyclopedia/tabs/" + std::string(app::cyclopedia::page_name(c.tab));
        EXPECT_EQ(texts(page + "/state"), c.texts);
        EXPECT_EQ(tree().find(page + "/state/retry").has_value(), c.unavailable);
        // The page area: 688 x 434 below the title and the strip.
        const auto window = tree().logical_rect("cyclopedia");
        const auto area = tree().logical_rect(page);
        ASSERT_TRUE(window && area);
        EXPECT_EQ(*area, (Rect{window->x + 6, window->y + 22 + 42, 688, 434}));
        if (c.tab == Tab::Bestiary) {
            EXPECT_EQ(texts(page + "/heading"), (std::vector<std::string>{"Classes"}));
            EXPECT_EQ(*tree().logical_rect(page + "/state"), (Rect{area->x, area->y + 22, 688, 412}));
        } else {
            EXPECT_EQ(*tree().logical_rect(page + "/state"), *area);
        }
    }
    // The houses tab has no notice: it is always Ready.
    cyclopedia().ui.tab = Tab::Houses;
    sync();
    EXPECT_EQ(cyclopedia().ui.window_key->state, State::Ready);
    EXPECT_FALSE(tree().find("cyclopedia/tabs/houses/state"));
}

TEST_F(CyclopediaWindow, TheKeyHoldsWhatThePagesShow) {
    auto& ui = cyclopedia().ui;
    ui.open = true;
    answer_texts({R"({"t":"items","v":"A","part":0,"of":1,"rows":[[10,"The Sword",20,0,0,1]]})",
                  R"({"t":"item","id":10,"attrs":{},"sell_to":[],"buy_from":[],"market":{"sell":7},"skip":false})"});
    // Items: the selection, its row's list name and its detail, whatever the state.
    ui.items.selected = 10;
    auto key = cyclopedia().cyclopedia_key();
    ASSERT_TRUE(key && key->items);
    EXPECT_EQ(key->items->name, "Sword");
    EXPECT_EQ(key->items->detail->market.sell, 7u);
    EXPECT_FALSE(key->archive || key->bestiary || key->charms || key->houses);
    // Each field that changes makes another key.
    const auto before = *key;
    ui.item_details[10].skip = true;
    EXPECT_NE(cyclopedia().cyclopedia_key(), before);
    ui.item_details[10].skip = false;
    EXPECT_EQ(cyclopedia().cyclopedia_key(), before);
    ui.history.push_back({Tab::Items, 3});
    EXPECT_TRUE(cyclopedia().cyclopedia_key()->can_go_back);
    ui.history.clear();
    cyclopedia().cache.items_unavailable = true;
    EXPECT_EQ(cyclopedia().cyclopedia_key()->state, State::Unavailable);
    EXPECT_TRUE(cyclopedia().cyclopedia_key()->items) << "present whatever the state";
    // The bestiary's part only once its list is held.
    ui.tab = Tab::Bestiary;
    EXPECT_FALSE(cyclopedia().cyclopedia_key()->bestiary);
    // Closed, there is no key.
    ui.open = false;
    EXPECT_FALSE(cyclopedia().cyclopedia_key());
}

// Another window opened over it takes the pointer where it covers it, as the tree's stacking gives it; the
// cyclopedia stays live where it shows, so that a press there brings it on top again. Keys pass it to the keys
// of open windows.
TEST_F(CyclopediaWindow, AnotherWindowOverItLeavesItLiveWhereItShows) {
    app->apply_topmenu_toggle(app::ToggleId::Cyclopedia);
    sync();
    EXPECT_FALSE(tree().root("cyclopedia")->inert);
    app->feature<app::options::OptionsFeature>().window.open = true;
    app->frame_ui(clock.now());
    ASSERT_TRUE(tree().is_open("options"));
    EXPECT_EQ(tree().roots()[*tree().top_window(ku::input::BandRange::all())].key, "options");
    EXPECT_FALSE(tree().root("cyclopedia")->inert);
    app->sync_cyclopedia_root(true);  // a key event passes the window
    EXPECT_TRUE(tree().root("cyclopedia")->inert);
    sync();
    EXPECT_FALSE(tree().root("cyclopedia")->inert);
}

// With the art the build generates, a tab that is not shown paints its normal face, and the other face of its
// strip while the pointer is over it: the hovered tab lights up, the one the pointer left goes back.
TEST_F(CyclopediaWindow, AHoveredTabPaintsTheHoveredRowOfItsArt) {
    namespace in = kemu::platform::input;
    const auto binary_dir = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path();
    cyclopedia().art = app::cyclopedia::load_cyclopedia_art(binary_dir / "assets");
    ASSERT_TRUE(cyclopedia().art.items_tab[0]) << "the generated tab art";
    app->apply_topmenu_toggle(app::ToggleId::Cyclopedia);
    app->frame_ui(clock.now());
    const auto tab = tree().logical_rect("cyclopedia/tabs/strip/2");
    ASSERT_TRUE(tab);
    // What the tab paints inside its own rectangle, the pointer at (x, y).
    const auto painted = [&](float x, float y) {
        app->input(in::MouseMoved{x, y});
        app->frame_ui(clock.now());
        RecordingCanvas canvas;
        ku::paint::NoSprites sprites;
        tree().paint_root("cyclopedia", canvas, sprites);
        std::vector<std::pair<Rect, kemu::graphics::Color>> inside;
        for (const auto& f : canvas.fills) {
            if (f.rect.x >= tab->x && f.rect.y >= tab->y && f.rect.x + f.rect.w <= tab->x + tab->w && f.rect.y + f.rect.h <= tab->y + tab->h) {
                inside.emplace_back(f.rect, f.colour);
            }
        }
        return inside;
    };
    const auto away = painted(tab->x + tab->w / 2, tab->y + tab->h + 200);
    const auto over = painted(tab->x + tab->w / 2, tab->y + tab->h / 2);
    const auto left = painted(tab->x + tab->w / 2, tab->y + tab->h + 200);
    EXPECT_FALSE(away.empty()) << "the normal face";
    EXPECT_FALSE(over.empty()) << "the hovered face";
    EXPECT_NE(over, away);
    EXPECT_EQ(left, away);
}

// The window may be dragged past the screen's left and bottom edges, never so far that its close control leaves
// the screen: not by a drag, not when the game window shrinks under it, not when it opens again in a smaller
// window at the place it was given in a larger one. Each step goes through the client's input, resize and frame
// entries on a real window, and ends with the whole close control inside the game window; a click on it closes
// the window.
using CyclopediaOnScreen = DockApp;

TEST_F(CyclopediaOnScreen, ItsCloseControlStaysOnScreen) {
    namespace in = kemu::platform::input;
    const kemu::platform::MouseButton left{kemu::platform::MouseButton::Kind::Left, 0};
    start(1280, 720);
    auto& cyclopedia = app->feature<app::cyclopedia::CyclopediaFeature>();
    const auto frame = [&] {
        clock.advance(std::chrono::milliseconds(500));
        app->frame_ui(clock.now());
        app->render_modal_band(clock.now());
    };
    const auto window_size = [&](std::uint32_t w, std::uint32_t h) {
        resize(w, h);
        app->resized(w, h);
        frame();
    };
    const auto rect = [&](std::string_view path) {
        std::optional<Rect> r;
        app->with_ui([&](ClientApp&, ku::tree::Ui& tree) { r = tree.logical_rect(path); });
        return r;
    };
    const auto drag_title = [&](float dx, float dy) {
        const auto at = rect("cyclopedia");
        ASSERT_TRUE(at);
        const float x = at->x + 200, y = at->y + 8;
        app->input(in::MouseMoved{x, y});
        app->input(in::MouseButton{left, true, {}});
        app->input(in::MouseMoved{x + dx / 2, y + dy / 2});
        app->input(in::MouseMoved{x + dx, y + dy});
        app->input(in::MouseButton{left, false, {}});
        frame();
    };
    const auto expect_on_screen = [&](const char* step) {
        SCOPED_TRACE(step);
        const auto close = rect("cyclopedia/close");
        ASSERT_TRUE(close);
        const auto [w, h] = std::pair{static_cast<float>(app->renderer->width()), static_cast<float>(app->renderer->height())};
        EXPECT_GT(close->w, 0);
        EXPECT_GE(close->x, 0);
        EXPECT_GE(close->y, 0);
        EXPECT_LE(close->x + close->w, w);
        EXPECT_LE(close->y + close->h, h);
    };
    const auto open = [&] {
        app->apply_topmenu_toggle(app::ToggleId::Cyclopedia);
        frame();
        ASSERT_TRUE(rect("cyclopedia"));
    };

    // 1. At the default window size the window opens whole, its close control on screen.
    window_size(984, 648);
    open();
    expect_on_screen("opened at 984 x 648");
    // 2. Dragged far to the right, down, to the left and up: it stops where its close control still shows; to
    //    the left and down it passes the screen's edge.
    struct Drag {
        const char* step;
        float dx, dy;
    };
    for (const Drag& d : {Drag{"dragged right", 900, 0}, Drag{"dragged down", 0, 900}, Drag{"dragged left", -1800, 0},
                          Drag{"dragged up", 0, -1800}}) {
        drag_title(d.dx, d.dy);
        expect_on_screen(d.step);
    }
    EXPECT_LT(rect("cyclopedia")->x, 0) << "it passes the left edge";

    // 3. In a larger window it is taken far to the right; the window shrinks under it.
    window_size(1280, 720);
    drag_title(900, 300);
    expect_on_screen("dragged right at 1280 x 720");
    EXPECT_GT(rect("cyclopedia")->x, 984 - 700) << "a place the smaller window cannot give it";
    window_size(984, 648);
    expect_on_screen("the window shrank to 984 x 648");

    // 4. Closed at the larger window's place and opened again in the smaller window.
    window_size(1280, 720);
    drag_title(900, 300);
    app->apply_topmenu_toggle(app::ToggleId::Cyclopedia);
    frame();
    ASSERT_FALSE(rect("cyclopedia"));
    window_size(984, 648);
    open();
    expect_on_screen("opened again at 984 x 648");

    // 5. Its close control, clicked, closes it.
    const auto close = *rect("cyclopedia/close");
    app->input(in::MouseMoved{close.x + close.w / 2, close.y + close.h / 2});
    frame();
    app->input(in::MouseButton{left, true, {}});
    app->input(in::MouseButton{left, false, {}});
    frame();
    EXPECT_FALSE(cyclopedia.ui.open);
    EXPECT_FALSE(rect("cyclopedia"));
}

// ---- The scroll well

TEST(CyclopediaWell, ShownRowsAreTheSliceInView) {
    const std::vector<int> rows{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        std::string name;
        std::size_t count;
        float scroll;
        std::vector<int> shown;
        float offset;
        bool overflows;
    };
    const Case cases[] = {
        {"from the top", 10, 0, {0, 1, 2, 3}, 0, true},
        {"within a row", 10, 12, {0, 1, 2, 3, 4}, 12, true},
        {"a row further", 10, 40, {2, 3, 4, 5}, 0, true},
        {"a negative scroll counts as 0", 10, -50, {0, 1, 2, 3}, 0, true},
        {"past the end counts as the end", 10, 1000, {6, 7, 8, 9}, 0, true},
        {"NaN counts as 0", 10, std::nanf(""), {0, 1, 2, 3}, 0, true},
        {"shorter than the well", 3, 30, {0, 1, 2}, 0, false},
        {"no rows", 0, 10, {}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of 20 px in an 80 px well.
        const auto shown = app::cyclopedia::shown_rows<int>(std::span(rows).first(c.count), c.scroll, 20, 80);
        EXPECT_EQ(shown.rows, c.shown);
        EXPECT_EQ(shown.offset, c.offset);
        EXPECT_EQ(shown.overflows, c.overflows);
    }
}

TEST(CyclopediaWell, TheWheelAndTheScrollbarBecomeTheirMessages) {
    using Event = ku::input::WidgetEvent;
    const auto scroll_of = [](const std::optional<ku::Msg>& m) -> std::optional<std::pair<Tag, float>> {
        if (!m) return std::nullopt;
        const auto* ui = std::any_cast<ui_bridge::UiMsg>(&*m);
        const auto& c = *ui->get<app::cyclopedia::CyclopediaMsg>();
        return std::pair{c.tag, std::get<float>(c.payload)};
    };
    app::cyclopedia::CycWell well;
    well.scroll = [](float d) { return app::cyclopedia::cyc_msg(Tag::ItemsScroll, d); };
    well.scroll_to = [](float o) { return app::cyclopedia::cyc_msg(Tag::ItemsScrollTo, o); };
    const Rect r{100, 50, 200, 172};
    const auto press = [&](float x, float y) { return well.event(Event{Event::Held{{x, y}, r}}); };
    EXPECT_FALSE(well.event(Event{Event::Wheel{0, 0}}));
    EXPECT_EQ(scroll_of(well.event(Event{Event::Wheel{0, -2}})), (std::pair{Tag::ItemsScroll, -2.0f}));
    EXPECT_FALSE(press(299, 100)) << "an unbound well";
    well.bound = app::cyclopedia::CycWell::Bound::Bound;
    well.content = 516;  // 15 rows of 34 px and more: a range of 344 px, a thumb of 57.3 px
    well.view = 172;
    EXPECT_EQ(scroll_of(press(300 - 9, 50)), (std::pair{Tag::ItemsScrollTo, 0.0f}));
    EXPECT_FALSE(press(300 - 10, 50)) << "left to the content";
    EXPECT_EQ(scroll_of(press(299, 222)), (std::pair{Tag::ItemsScrollTo, 344.0f}));
    // A list shorter than the well has nothing to scroll.
    well.content = 100;
    EXPECT_FALSE(press(299, 100));
    // A thumb longer than the well still divides by at least 1.
    const Rect tiny{0, 0, 20, 10};
    well.content = 10.5f;
    const auto m = scroll_of(well.event(Event{Event::Held{{19, 9}, tiny}}));
    ASSERT_TRUE(m);
    EXPECT_TRUE(std::isfinite(m->second));
}

TEST(CyclopediaScroll, EachListHasARelativeAndAnAbsoluteMessage) {
    using M = app::cyclopedia::CyclopediaMsg;
    struct Case {
        Tag tag;
        int number;
    };
    const Case cases[] = {
        {Tag::CategoryScroll, 5},           {Tag::CategoryScrollTo, 6},
        {Tag::ItemsScroll, 12},             {Tag::ItemsScrollTo, 13},
        {Tag::SpellsScroll, 23},            {Tag::SpellsScrollTo, 24},
        {Tag::BestiaryLootScroll, 38},      {Tag::BestiaryLootScrollTo, 39},
        {Tag::BestiaryLocationsScroll, 40}, {Tag::BestiaryLocationsScrollTo, 41},
        {Tag::CharmCardsScroll, 56},        {Tag::CharmCardsScrollTo, 57},
        {Tag::CharmDescriptionScroll, 58},  {Tag::CharmDescriptionScrollTo, 59},
        {Tag::CharmCreaturesScroll, 60},    {Tag::CharmCreaturesScrollTo, 61},
        {Tag::HouseListScroll, 67},         {Tag::HouseListScrollTo, 68},
    };
    for (const auto& c : cases) {
        const auto msg = app::cyclopedia::cyc_msg(c.tag, 1.5f);
        const auto* ui = std::any_cast<ui_bridge::UiMsg>(&msg);
        ASSERT_TRUE(ui) << c.number;
        const auto* m = ui->get<M>();
        ASSERT_TRUE(m) << c.number;
        EXPECT_EQ(static_cast<int>(m->tag), c.number);
        EXPECT_EQ(m->payload, M::Payload(1.5f)) << c.number;
    }
}

TEST(CyclopediaClassLabel, KeysBecomeLabels) {
    struct Case {
        std::string key, label;
    };
    const Case cases[] = {
        {"extra_dimensional", "Extra Dimensional"},
        {"undead", "Undead"},
        {"deep__one", "Deep  One"},  // an empty piece stays empty
        {"_x_", " X "},
        {"", ""},
        {"\xC3\xA9lan_vital", "\xC3\x89lan Vital"},
        {"\xC3\x9F" "ea", "SSea"},  // full upper-casing may give more than one character
    };
    for (const auto& c : cases) EXPECT_EQ(app::cyclopedia::class_label(c.key), c.label) << c.key;
}

// ---- The hit map

TEST(CyclopediaHits, RowsAreCutToTheListAndFoundEdgesIncluded) {
    const Rect list{10, 100, 200, 56};  // three whole rows of 16 px and half of a fourth
    struct Case {
        Rect row;
        std::optional<Rect> kept;
    };
    const Case cases[] = {
        {{10, 100, 200, 16}, Rect{10, 100, 200, 16}},
        {{10, 148, 200, 16}, Rect{10, 148, 200, 8}},  // cut at the list's lower edge
        {{10, 156, 200, 16}, std::nullopt},           // touching only along the edge
        {{10, 80, 200, 16}, std::nullopt},            // above the list
        {{5, 84, 200, 32}, Rect{10, 100, 195, 16}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::cyclopedia::clip_to(c.row, list), c.kept);

    app::cyclopedia::ArchiveHits hits;
    hits.rows = {{{10, 100, 200, 16}, 7}, {{10, 116, 200, 16}, 8}};
    EXPECT_EQ(hits.spell_at(10, 100), 7);
    EXPECT_EQ(hits.spell_at(210, 116), 7) << "the boundary belongs to both; the upper row was registered first";
    EXPECT_EQ(hits.spell_at(50, 120), 8);
    EXPECT_EQ(hits.spell_at(50, 133), std::nullopt);
}

TEST_F(CyclopediaWindow, TheHitMapIsEmptyOffTheArchive) {
    cyclopedia().hits.archive.rows = {{{0, 0, 10, 10}, 1}};
    cyclopedia().ui.open = true;
    cyclopedia().ui.tab = Tab::Items;
    sync();
    EXPECT_TRUE(cyclopedia().hits.archive.rows.empty());
}

}  // namespace
}  // namespace vandel::testing
