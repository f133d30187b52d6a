// The modal band on a ClientApp without window or renderer, its drawing recorded: the overlay messages by
// place with the cascade below the centre places, and by layer (under the windows or above them), the ghost of a
// carried item or a dragged bar cell, the application tooltip through the frame build (and its going over a
// reconnect's backdrop), and the store session's answer taken once. The overlay message drawer itself: fading,
// loot highlights and line feeds.

#include <gtest/gtest.h>

#include <functional>

#include <filesystem>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/dialogs/loot_help/loot_help_feature.hpp"
#include "client/app/dialogs/loot_help/loot_help_msg.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/dialogs/move_dialog/move_dialog_feature.hpp"
#include "client/app/dialogs/text_windows/text_windows_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "client/app/render/world.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/app/trade/trade_msg.hpp"
#include "client/app/ui_host/overlay_message.hpp"
#include "client/frame/frame_ctx.hpp"
#include "client/persist/credentials.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"
#include "support/overlay_recorder.hpp"
#include "support/world_scene.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using chat_model::ScreenMessage;
using chat_model::ScreenZone;
using kemu::graphics::Color;
using kemu::graphics::Rect;
using testing::Drawn;
using testing::OverlayRecorder;
using testing::Position;

constexpr std::uint16_t ground = 100, apple = 101;
constexpr std::uint16_t ground_sprite = 1, apple_sprite = 2;
constexpr std::uint32_t player = 0x10000001;
const Color white = Color::from_srgb8(255, 255, 255, 1.0f);

// The texts drawn in the message colour (not the black outline copies).
std::vector<Drawn> lit_texts(const OverlayRecorder& r) {
    std::vector<Drawn> out;
    for (const auto& d : r.of("text")) {
        if (d.colour.r > 0.5f) out.push_back(d);
    }
    return out;
}

class ModalBand : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        make_app(with_net);
        auto things = testing::scene_types({{ground, {kemu::dat::flag::ground}}, {apple, {}}});
        auto& items = things.lists[std::size_t(kemu::dat::ThingCategory::Item)];
        for (auto [id, sprite] : {std::pair{ground, ground_sprite}, std::pair{apple, apple_sprite}}) {
            items[id].layers = items[id].phases = 1;
            items[id].sprites = {sprite};
        }
        items[apple].market_name = "apple";
        app->things = std::make_shared<kemu::dat::Things>(std::move(things));
        app->sprites = std::make_shared<kemu::dat::spr::Sprites>(
            testing::sprite_store({{testing::OpaqueBlock{}}, {testing::OpaqueBlock{}}}));
        app->band_target = &recorder;
        app->in_world = true;
        app->screen = Screen::InGame;
    }

    void enter_world() {
        testing::SnapshotBuilder b({100, 100, 7}, player);
        for (int dx = -1; dx <= 1; ++dx) b.item({std::uint16_t(100 + dx), 100, 7}, ground);
        b.item({101, 100, 7}, apple, 3);
        kemu::game::world::Creature hero = testing::creature(player);
        hero.name = "Hero";
        b.creature({100, 100, 7}, hero);
        app->on_world(std::make_unique<kemu::game::GameState>(b.build()));
    }

    std::pair<float, float> screen_point(Position p) const {
        const auto [w, h] = app->window_size();
        const auto g = vandel::frame::view_geometry(app->hud(w, h).map, 0);
        return {g.grid_origin.x + (static_cast<float>(p.x) - 100 + 8.5f) * g.tile,
                g.grid_origin.y + (static_cast<float>(p.y) - 100 + 6.5f) * g.tile};
    }

    Rect view() const {
        const auto [w, h] = app->window_size();
        return app->hud(w, h).map;
    }

    std::optional<std::string> tooltip() {
        std::optional<std::string> out;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) { out = tree.host_tooltip; });
        return out;
    }

    OverlayRecorder recorder;
    // The fake network thread takes the commands sent (a look goes out).
    bool with_net = false;
};

TEST_F(ModalBand, OverlayMessagesTakeTheirPlacesAndTheCascadeFollowsTheTallerCentrePlace) {
    const auto now = clock.now();
    const auto show = [&](ScreenZone zone, std::string text) {
        app->screen_messages.show(zone, ScreenMessage{std::move(text), white, now, 5000});
    };
    show(ScreenZone::Zone0, "zero");
    show(ScreenZone::Zone1, "one");
    show(ScreenZone::Zone2, "two");
    show(ScreenZone::StatusLine, "status");
    show(ScreenZone::Zone5, "private\nsecond row");
    show(ScreenZone::Zone6, "upper");
    app->feature<app::chat::ChatFeature>().state.emerging.push("first emerging!", {ScreenZone::Zone2, white}, now);
    app->feature<app::chat::ChatFeature>().state.emerging.push("second emerging!", {ScreenZone::Zone2, white}, now);

    app->render_modal_band(now);
    const Rect v = view();
    const auto texts = lit_texts(recorder);
    std::vector<std::pair<std::string, float>> placed;
    for (const auto& d : texts) placed.emplace_back(d.text, d.rect.y);
    // The recorder's lines are two pixels taller than the text size.
    const float centre = v.y + 0.60f * v.h;
    const std::vector<std::pair<std::string, float>> expected{
        {"zero", v.y + 0.30f * v.h},   {"one", v.y + 0.45f * v.h},      {"two", centre},
        {"status", v.y + v.h - 24},    {"private", centre},             {"second row", centre + 19},
        {"upper", v.y + 0.10f * v.h},  {"first emerging!", centre + 38}, {"second emerging!", centre + 38 + 19},
    };
    EXPECT_EQ(placed, expected);
    // Every line is centred in the game view and outlined by eight black copies before it.
    for (const auto& d : texts) {
        EXPECT_FLOAT_EQ(d.rect.x + recorder.measure_text_styled({}, d.text, d.size) / 2, v.x + v.w / 2) << d.text;
    }
    EXPECT_EQ(recorder.of("text").size(), texts.size() * 9);

    // Switched off, no message is drawn.
    recorder.drawn.clear();
    app->settings.show_text_messages = false;
    app->render_modal_band(now);
    EXPECT_TRUE(recorder.drawn.empty());
}

TEST_F(ModalBand, TheStatusLineDrawsAPlainNoticeInWhiteAndARefusalInRed) {
    struct Case {
        chat_model::StatusTone tone;
        Color colour;
    };
    const std::vector<Case> cases{{chat_model::StatusTone::Plain, white},
                                  {chat_model::StatusTone::Refusal, Color::from_srgb8(255, 96, 96, 1.0f)}};
    for (const auto& c : cases) {
        app->status_message("Not now.", c.tone);
        recorder.drawn.clear();
        app->render_modal_band(clock.now());
        const auto lit = lit_texts(recorder);
        ASSERT_EQ(lit.size(), 1u) << static_cast<int>(c.tone);
        EXPECT_EQ(lit[0].text, "Not now.");
        EXPECT_EQ(lit[0].colour, c.colour) << static_cast<int>(c.tone);
    }
}

TEST_F(ModalBand, AGhostShowsACarriedItemOrTheItemOfADraggedBarCellButNotAnEmptyCell) {
    app->pointer = {300, 200};
    const Rect ghost{284, 184, 32, 32};
    const auto ghosts = [&] {
        recorder.drawn.clear();
        app->render_modal_band(clock.now());
        return recorder.of("hud_sprite");
    };

    app->item_drag = app::drag::ItemDragOrigin{app::drag::OriginKind::MapSquare, apple, 1};
    EXPECT_TRUE(ghosts().empty()) << "pressed but not yet dragged";
    app->pointer_dragging = true;
    auto drawn = ghosts();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].key, apple_sprite);
    EXPECT_EQ(drawn[0].rect, ghost);
    // Above every window (the shop, the trade, the item picker): it is carried there to be dropped.
    EXPECT_EQ(drawn[0].layer, kemu::graphics::Layer::overlay());
    app->item_drag.reset();
    app->pointer_dragging = false;

    // A cell of bar 0 dragged by the toolkit: its item shows; an empty cell shows nothing.
    app->feature<app::hotkeys::HotkeysFeature>().state.bar0.cells[2] =
        actionbar::ActionBinding{"", actionbar::ItemSlot{apple, 1}, {}, {}};
    const auto drag_cell = [&](std::uint8_t cell) {
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            tree.input_state.drag = kemu::ui::dnd::Drag{
                kemu::ui::dnd::Drag::Carry{kemu::ui::dnd::Payload{kemu::ui::dnd::Payload::BarCell{0, cell}}, {}, false, {}}};
        });
    };
    drag_cell(2);
    drawn = ghosts();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].key, apple_sprite);
    EXPECT_EQ(drawn[0].rect, ghost);
    EXPECT_EQ(drawn[0].layer, kemu::graphics::Layer::overlay());
    drag_cell(3);
    EXPECT_TRUE(ghosts().empty());

    // The ghost lies under the overlay messages: they are drawn after it.
    drag_cell(2);
    app->status_message("moved");
    recorder.drawn.clear();
    app->render_modal_band(clock.now());
    ASSERT_FALSE(recorder.drawn.empty());
    EXPECT_EQ(recorder.drawn.front().kind, "hud_sprite");
    EXPECT_EQ(recorder.drawn.back().text, "moved");
}

TEST_F(ModalBand, TheFrameBuildSetsTheTooltipOfTheThingUnderTheRestingPointer) {
    enter_world();
    testing::OverlayRecorder world;
    app->world_target = &world;
    const auto at = screen_point({101, 100, 7});
    app->pointer = at;
    const auto rest_since = [&](std::chrono::milliseconds ago) {
        app->routing.last_move = std::pair{clock.now() - ago, input_model::PointerPos{at.first, at.second}};
    };

    rest_since(399ms);
    app->build_frame(clock.now());
    EXPECT_FALSE(tooltip());
    rest_since(400ms);
    app->build_frame(clock.now());
    EXPECT_EQ(tooltip(), "apple (3)\nID 101");
    bool lead = false;
    app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) { lead = tree.host_tooltip_lead; });
    EXPECT_TRUE(lead);

    // A creature on top of its square is named as one; an open context menu or a carried item hides it.
    app->pointer = screen_point({100, 100, 7});
    rest_since(1s);
    app->build_frame(clock.now());
    EXPECT_EQ(tooltip(), "Hero\ncreature");
    app->feature<app::context_menu::ContextMenuFeature>().open_context_menu_rows({{"Look", {}}}, 0, 0);
    app->build_frame(clock.now());
    EXPECT_FALSE(tooltip());
    app->feature<app::context_menu::ContextMenuFeature>().menu.reset();
    app->item_drag = app::drag::ItemDragOrigin{app::drag::OriginKind::MapSquare, apple, 1};
    app->pointer_dragging = true;
    app->build_frame(clock.now());
    EXPECT_FALSE(tooltip());
}

// The band's tooltip belongs to the game screen: the character list shows none, whether drawn over the live
// session or after the logout, and back in the game the resting pointer shows it again.
TEST_F(ModalBand, TheTooltipGoesWithTheGameScreen) {
    enter_world();
    testing::OverlayRecorder world;
    app->world_target = &world;
    app->feature<app::charlist::CharListFeature>().characters = {{"Hero", "Velka", std::nullopt, 1, 7172}};
    const auto at = screen_point({101, 100, 7});
    app->pointer = at;
    app->routing.last_move = std::pair{clock.now() - 1s, input_model::PointerPos{at.first, at.second}};
    app->redraw();
    ASSERT_EQ(tooltip(), "apple (3)\nID 101");

    app->open_char_window();
    ASSERT_EQ(app->screen, Screen::CharSelect);
    ASSERT_TRUE(app->in_world);
    app->redraw();
    EXPECT_FALSE(tooltip()) << "over the live session";
    app->char_list_escape();
    app->redraw();
    EXPECT_EQ(tooltip(), "apple (3)\nID 101");

    app->logout();
    app->frame_ui(clock.now());
    EXPECT_FALSE(tooltip()) << "after the logout";
}

TEST_F(ModalBand, NoTooltipShowsWhileAWindowIsOpenAndTheFullMapShowsItsOwn) {
    enter_world();
    testing::OverlayRecorder world;
    app->world_target = &world;
    const auto at = screen_point({101, 100, 7});
    const auto rest_on = [&](std::pair<float, float> p) {
        app->pointer = p;
        app->routing.last_move = std::pair{clock.now() - 1s, input_model::PointerPos{p.first, p.second}};
        app->build_frame(clock.now());
    };
    // A window that names its root is also checked to stand over the point, so that nothing else hides the tooltip.
    struct Window {
        const char* name;
        std::function<void(bool)> open;
        const char* root = nullptr;
    };
    const std::vector<Window> windows = {
        {"options", [&](bool on) { app->feature<app::options::OptionsFeature>().window.open = on; }},
        {"assign", [&](bool on) { app->feature<app::hotkeys::HotkeysFeature>().windows.assign_open = on; }},
        {"cell key capture",
         [&](bool on) {
             on ? app->feature<app::hotkeys::HotkeysFeature>().open_cell_key_capture(0, 0)
                : app->feature<app::hotkeys::HotkeysFeature>().abandon_action_key_capture();
         }},
        {"quest log", [&](bool on) { app->feature<app::quests::QuestsFeature>().windows.log_open = on; }},
        {"quest line", [&](bool on) { app->feature<app::quests::QuestsFeature>().windows.line_open = on; }},
        {"move dialog",
         [&](bool on) {
             app->feature<app::dialogs::move_dialog::MoveDialogFeature>().dialog.phase =
                 on ? app::dialogs::move_dialog::MoveDialogState::Phase::Shown : app::dialogs::move_dialog::MoveDialogState::Phase::Closed;
         }},
        // Windows the server opens stand in front of the map too.
        {"text window",
         [&](bool on) {
             app::dialogs::text_windows::TextWindowRequest book;
             book.text = "The Almanac";
             if (on) app->open_text_window(book);
             else app->feature<app::dialogs::text_windows::TextWindowsFeature>().close_text_window();
         }},
        {"server question",
         [&](bool on) {
             if (on) app->feature<app::dialogs::modal_dialog::ModalDialogFeature>().dialog = app::dialogs::modal_dialog::ModalDialogUi{};
             else app->feature<app::dialogs::modal_dialog::ModalDialogFeature>().dialog.reset();
         }},
        {"store",
         [&](bool on) {
             if (on != app->feature<app::store::StoreFeature>().window.open) app->toggle_store();
         },
         "store"},
        // A window no rule of the map names: standing over the square is enough.
        {"loot help",
         [&](bool on) {
             if (on != app->feature<app::dialogs::loot_help::LootHelpFeature>().window_open()) {
                 app->apply_ui_message(ui_bridge::UiMsg{
                     app::dialogs::loot_help::LootHelpMsg{app::dialogs::loot_help::LootHelpMsg::Kind::Toggle}});
             }
         },
         "loot_help"},
    };
    for (const auto& [name, open, root] : windows) {
        open(true);
        rest_on(at);
        if (root) {
            const auto rect = app->ui.tree->rect(root);
            ASSERT_TRUE(rect && rect->contains(at.first, at.second)) << name << " stands over the apple";
        }
        EXPECT_FALSE(tooltip()) << name;
        open(false);
        rest_on(at);
        EXPECT_EQ(tooltip(), "apple (3)\nID 101") << name;
    }

    // The full map is the one window its own tooltip shows over: the mark under the pointer.
    app->feature<app::minimap::MinimapFeature>().marks.marks.push_back({"Depot", 100, 100, 7, 0});
    app->feature<app::minimap::MinimapFeature>().view.fullmap_open = true;
    const auto [w, h] = app->window_size();
    rest_on({w / 2, h / 2});
    EXPECT_EQ(tooltip(), "Depot");
    app->feature<app::options::OptionsFeature>().window.open = true;
    rest_on({w / 2, h / 2});
    EXPECT_FALSE(tooltip());
}

// The pointer leaving the client's window leaves the full map's tooltip behind: it rests on nothing of the
// client. Back in, it shows again once it has rested.
TEST_F(ModalBand, TheFullMapsTooltipGoesWhenThePointerLeavesTheWindow) {
    enter_world();
    testing::OverlayRecorder world;
    app->world_target = &world;
    app->feature<app::minimap::MinimapFeature>().marks.marks.push_back({"Depot", 100, 100, 7, 0});
    app->feature<app::minimap::MinimapFeature>().view.fullmap_open = true;
    const auto [w, h] = app->window_size();
    const auto rest = [&] {
        app->input(kemu::platform::input::MouseMoved{w / 2, h / 2});
        clock.advance(1s);
        app->build_frame(clock.now());
    };
    rest();
    ASSERT_EQ(tooltip(), "Depot");
    app->input(kemu::platform::input::PointerLeft{});
    clock.advance(1s);
    app->build_frame(clock.now());
    EXPECT_FALSE(tooltip());
    app->input(kemu::platform::input::MouseMoved{w / 2 + 40, h / 2});
    rest();
    EXPECT_EQ(tooltip(), "Depot");
}

// The band with the network thread's fake, which takes the commands sent and hands over the server's events.
class ModalBandOnline : public ModalBand {
protected:
    ModalBandOnline() { with_net = true; }
    // A world update from the server carrying these texts and this talk.
    void update(std::vector<kemu::game::TextMessage> texts, std::vector<kemu::game::TalkLine> talk = {}) {
        auto next = std::make_unique<kemu::game::GameState>(*app->game);
        next->text_messages = std::move(texts);
        next->talk_lines = std::move(talk);
        fake_net.push(net::ev::World{std::move(next)});
        app->woken();
    }
};

// A reconnect keeps the game screen but draws the login backdrop with its banner: the tooltip of the square
// under the resting pointer goes with the world, and comes back with it once the session is live again.
TEST_F(ModalBandOnline, TheMapsTooltipGoesThroughAReconnectAndComesBackWithTheWorld) {
    enter_world();
    OverlayRecorder world;
    app->world_target = &world;
    const auto at = screen_point({101, 100, 7});
    app->pointer = at;
    app->routing.last_move = std::pair{clock.now() - 1s, input_model::PointerPos{at.first, at.second}};
    app->redraw();
    ASSERT_EQ(tooltip(), "apple (3)\nID 101");

    fake_net.push(net::ev::Reconnecting{1});
    app->woken();
    ASSERT_EQ(app->screen, Screen::InGame);
    ASSERT_FALSE(app->in_world);
    app->redraw();
    EXPECT_FALSE(tooltip()) << "over the login backdrop";
    clock.advance(3s);
    app->redraw();
    EXPECT_FALSE(tooltip()) << "while the attempt runs";

    fake_net.push(net::ev::EnteredWorld{player, false, false});
    app->woken();
    enter_world();
    app->redraw();
    EXPECT_EQ(tooltip(), "apple (3)\nID 101");
}

// The map's messages stand in the band's layer, under every window: talk the server puts on screen, its
// warnings, what is emerging, the answer to a look at a map square. The status line stands above the windows in
// the overlay layer, and so does the answer to a look asked from inside a window (an item of a trade), which is
// read over that window.
TEST_F(ModalBandOnline, TheMapsMessagesStayUnderTheWindowsAndWhatAWindowCausedStandsAbove) {
    using kemu::graphics::Layer;
    enter_world();
    OverlayRecorder world;
    app->world_target = &world;
    // A trade with Brisa stands open as a window over the map.
    {
        auto next = std::make_unique<kemu::game::GameState>(*app->game);
        next->trade.edit().own_trade = kemu::game::TradeSide{"Hero", {}};
        next->trade.edit().counter_trade = kemu::game::TradeSide{"Brisa", {{apple, 2}}};
        fake_net.push(net::ev::World{std::move(next)});
        app->woken();
    }
    app->redraw();
    ASSERT_TRUE(app->ui.tree->is_open("trade"));
    const auto apple_square = screen_point({101, 100, 7});
    const struct Case {
        const char* cause;
        std::function<void()> act;
        std::string shown;
        Layer layer;
    } cases[] = {
        {"a private line from Marla",
         [&] { update({}, {{"Marla", "Hello there.", std::nullopt, 0, 4}}); }, "Hello there.", Layer::window(0)},
        {"a server warning", [&] { update({{18, "The gate is closed."}}); }, "The gate is closed.", Layer::window(0)},
        {"something emerging", [&] { update({{18, "A rat is emerging!"}}); }, "A rat is emerging!", Layer::window(0)},
        {"a look at the map square",
         [&] {
             ASSERT_TRUE(app->look_at_point(apple_square.first, apple_square.second));
             update({{19, "You see 2 apples."}});
         },
         "You see 2 apples.", Layer::window(0)},
        {"a look at an item of the trade window",
         [&] {
             app->apply_ui_message(ui_bridge::UiMsg{app::trade::TradeMsg{app::trade::TradeMsg::Kind::InspectTradeItem, 0, true}});
             update({{19, "You see an apple."}});
         },
         "You see an apple.", Layer::overlay()},
        {"the answer after it, to a look at the map again",
         [&] {
             ASSERT_TRUE(app->look_at_point(apple_square.first, apple_square.second));
             update({{19, "You see 3 apples."}});
         },
         "You see 3 apples.", Layer::window(0)},
        {"a refusal on the status line", [&] { app->status_message("Not now.", chat_model::StatusTone::Refusal); }, "Not now.",
         Layer::overlay()},
        {"a status text of the server", [&] { update({{20, "You are exhausted."}}); }, "You are exhausted.", Layer::overlay()},
    };
    for (const auto& c : cases) {
        app->screen_messages.clear_all();
        c.act();
        recorder.drawn.clear();
        clock.advance(16ms);
        app->redraw();
        // The line and the eight copies of its outline, all in one layer.
        std::vector<Layer> layers;
        for (const auto& d : recorder.of("text")) {
            if (d.text == c.shown) layers.push_back(d.layer);
        }
        EXPECT_EQ(layers, std::vector<Layer>(9, c.layer)) << c.cause;
    }
    EXPECT_EQ(std::ranges::count_if(fake_net.commands(),
                                    [](const net::NetCommand& c) { return std::holds_alternative<net::cmd::InspectTrade>(c); }),
              1);
}

// The full map is a window over the whole map: the map's texts lie under it (a whisper, a warning, what is
// emerging), while the status line still stands above it. Closed, the map shows them again.
TEST_F(ModalBandOnline, TheMapsMessagesLieUnderTheFullMap) {
    enter_world();
    OverlayRecorder world;
    app->world_target = &world;
    auto& view = app->feature<app::minimap::MinimapFeature>().view;
    const auto shown = [&](const std::string& text) {
        recorder.drawn.clear();
        clock.advance(16ms);
        app->redraw();
        return std::ranges::any_of(recorder.of("text"), [&](const Drawn& d) { return d.text == text; });
    };
    update({{18, "A rat is emerging!"}}, {{"Marla", "Psst, over here.", std::nullopt, 0, 4}});
    app->status_message("Not now.", chat_model::StatusTone::Refusal);
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "full map open" : "full map closed");
        view.fullmap_open = open;
        EXPECT_EQ(shown("Psst, over here."), !open);
        EXPECT_EQ(shown("A rat is emerging!"), !open);
        EXPECT_TRUE(shown("Not now."));
    }
}

TEST_F(ModalBand, TheStoreSessionAnswerIsTakenOnceWhileTheStoreIsOpen) {
    auto& store = app->feature<app::store::StoreFeature>().window;
    auto [tx, rx] = net::make_channel<app::store::StoreAnswer>();
    store.session_rx = std::move(rx);
    store.credentials = std::pair{std::string("4711"), kemu::base::Secret("pw")};
    app::store::StoreAnswer answer;
    answer.ok = false;
    answer.token = kemu::base::Secret("t0ken");
    answer.points = 250;
    answer.vip_until = 99;
    answer.text = "Almost there";
    tx.send(answer);

    // Closed, the store reads nothing.
    app->render_modal_band(clock.now());
    EXPECT_TRUE(store.session_rx);
    EXPECT_FALSE(store.token);

    store.open = true;
    app->render_modal_band(clock.now());
    EXPECT_FALSE(store.session_rx);
    ASSERT_TRUE(store.token);
    EXPECT_EQ(store.token->expose(), "t0ken");
    EXPECT_EQ(persist::load_store_token("4711")->expose(), "t0ken");
    EXPECT_EQ(store.coins, 250u);
    EXPECT_EQ(store.vip_until, 99);
    EXPECT_EQ(store.status, "Almost there");

    // A worker that ends without answering drops its channel and changes nothing.
    {
        auto [gone_tx, gone_rx] = net::make_channel<app::store::StoreAnswer>();
        store.session_rx = std::move(gone_rx);
    }
    app->render_modal_band(clock.now());
    EXPECT_FALSE(store.session_rx);
    EXPECT_EQ(store.status, "Almost there");
}

TEST(OverlayMessage, FadesOutInItsLastFourHundredMilliseconds) {
    kemu::base::ManualClock clock;
    const auto start = clock.now();
    const ScreenMessage message{"hello", white, start, 3000};
    struct Case {
        std::chrono::milliseconds at;
        float alpha;  // 0: nothing drawn
    };
    for (const auto& c : {Case{-50ms, 1.0f}, {0ms, 1.0f}, {2600ms, 1.0f}, {2800ms, 0.5f}, {3000ms, 0.0f}}) {
        OverlayRecorder r;
        const auto [height, lines] = app::ui_host::draw_overlay_message(r, message, start + c.at, 0, 400, 10, 16, 360);
        if (c.alpha == 0.0f) {
            EXPECT_TRUE(r.drawn.empty()) << c.at.count();
            EXPECT_EQ(height, 0.0f);
            continue;
        }
        EXPECT_EQ(lines, 1.0f);
        EXPECT_EQ(height, 18.0f);
        ASSERT_EQ(r.drawn.size(), 9u);
        EXPECT_FLOAT_EQ(r.drawn.back().colour.a, c.alpha) << c.at.count();
        EXPECT_FLOAT_EQ(r.drawn.front().colour.a, c.alpha) << "the outline fades too";
    }
}

TEST(OverlayMessage, LootPrefixesAreHighlightedAndLineFeedsKeepEmptyLines) {
    kemu::base::ManualClock clock;
    const auto lit = [&](const std::string& text, float width) {
        OverlayRecorder r;
        const auto drawn = app::ui_host::draw_overlay_message(r, {text, white, clock.now(), 5000}, clock.now(), 0,
                                                               width, 0, 12, width);
        std::vector<std::pair<std::string, bool>> runs;  // text, highlighted
        for (const auto& d : r.of("text")) {
            if (d.colour.a > 0 && (d.colour.r > 0 || d.colour.g > 0)) runs.emplace_back(d.text, d.colour.r < 1.0f);
        }
        return std::pair{runs, drawn};
    };
    using Runs = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(lit("Loot of a rat: 3 gold coins", 1000).first,
              (Runs{{"Loot of a rat:", true}, {" 3 gold coins", false}}));
    // The prefix wraps over two rows: each row gets its part of it.
    EXPECT_EQ(lit("Loot of a big rat: 3 gold coins", 66).first,
              (Runs{{"Loot of a", true}, {"big rat:", true}, {" 3", false}, {"gold coins", false}}));
    // No name, no colon, or a later line-feed piece: no highlight.
    EXPECT_EQ(lit("Loot of : nothing", 1000).first, (Runs{{"Loot of : nothing", false}}));
    EXPECT_EQ(lit("Nothing here", 1000).first, (Runs{{"Nothing here", false}}));
    EXPECT_EQ(lit("first\nLoot of a rat: gold", 1000).first, (Runs{{"first", false}, {"Loot of a rat: gold", false}}));
    // Two line feeds leave an empty line, which counts in the height.
    EXPECT_EQ(lit("a\n\nb", 1000).second, (std::pair{42.0f, 3.0f}));
    // A wrap width below 1 puts every word on its own row.
    EXPECT_EQ(lit("x y", 0.5f).second.second, 2.0f);
}

}  // namespace
}  // namespace vandel
