// The item painter and the modal band through the real frame loop under a private display: a slot widget
// shows its item's stack sprite on the login screen and in the game world, no item picture appears while the
// sprite store is missing, and the full map's backing, queued in the band's layer, keeps a click from the
// docked panels below it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "assetgen/ids.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/support/pixel_client.hpp"
#include "dat/spr.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/gl_window.hpp"
#include "platform/waker.hpp"
#include "platform/window.hpp"
#include "testserver/small_world.hpp"
#include "testserver/test_server.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/slot.hpp"

namespace vandel {
namespace {

namespace kg = kemu::graphics;
namespace ku = kemu::ui;
namespace ts = kemu::testserver;
namespace ev = kemu::platform::input;
using namespace std::chrono_literals;

using namespace testing::pixels;
constexpr float slot_x = 600, slot_y = 120;

class BandPixels : public PixelTest {
protected:

    // A docked panel root holding one slot with seven gold coins at (slot_x, slot_y).
    static void open_probe(ClientApp& app) {
        app.with_ui([](ClientApp&, ku::tree::Ui& tree) {
            ku::widgets::slot::SlotState state;
            state.item = kemu::assetgen::ids::gold_coin | std::uint64_t{7} << 16;
            ku::tree::RootSpec root_spec{ku::widgets::slot::Slot::of(state).named("band_probe"),
                                    {}, ku::tree::RootKind::base(), {}, {}, {}, {}};
            root_spec.placement = ku::layout::RootPlacement::at({slot_x, slot_y, 34, 34});
            tree.open(std::move(root_spec));
        });
    }

    // The share of the sprite's opaque pixels in its top half that the frame shows at the slot's sprite cell.
    static double sprite_match(ClientApp& app, const kemu::dat::spr::Sprites& sprites, std::uint16_t sprite) {
        app.redraw();
        const auto frame = app.renderer->read_frame_pixels();
        const auto pixels = sprites.sprite(sprite);
        if (!pixels || !*pixels) return 0;
        int opaque = 0, matched = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) {
                const auto* s = &(**pixels)[static_cast<std::size_t>(y * 32 + x) * 4];
                if (s[3] != 255) continue;
                ++opaque;
                const std::size_t at = (static_cast<std::size_t>(slot_y + 1 + y) * width + static_cast<std::size_t>(slot_x + 1 + x)) * 4;
                bool same = true;
                for (int c = 0; c < 3; ++c) same = same && std::abs(int(frame[at + c]) - int(s[c])) <= 8;
                matched += same;
            }
        }
        return opaque == 0 ? 0 : double(matched) / opaque;
    }
};

TEST_F(BandPixels, ASlotShowsItsItemSpriteAndTheFullMapKeepsClicksFromThePanelsBelow) {
    ts::TestServer server(small_world_script());

    ::setenv("KEMU_ASSETS_DIR", VANDEL_BINARY_DIR "/assets", 1);
    ClientApp app(settings::Settings{});
    app.start(std::make_shared<NoWaker>());
    ASSERT_TRUE(app.things && app.sprites);
    kg::testing::GlWindow gl(width, height);
    ASSERT_TRUE(show_on(app, gl));
    app.redraw();

    // Seven coins show the stack picture of the second row's first column.
    const auto* coin = app.things->get(kemu::dat::ThingCategory::Item, kemu::assetgen::ids::gold_coin);
    ASSERT_TRUE(coin && coin->sprites.size() >= 8);
    const std::uint16_t seven = coin->sprites[4];
    open_probe(app);
    EXPECT_GT(sprite_match(app, *app.sprites, seven), 0.9) << "on the login screen";

    // Without the sprite store no item picture is drawn.
    const auto store = app.sprites;
    app.sprites.reset();
    EXPECT_LT(sprite_match(app, *store, seven), 0.5);
    app.sprites = store;

    // In the game world the frame build paints it the same way; the band queues no fill of its own.
    ASSERT_TRUE(enter_small_world(app, server));
    open_probe(app);
    EXPECT_GT(sprite_match(app, *app.sprites, seven), 0.9) << "in the game world";
    EXPECT_TRUE(app.renderer->queued_modal_fills().empty());

    // A left press on the slot: the docked panels take it, unless the full map lies over them.
    const auto press = [&] {
        app.routing.base_press = false;
        (void)app.input(ev::MouseMoved{slot_x + 16, slot_y + 16});
        (void)app.input(ev::MouseButton{{}, true, {}});
        const bool taken = app.routing.base_press;
        (void)app.input(ev::MouseButton{{}, false, {}});
        return taken;
    };
    EXPECT_TRUE(press());
    app.feature<app::minimap::MinimapFeature>().view.fullmap_open = true;
    app.redraw();
    ASSERT_FALSE(app.renderer->queued_modal_fills().empty());
    EXPECT_FALSE(press());
    app.close_fullmap();
    app.redraw();
    EXPECT_TRUE(app.renderer->queued_modal_fills().empty());
    EXPECT_TRUE(press());

    // A context menu, the use-with crosshair or a pending object pick owns the pointer: the panels beneath take
    // no press while one is up (the press's click then ends it).
    const std::pair<const char*, std::function<void(ClientApp&)>> owners[] = {
        {"a context menu",
         [](ClientApp& a) { a.feature<app::context_menu::ContextMenuFeature>().open_context_menu_rows({}, 5, 5); }},
        {"the crosshair",
         [](ClientApp& a) {
             a.feature<app::map_pick::MapPickFeature>().start_crosshair(
                 {100, 100, 7}, 0, kemu::assetgen::ids::gold_coin, app::map_pick::CrosshairKind::UseWith);
         }},
        {"an object pick", [](ClientApp& a) { a.feature<app::hotkeys::HotkeysFeature>().windows.select_pick = 0; }},
    };
    for (const auto& [name, raise] : owners) {
        raise(app);
        EXPECT_FALSE(press()) << name;
        app.feature<app::context_menu::ContextMenuFeature>().close_context_menu();
        app.feature<app::map_pick::MapPickFeature>().crosshair.kind = app::map_pick::CrosshairKind::None;
        app.feature<app::hotkeys::HotkeysFeature>().windows.select_pick.reset();
        EXPECT_TRUE(press()) << name;
    }
    app.renderer.reset();
}

}  // namespace
}  // namespace vandel
