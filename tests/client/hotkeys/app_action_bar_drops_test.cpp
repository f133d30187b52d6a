// Drops on the action bars through the application's input on a real window, as the player drags: an item
// carried out of a container window onto a cell, and a cell carried onto another. A drop the bars refuse says
// why on the status line (an item no hotkey may use, the locked bars, a cell the locked bars keep in place) and
// changes nothing; the drops they take say nothing.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/app/containers/containers_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "dock/dock_app_support.hpp"
#include "support/world_scene.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

namespace in = kemu::platform::input;
namespace fs = std::filesystem;
using vandel::testing::write_file;

constexpr std::uint16_t apple = 2150;       // food: no hotkey uses it
constexpr std::uint16_t light_rune = 3151;  // a rune: a cell may use it
constexpr std::string_view locked_notice = "Action bars are locked. Unlock them in Options to change them.";

class ActionBarDrops : public testing::DockApp {
protected:
    app::hotkeys::HotkeysFeature& hotkeys() const { return app->feature<app::hotkeys::HotkeysFeature>(); }
    fs::path bar0_file() const { return config / "actionbar" / "Aurel" / "Bea.txt"; }

    // Bea enters with a text on cell 2 of the first bar and a chest open that holds an apple and a light rune.
    void SetUp() override {
        DockApp::SetUp();
        if (IsSkipped()) return;
        write_file(bar0_file(), "# default keys filled\n# manager keys moved\n2|text|F3|1:two\n");
        start();
        // The frame is drawn, with types and sprites that draw nothing, so the bars and the chest's window are
        // laid out where the player sees them.
        app->things = std::make_shared<kemu::dat::Things>(testing::scene_types({}));
        app->sprites = std::make_shared<kemu::dat::spr::Sprites>();
        kemu::game::ContainerState chest;
        chest.id = 0;
        chest.capacity = 8;
        chest.items = {{apple, 1}, {light_rune, 1}};
        chest.total = 2;
        auto world = testing::SnapshotBuilder({100, 100, 7}, 77).build();
        world.windows.edit().containers.push_back(chest);
        fake_net.push(net::ev::World{std::make_unique<kemu::game::GameState>(std::move(world))});
        app->woken();
        frame();
        frame();
    }
    void frame() {
        app->redraw();
        app->frame_ui(clock.now());
    }
    static std::pair<float, float> middle(const kemu::graphics::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
    // The middle of a cell of the bars as last laid out, in window pixels.
    std::pair<float, float> cell_at(std::size_t bar, std::size_t cell) {
        const auto r = app->ui.tree->rect(fmt::format("hud/actionbars/{}/{}", bar, cell));
        EXPECT_TRUE(r) << bar << "/" << cell;
        return r ? middle(*r) : std::pair{-1.0f, -1.0f};
    }
    // The middle of a cell of the chest's window.
    std::pair<float, float> slot_at(std::size_t slot) {
        for (const auto& w : app->feature<app::containers::ContainersFeature>().windows) {
            if (w.container_id == 0 && slot < w.slots.size()) return middle(w.slots[slot]);
        }
        ADD_FAILURE() << "the chest's window has no cell " << slot;
        return {-1.0f, -1.0f};
    }
    // A press at `from`, two moves to `to` and the release there.
    void drag(std::pair<float, float> from, std::pair<float, float> to) {
        app->input(in::MouseMoved{from.first, from.second});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
        app->input(in::MouseMoved{(from.first + to.first) / 2, (from.second + to.second) / 2});
        app->input(in::MouseMoved{to.first, to.second});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, false, {}});
        frame();
    }
    std::string status() const {
        const auto& line = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
        return line ? line->text : "<nothing>";
    }
    // What a cell of the first bar holds: its item's id, its text, or nothing.
    std::string held(std::size_t cell) const {
        const auto& binding = hotkeys().state.bar(0).cells[cell];
        if (!binding) return "<empty>";
        if (const auto* item = std::get_if<actionbar::ItemSlot>(&binding->slot)) return fmt::format("item {}", item->id);
        if (const auto* text = std::get_if<actionbar::TextSlot>(&binding->slot)) return "text " + text->text;
        return "<other>";
    }
};

TEST_F(ActionBarDrops, ADropTheBarsRefuseSaysWhyAndOneTheyTakeSaysNothing) {
    struct Case {
        const char* name;
        bool locked;
        std::function<void()> drop;
        std::string said;
        std::array<std::string, 3> cells;  // cells 0, 2 and 5 afterwards
    };
    const Case cases[] = {
        {"an apple, which no hotkey uses", false, [&] { drag(slot_at(0), cell_at(0, 0)); },
         "This item cannot be assigned to an action bar.", {"<empty>", "text two", "<empty>"}},
        {"a light rune onto the locked bars", true, [&] { drag(slot_at(1), cell_at(0, 0)); }, std::string(locked_notice),
         {"<empty>", "text two", "<empty>"}},
        {"a light rune", false, [&] { drag(slot_at(1), cell_at(0, 0)); }, "<nothing>",
         {"item 3151", "text two", "<empty>"}},
        {"a cell of the locked bars carried to another", true, [&] { drag(cell_at(0, 2), cell_at(0, 5)); },
         std::string(locked_notice), {"item 3151", "text two", "<empty>"}},
        {"a cell carried to another", false, [&] { drag(cell_at(0, 2), cell_at(0, 5)); }, "<nothing>",
         {"item 3151", "<empty>", "text two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->settings.action_bars_locked = c.locked;
        frame();  // the bars' root follows the lock
        app->screen_messages.clear_all();
        c.drop();
        EXPECT_EQ(status(), c.said);
        EXPECT_EQ((std::array<std::string, 3>{held(0), held(2), held(5)}), c.cells);
        // What the bars hold is what their file holds.
        const auto saved = actionbar::decode_action_bar(testing::read_file(bar0_file()));
        EXPECT_EQ(saved, hotkeys().state.bar(0));
    }
}

// An item let go over what is no cell of the bars (a strip's lock button, which takes the release) lands nowhere,
// and the next press starts afresh: a click on a cell fires it, and nothing carried before lands there.
TEST_F(ActionBarDrops, AClickAfterAnItemLetGoBesideTheCellsFiresTheCell) {
    const auto lock = app->ui.tree->rect("hud/actionbars/0/lock");
    ASSERT_TRUE(lock);
    drag(slot_at(1), middle(*lock));
    EXPECT_EQ(held(0), "<empty>");
    (void)fake_net.commands();
    const auto [x, y] = cell_at(0, 2);
    app->input(in::MouseMoved{x, y});
    app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
    app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, false, {}});
    std::vector<std::string> said;
    for (const auto& c : fake_net.commands()) {
        if (const auto* say = std::get_if<net::cmd::Say>(&c)) said.push_back(say->text);
    }
    EXPECT_EQ(said, std::vector<std::string>{"two"});
    EXPECT_EQ(held(2), "text two");
    EXPECT_FALSE(app->item_drag);
}

}  // namespace
}  // namespace vandel
