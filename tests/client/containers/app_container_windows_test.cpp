// The container windows through the application: ids for new containers, using a cell, paging with the
// pending request, closing ahead of the server, the click routing over a window's buttons and cells, the wheel,
// and the picture before each title, with the windows drawn by the HUD's container pass on a real window.

#include <gtest/gtest.h>

#include "client/app/containers/containers_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "dock/dock_app_support.hpp"
#include "game/game_state.hpp"
#include "support/recording_canvas.hpp"
#include "support/world_scene.hpp"
#include "ui/tree/tree.hpp"

namespace {

namespace cmd = vandel::net::cmd;
namespace flag = kemu::dat::flag;
using kemu::game::world::Position;
using vandel::testing::ItemSpec;

constexpr std::uint16_t bag = 101, rune = 102, coins = 103;

kemu::dat::Things container_types() {
    return vandel::testing::scene_types({ItemSpec{bag, {flag::container, flag::pickupable}},
                                         ItemSpec{rune, {flag::multi_use, flag::pickupable}},
                                         ItemSpec{coins, {flag::stackable, flag::pickupable}}});
}

kemu::game::ContainerState container(std::uint8_t id, std::uint16_t capacity = 20, std::uint32_t total = 3,
                                     std::uint16_t first = 0) {
    kemu::game::ContainerState c;
    c.id = id;
    c.item_id = bag;
    c.name = "backpack";
    c.capacity = capacity;
    c.total = total;
    c.first_index = first;
    const std::size_t shown = std::min<std::size_t>(capacity, total - std::min<std::uint32_t>(total, first));
    for (std::size_t i = 0; i < shown; ++i) c.items.push_back({i == 0 ? bag : i == 1 ? rune : coins, 5});
    return c;
}

template <class C>
std::vector<C> only(std::vector<vandel::net::NetCommand> all) {
    std::vector<C> out;
    for (auto& c : all) {
        if (auto* x = std::get_if<C>(&c)) out.push_back(*x);
    }
    return out;
}

class Containers : public vandel::testing::AppFixture {
protected:
    void world(std::vector<kemu::game::ContainerState> open, bool with_net = true) {
        if (!app) make_app(with_net);
        app->in_world = true;
        app->screen = vandel::Screen::InGame;
        app->things = std::make_shared<kemu::dat::Things>(container_types());
        kemu::game::GameState state;
        state.windows.edit().containers = std::move(open);
        app->game = std::make_shared<kemu::game::GameState>(std::move(state));
    }
};

TEST_F(Containers, NextIdIsTheSmallestFreeOne) {
    struct Case {
        std::vector<std::uint8_t> open;
        std::uint8_t next;
    };
    std::vector<std::uint8_t> all(16);
    for (std::uint8_t i = 0; i < 16; ++i) all[i] = i;
    const Case cases[] = {{{}, 0}, {{0, 1, 3}, 2}, {{1}, 0}, {all, 0}, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 15}};
    for (const auto& c : cases) {
        std::vector<kemu::game::ContainerState> open;
        for (const auto id : c.open) open.push_back(container(id));
        world(open);
        EXPECT_EQ(app->next_container_id(), c.next) << c.open.size();
    }
    app->game.reset();
    EXPECT_EQ(app->next_container_id(), 0);
}

TEST_F(Containers, UsingACellOpensBagsInPlaceStartsTheCrosshairForRunesAndElseOpensANewWindow) {
    world({container(0), container(1)});
    app->use_container_slot(1, 0);  // a bag: the same window
    app->use_container_slot(1, 2);  // coins: a fresh id
    app->use_container_slot(1, 1);  // a rune: nothing sent, the crosshair waits
    app->use_container_slot(1, 3);  // past the shown items
    app->use_container_slot(5, 0);  // not open
    const auto uses = only<cmd::UseItem>(fake_net.commands());
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[0].pos, (Position{65535, 0x41, 0}));
    EXPECT_EQ(uses[0].index, 1);
    EXPECT_EQ(uses[1].pos, (Position{65535, 0x41, 2}));
    EXPECT_EQ(uses[1].index, 2);
    EXPECT_EQ(app->feature<vandel::app::map_pick::MapPickFeature>().crosshair.item, rune);
    EXPECT_EQ(app->feature<vandel::app::map_pick::MapPickFeature>().crosshair.source, (Position{65535, 0x41, 1}));
}

TEST_F(Containers, APageRequestIsSentOnceAndOnlyWhileConnected) {
    world({container(2, 20, 45, 0)});
    app->seek_container(2, 23);  // the page at 20
    app->seek_container(2, 27);  // the same page, still pending
    app->seek_container(2, 5);   // the page shown
    app->seek_container(2, 45);  // the page at 40 holds index 45? 40 < 45: asked
    app->seek_container(2, 60);  // past the end
    auto seeks = only<cmd::SeekInContainer>(fake_net.commands());
    ASSERT_EQ(seeks.size(), 2u);
    EXPECT_EQ(seeks[0].first_index, 20);
    EXPECT_EQ(seeks[1].first_index, 40);

    // Paging back from the first page asks for the page shown; on from near the top saturates and fails.
    world({container(2, 20, 65530, 65520)});
    app->feature<vandel::app::containers::ContainersFeature>().state.pending_seeks.clear();
    app->feature<vandel::app::containers::ContainersFeature>().page_container(2, 1);
    world({container(2, 20, 45, 0)});
    app->feature<vandel::app::containers::ContainersFeature>().page_container(2, -1);
    EXPECT_TRUE(only<cmd::SeekInContainer>(fake_net.commands()).empty());

    // Offline nothing is sent, and nothing is remembered for later.
    app->net.reset();
    app->feature<vandel::app::containers::ContainersFeature>().state.pending_seeks.clear();
    app->feature<vandel::app::containers::ContainersFeature>().page_container(2, 1);
    EXPECT_TRUE(app->feature<vandel::app::containers::ContainersFeature>().state.pending_seeks.empty());
}

TEST_F(Containers, ClicksHitTheButtonsThenTheCellsAndAreConsumedAnywhereOnTheWindow) {
    world({container(3, 5, 12, 5)});
    vandel::app::containers::ContainerWindowUi window;
    window.rect = {100, 100, 180, 120};
    window.container_id = 3;
    window.title = {100, 100, 180, 18};
    window.parent = {230, 102, 13, 13};
    window.previous = {102, 200, 18, 18};
    window.next = {250, 200, 18, 18};
    window.slots = {{102, 122, 32, 32}, {136, 122, 32, 32}, {170, 122, 32, 32}};
    struct Case {
        float x, y;
        bool use, consumed;
        const char* sends;  // "parent", "seek0", "seek10", "use", ""
    };
    const Case cases[] = {
        {236, 108, true, true, "parent"}, {110, 210, true, true, "seek0"}, {260, 210, true, true, "seek10"},
        {175, 130, true, true, "use"},    {175, 130, false, true, ""},     {135, 160, true, true, ""},
        {50, 50, true, false, ""},
    };
    for (const auto& c : cases) {
        app->feature<vandel::app::containers::ContainersFeature>().windows = {window};
        app->feature<vandel::app::containers::ContainersFeature>().state.pending_seeks.clear();
        EXPECT_EQ(app->container_window_click_as(c.x, c.y, c.use), c.consumed) << c.x << "," << c.y;
        const auto sent = fake_net.commands();
        const std::string what = sent.empty() ? ""
                                 : std::holds_alternative<cmd::OpenParentContainer>(sent[0]) ? "parent"
                                 : std::holds_alternative<cmd::UseItem>(sent[0])             ? "use"
                                 : std::holds_alternative<cmd::SeekInContainer>(sent[0])
                                     ? "seek" + std::to_string(std::get<cmd::SeekInContainer>(sent[0]).first_index)
                                     : "other";
        EXPECT_EQ(what, c.sends) << c.x << "," << c.y;
    }
}

class DrawnContainers : public vandel::testing::DockApp {};

TEST_F(DrawnContainers, OpenContainersAreDrawnAndTheirGeometryTakesClicksAndTheWheel) {
    start();
    app->things = std::make_shared<kemu::dat::Things>(container_types());
    update({container(0, 20, 45, 20)});
    const auto kind = vandel::dock_model::DockKind::container(0);
    ASSERT_TRUE(app->dock_index_of(kind));
    app->draw_container_windows(clock.now());
    ASSERT_EQ(app->feature<vandel::app::containers::ContainersFeature>().windows.size(), 1u);
    const auto w = app->feature<vandel::app::containers::ContainersFeature>().windows[0];
    EXPECT_EQ(w.slots.size(), 20u);
    EXPECT_GT(w.previous.w, 0.0f);  // page 2 of 3: both arrows
    EXPECT_GT(w.next.w, 0.0f);
    bool open = false;
    app->with_ui([&](vandel::ClientApp&, kemu::ui::tree::Ui& tree) { open = tree.is_open("hud/containers/0"); });
    EXPECT_TRUE(open);

    // A click on the next arrow asks for page 3; the wheel up at the top of page 2 asks for page 1.
    EXPECT_TRUE(app->container_window_click_as(w.next.x + 2, w.next.y + 2, true));
    ASSERT_TRUE(app->feature<vandel::app::containers::ContainersFeature>().wheel_container_window(w.rect.x + 20,
                                                                                                  w.rect.y + 40, 1.0f));
    auto seeks = only<cmd::SeekInContainer>(fake_net.commands());
    ASSERT_EQ(seeks.size(), 2u);
    EXPECT_EQ(seeks[0].first_index, 40);
    EXPECT_EQ(seeks[1].first_index, 0);

    // The last page, scrolled to its bottom: the wheel down does nothing more.
    update({container(0, 20, 45, 40)});
    app->draw_container_windows(clock.now());
    const auto last = app->feature<vandel::app::containers::ContainersFeature>().windows.at(0);
    EXPECT_EQ(last.next.w, 0.0f);
    EXPECT_TRUE(app->feature<vandel::app::containers::ContainersFeature>().wheel_container_window(
        last.rect.x + 20, last.rect.y + 40, -1.0f));
    EXPECT_TRUE(only<cmd::SeekInContainer>(fake_net.commands()).empty());

    // Closed by the player: gone at once, and not docked again by updates before the server's close.
    app->feature<vandel::app::containers::ContainersFeature>().close_container(0);
    EXPECT_FALSE(app->dock_index_of(kind));
    update({container(0, 20, 45, 40)});
    EXPECT_FALSE(app->dock_index_of(kind));
    app->draw_container_windows(clock.now());
    EXPECT_TRUE(app->feature<vandel::app::containers::ContainersFeature>().windows.empty());
    app->with_ui([&](vandel::ClientApp&, kemu::ui::tree::Ui& tree) { open = tree.is_open("hud/containers/0"); });
    EXPECT_FALSE(open);
    update({});
    update({container(0)});
    EXPECT_TRUE(app->dock_index_of(kind));
}

// A window's title picture is paint of its own root: the sprite painter is asked for the container's item (the
// gold pouch for its pouch art) in a 16 px square in the title strip, and the title starts after it.
TEST_F(DrawnContainers, TheTitlePictureIsPaintedBeforeTheTitle) {
    start();
    app->things = std::make_shared<kemu::dat::Things>(container_types());
    auto pouch = container(1);
    pouch.name = "gold pouch";
    pouch.item_id = 2872;
    update({container(0), pouch});
    app->draw_container_windows(clock.now());
    struct Pictures final : kemu::ui::paint::SpritePainter {
        std::vector<std::pair<std::uint64_t, kemu::graphics::Rect>> drawn;
        void item(kemu::ui::paint::Canvas&, std::uint64_t reference, const kemu::graphics::Rect& r) override {
            drawn.emplace_back(reference, r);
        }
        void host(kemu::ui::paint::Canvas&, std::uint32_t, const kemu::graphics::Rect&) override {}
    };
    struct Case {
        const char* root;
        std::uint64_t picture;
        const char* title;
    };
    const Case cases[] = {{"hud/containers/0", 0x10000 | bag, "Backpack"}, {"hud/containers/1", 0x200010003, "Gold Pouch"}};
    for (const auto& c : cases) {
        vandel::testing::RecordingCanvas canvas;
        Pictures pictures;
        std::optional<kemu::graphics::Rect> icon, frame;
        app->with_ui([&](vandel::ClientApp&, kemu::ui::tree::Ui& tree) {
            tree.paint_root(c.root, canvas, pictures);
            icon = tree.rect(std::string(c.root) + "/window/icon");
            frame = tree.rect(std::string(c.root) + "/window");
        });
        ASSERT_TRUE(icon && frame) << c.root;
        EXPECT_EQ(icon->w, 16.0f) << c.root;
        EXPECT_EQ(icon->h, 16.0f) << c.root;
        EXPECT_GE(icon->y, frame->y) << c.root;
        EXPECT_LE(icon->y + icon->h, frame->y + 18) << c.root << ": outside the title strip";
        EXPECT_TRUE(std::ranges::find(pictures.drawn, std::pair{c.picture, *icon}) != pictures.drawn.end()) << c.root;
        const auto title = std::ranges::find(canvas.texts, std::string(c.title), &vandel::testing::RecordedText::text);
        ASSERT_NE(title, canvas.texts.end()) << c.root;
        EXPECT_GE(title->x, icon->x + icon->w) << c.root << ": the title overlaps the picture";
    }
}

// The wheel over a bag of 36 slots scrolls its contents, and at either end of what they show turns the page; at the
// top of the first page (up) and the bottom of the last (down) there is nothing more to show, and the wheel goes
// on to what lies beneath: here the battle list, under the bag's window floating over it. Over the window's title
// the wheel is not the contents'.
// A recolourable torch burns in the chosen colour only in the store inbox, which the world names "Store Inbox":
// its cell's picture is a torch reference there and a plain item anywhere else.
TEST_F(DrawnContainers, ATorchOfTheStoreInboxIsPaintedAsATorch) {
    start();
    app->things = std::make_shared<kemu::dat::Things>(container_types());
    constexpr std::uint16_t torch = 441;
    auto inbox = container(0);
    inbox.name = "Store Inbox";
    inbox.items = {{torch, 1}};
    auto bag_of_torches = container(1);
    bag_of_torches.items = {{torch, 1}};
    update({inbox, bag_of_torches});
    app->draw_container_windows(clock.now());
    struct Pictures final : kemu::ui::paint::SpritePainter {
        std::vector<std::uint64_t> drawn;
        void item(kemu::ui::paint::Canvas&, std::uint64_t reference, const kemu::graphics::Rect&) override {
            drawn.push_back(reference);
        }
        void host(kemu::ui::paint::Canvas&, std::uint32_t, const kemu::graphics::Rect&) override {}
    };
    const auto cell = [](std::uint64_t kind) { return std::uint64_t{torch} | std::uint64_t{1} << 16 | kind << 32; };
    const std::pair<const char*, std::uint64_t> cases[] = {{"hud/containers/0", cell(1)}, {"hud/containers/1", cell(0)}};
    for (const auto& [root, picture] : cases) {
        vandel::testing::RecordingCanvas canvas;
        Pictures pictures;
        app->with_ui([&](vandel::ClientApp&, kemu::ui::tree::Ui& tree) { tree.paint_root(root, canvas, pictures); });
        EXPECT_TRUE(std::ranges::find(pictures.drawn, picture) != pictures.drawn.end()) << root;
    }
}

TEST_F(DrawnContainers, TheWheelTurnsThePagesAndGoesOnAtEitherEnd) {
    start();
    app->things = std::make_shared<kemu::dat::Things>(container_types());
    const auto battle = vandel::dock_model::DockKind::panel(2);
    const auto backpack = vandel::dock_model::DockKind::container(0);
    enum class At { Top, Middle, Bottom };
    struct Case {
        const char* name;
        std::uint32_t total;
        std::uint16_t first;
        At at;  // where the contents are scrolled to
        float dy;
        std::optional<std::uint16_t> seek;  // the page asked for
        bool scrolls, goes_on;
    };
    const Case cases[] = {
        {"one page at its top, up", 3, 0, At::Top, 1, std::nullopt, false, true},
        {"one page at its bottom, down", 3, 0, At::Bottom, -1, std::nullopt, false, true},
        {"one page in its middle, up", 3, 0, At::Middle, 1, std::nullopt, true, false},
        {"one page in its middle, down", 3, 0, At::Middle, -1, std::nullopt, true, false},
        {"first page at its top, up", 90, 0, At::Top, 1, std::nullopt, false, true},
        {"first page at its bottom, down", 90, 0, At::Bottom, -1, 36, false, false},
        {"middle page at its top, up", 90, 36, At::Top, 1, 0, false, false},
        {"middle page at its bottom, down", 90, 36, At::Bottom, -1, 72, false, false},
        {"last page at its top, up", 90, 72, At::Top, 1, 36, false, false},
        {"last page at its bottom, down", 90, 72, At::Bottom, -1, std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        update({container(0, 36, c.total, c.first)});
        app->feature<vandel::app::containers::ContainersFeature>().state.pending_seeks.clear();
        const auto under = app->dock_item_frame(battle);
        ASSERT_TRUE(under);
        item(backpack).floating = std::pair{under->frame.x, under->frame.y + 30};
        app->draw_container_windows(clock.now());
        ASSERT_EQ(app->feature<vandel::app::containers::ContainersFeature>().windows.size(), 1u);
        const auto w = app->feature<vandel::app::containers::ContainersFeature>().windows[0];
        const float most = app->container_scroll_extent(0).second;
        ASSERT_GT(most, 34.0f) << "the window shows fewer rows than the backpack holds";
        const float scroll = c.at == At::Top ? 0.0f : c.at == At::Bottom ? most : 34.0f;
        item(backpack).scroll = scroll;
        const float x = w.rect.x + 20;
        const float y = w.title.y + w.title.h + 10;
        ASSERT_EQ(app->feature<vandel::app::dock::DockFeature>().docked_panel_body_at(x, y),
                  std::optional<std::uint64_t>(2));
        panel(2).scroll = 0;
        (void)fake_net.commands();

        app->input(kemu::platform::input::MouseMoved{x, y});
        app->input(kemu::platform::input::MouseWheel{0, c.dy, {}});
        const auto seeks = only<cmd::SeekInContainer>(fake_net.commands());
        ASSERT_EQ(seeks.size(), c.seek ? 1u : 0u);
        if (c.seek) {
            EXPECT_EQ(seeks[0].first_index, *c.seek);
        }
        // The contents scroll by a cell, the battle list beneath by 22 px, a notch up for a turn away from the player.
        EXPECT_EQ(item(backpack).scroll, c.scrolls ? scroll - 34.0f * c.dy : scroll);
        EXPECT_EQ(panel(2).scroll, c.goes_on ? -22.0f * c.dy : 0.0f);
    }
    // Over the title the contents neither scroll nor turn: the wheel is not theirs.
    const auto w = app->feature<vandel::app::containers::ContainersFeature>().windows.at(0);
    EXPECT_FALSE(app->feature<vandel::app::containers::ContainersFeature>().wheel_container_window(
        w.rect.x + 20, w.title.y + w.title.h - 1, -1.0f));
    EXPECT_TRUE(only<cmd::SeekInContainer>(fake_net.commands()).empty());
}

TEST_F(DrawnContainers, TheHitGeometryIsWhatTheWindowsLaidOut) {
    using vandel::app::containers::no_rect;
    start();
    app->things = std::make_shared<kemu::dat::Things>(container_types());
    auto middle_page = container(0, 20, 45, 20);
    middle_page.has_parent = true;
    struct Case {
        const char* name;
        kemu::game::ContainerState open;
        bool collapsed;
        std::optional<float> height;  // the dock item's, when not the window's natural height
        float scroll;
    };
    const Case cases[] = {
        {"a middle page with a parent", middle_page, false, std::nullopt, 0},
        {"the first page of three", container(0, 8, 20, 0), false, std::nullopt, 0},
        {"twenty cells in 100 px, scrolled to the bottom", container(0, 20, 3, 0), false, 100.0f, 60},
        {"collapsed", middle_page, true, std::nullopt, 0},
    };
    const auto same = [](const std::optional<kemu::graphics::Rect>& a, const kemu::graphics::Rect& b) {
        return a && a->x == b.x && a->y == b.y && a->w == b.w && a->h == b.h;
    };
    const auto within = [](const kemu::graphics::Rect& r, const kemu::graphics::Rect& area) {
        return r.x >= area.x && r.y >= area.y && r.x + r.w <= area.x + area.w && r.y + r.h <= area.y + area.h;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        update({});
        update({c.open});
        auto& window_item = item(vandel::dock_model::DockKind::container(0));
        window_item.collapsed = c.collapsed;
        if (c.height) window_item.height = *c.height;
        window_item.scroll = c.scroll;
        app->draw_container_windows(clock.now());
        ASSERT_EQ(app->feature<vandel::app::containers::ContainersFeature>().windows.size(), 1u);
        const auto& w = app->feature<vandel::app::containers::ContainersFeature>().windows[0];
        const auto& tree = *app->ui.tree;
        const std::string path = "hud/containers/0/window";

        // The window and its title band, its up button in that band.
        const auto window = tree.rect(path);
        ASSERT_TRUE(window);
        EXPECT_TRUE(same(window, w.rect));
        EXPECT_TRUE(same(kemu::graphics::Rect{window->x, window->y, window->w, 18}, w.title));
        if (c.open.has_parent) {
            EXPECT_TRUE(same(tree.rect(path + "/up"), w.parent));
            EXPECT_TRUE(within(w.parent, w.title));
        } else {
            EXPECT_FALSE(tree.rect(path + "/up"));
            EXPECT_TRUE(same(no_rect, w.parent));
        }

        // The cells, each as drawn and cut at the grid's edges; none while collapsed.
        const auto grid = tree.rect(path + "/body/slots");
        if (c.collapsed) {
            EXPECT_FALSE(grid);
            EXPECT_TRUE(w.slots.empty());
        } else {
            ASSERT_TRUE(grid);
            ASSERT_EQ(w.slots.size(), std::min<std::size_t>(c.open.capacity, 255));
            if (c.height) {
                EXPECT_EQ(grid->h, 76.0f);  // 100 px less the title band and margins
            }
            std::size_t shown = 0;
            for (std::size_t i = 0; i < w.slots.size(); ++i) {
                const auto cell = tree.rect(path + "/body/slots/" + std::to_string(i));
                if (!cell) {
                    EXPECT_TRUE(same(no_rect, w.slots[i])) << i;
                    continue;
                }
                ++shown;
                EXPECT_TRUE(within(w.slots[i], *grid)) << i;
                EXPECT_TRUE(within(w.slots[i], *cell)) << i;
                EXPECT_TRUE(w.slots[i].y == std::max(cell->y, grid->y)) << i;
                EXPECT_TRUE(w.slots[i].h == std::min(cell->y + cell->h, grid->y + grid->h) - w.slots[i].y) << i;
            }
            // Scrolled by 60 px, the first row is out of view.
            EXPECT_EQ(shown, c.height ? 15u : w.slots.size());
        }

        // The pager's arrows, where they take a click.
        const bool paged = c.open.capacity < c.open.total && !c.collapsed;
        const bool previous = paged && c.open.first_index != 0;
        const bool next = paged && c.open.first_index + c.open.items.size() < c.open.total;
        EXPECT_TRUE(previous ? same(tree.rect(path + "/body/prev"), w.previous) : same(no_rect, w.previous));
        EXPECT_TRUE(next ? same(tree.rect(path + "/body/next"), w.next) : same(no_rect, w.next));
        if (paged) {
            EXPECT_TRUE(tree.rect(path + "/body/prev"));
            EXPECT_TRUE(tree.rect(path + "/body/next"));
        }
    }
}

TEST_F(DrawnContainers, ClicksOnTheDrawnArrowAndCellPageAndUse) {
    start();
    app->things = std::make_shared<kemu::dat::Things>(container_types());
    update({container(0, 20, 45, 20)});
    hud_frames(1);
    fake_net.commands();
    const auto centre_of = [&](const std::string& path) {
        const auto r = app->ui.tree->rect(path);
        EXPECT_TRUE(r) << path;
        return r ? std::pair{r->x + r->w / 2, r->y + r->h / 2} : std::pair{0.0f, 0.0f};
    };
    const auto click = [&](std::pair<float, float> at, kemu::platform::MouseButton::Kind button) {
        namespace in = kemu::platform::input;
        app->input(in::MouseMoved{at.first, at.second});
        app->input(in::MouseButton{{button, 0}, true, {}});
        app->input(in::MouseButton{{button, 0}, false, {}});
    };
    // The next arrow asks for the third page; a right click on the third cell uses its coins.
    click(centre_of("hud/containers/0/window/body/next"), kemu::platform::MouseButton::Kind::Left);
    const auto seeks = only<cmd::SeekInContainer>(fake_net.commands());
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_EQ(seeks[0].first_index, 40);
    click(centre_of("hud/containers/0/window/body/slots/2"), kemu::platform::MouseButton::Kind::Right);
    const auto uses = only<cmd::UseItem>(fake_net.commands());
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].pos, (Position{65535, 0x40, 2}));
}

}  // namespace
