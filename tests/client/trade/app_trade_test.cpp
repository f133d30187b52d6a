// The player trade: which counts its window draws, how far each well scrolls and which slots it builds, and the
// window in the application: opened by the own offer, built again when the partner offers, its buttons, slots,
// wheel and Escape sent as trade commands, closed when the trade ends.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/trade/trade_feature.hpp"
#include "client/app/trade/trade_window.hpp"
#include "client/dock_model/dock.hpp"
#include "client/support/window_app_fixture.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/slot.hpp"
#include "ui/widgets/window.hpp"

namespace vandel {
namespace {

using Kind = app::trade::TradeMsg::Kind;
namespace in = kemu::platform::input;

// Ids 100 to 109: 100 stackable, 101 chargeable, 102 a fluid, 103 plain, 104 a placeholder.
std::shared_ptr<kemu::dat::Things> small_table() {
    auto types = std::make_shared<kemu::dat::Things>();
    auto& items = types->lists[static_cast<std::size_t>(kemu::dat::ThingCategory::Item)];
    items.resize(110);
    for (std::uint16_t id = 0; id < 100; ++id) items[id].placeholder = true;
    items[100].flags = std::uint64_t{1} << kemu::dat::flag::stackable;
    items[101].flags = std::uint64_t{1} << kemu::dat::flag::chargeable;
    items[102].flags = std::uint64_t{1} << kemu::dat::flag::fluid_container;
    items[104].placeholder = true;
    items[104].flags = std::uint64_t{1} << kemu::dat::flag::stackable;
    return types;
}

TEST(TradeKey, ACountIsDrawnForStackableAndChargeableTypesOfTheTableOnly) {
    const auto types = small_table();
    struct Case {
        const kemu::dat::Things* table;
        std::uint16_t id;
        bool shown;
    };
    const std::vector<Case> cases{
        {types.get(), 100, true},  {types.get(), 101, true},  {types.get(), 102, false}, {types.get(), 103, false},
        {types.get(), 104, false}, {types.get(), 50, false},  {types.get(), 500, false}, {nullptr, 100, false},
    };
    for (const auto& c : cases) EXPECT_EQ(app::trade::count_shown(c.table, c.id), c.shown) << c.id;

    const kemu::game::TradeSide side{"brisa", {{100, 5}, {103, 0}}};
    const auto key = app::trade::trade_side_key(side, types.get());
    ASSERT_EQ(key.items.size(), 2u);
    EXPECT_EQ(key.items[0], app::trade::TradeSlotKey::of(100, 5, true));
    EXPECT_EQ(key.items[0].packed, 0x01050064u);
    EXPECT_EQ(key.items[1], app::trade::TradeSlotKey::of(103, 0, false));
    // The key changes with the name, a count, or a count's flag; the counter side's presence too.
    EXPECT_NE(app::trade::trade_side_key(kemu::game::TradeSide{"Brisa", side.items}, types.get()), key);
    EXPECT_NE(app::trade::trade_side_key(kemu::game::TradeSide{"brisa", {{100, 6}, {103, 0}}}, types.get()), key);
    EXPECT_NE(app::trade::trade_side_key(side, nullptr), key);
    EXPECT_NE((app::trade::TradeKey{key, key}), (app::trade::TradeKey{key, std::nullopt}));
}

TEST(TradeWells, ScrollByWholeRowsWithinTheirGrid) {
    struct Case {
        std::size_t items;
        float content, max;
    };
    const std::vector<Case> cases{{0, 4, 0}, {1, 38, 0}, {5, 74, 0}, {8, 74, 0}, {9, 110, 36}, {12, 110, 36}, {255, 2306, 2232}};
    for (const auto& c : cases) {
        EXPECT_EQ(app::trade::trade_content_height(c.items), c.content) << c.items;
        EXPECT_EQ(app::trade::trade_max_scroll(c.items), c.max) << c.items;
    }
    EXPECT_EQ(app::trade::trade_wheel_scroll(0, 1, 9), 0) << "up at the top stays";
    EXPECT_EQ(app::trade::trade_wheel_scroll(0, -1, 9), 36) << "one notch is one row";
    EXPECT_EQ(app::trade::trade_wheel_scroll(0, -3, 9), 36) << "three notches stop at the last row";
    EXPECT_EQ(app::trade::trade_wheel_scroll(36, 1, 9), 0);
    EXPECT_EQ(app::trade::trade_wheel_scroll(36, std::numeric_limits<float>::quiet_NaN(), 9), 36) << "a turn that is no number";
    EXPECT_EQ(app::trade::trade_wheel_scroll(36, std::numeric_limits<float>::infinity(), 9), 36);
}

// The slots a grid builds at an offset, by index, with their tops.
std::vector<std::pair<std::size_t, float>> built_slots(std::size_t items, float offset) {
    std::vector<app::trade::TradeSlotKey> slots;
    for (std::size_t i = 0; i < items; ++i) slots.push_back(app::trade::TradeSlotKey::of(static_cast<std::uint16_t>(100 + i), 1, false));
    const auto grid = app::trade::grid_slots(slots, 1, offset);
    std::vector<std::pair<std::size_t, float>> out;
    for (const auto& child : grid.common.children) {
        out.emplace_back(std::stoul(std::get<kemu::ui::id::Segment::Key>(child.common.key->value).text), child.common.layout.top->offset);
    }
    return out;
}

TEST(TradeWells, BuildOnlyTheSlotsInView) {
    using Slots = std::vector<std::pair<std::size_t, float>>;
    EXPECT_EQ(built_slots(9, 0), (Slots{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 38}, {5, 38}, {6, 38}, {7, 38}}))
        << "the third row starts at 74, below the view";
    EXPECT_EQ(built_slots(9, 36), (Slots{{4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 38}})) << "rows 2 and 3";
    EXPECT_EQ(built_slots(9, 35).front(), (std::pair<std::size_t, float>{0, -33})) << "the first row's last pixel";
    EXPECT_EQ(built_slots(300, 0).size(), 8u);
    EXPECT_EQ(built_slots(300, 10000).size(), 0u) << "nothing past the first 256 items";
}

class TradeApp : public testing::WindowAppFixture {
protected:
    void SetUp() override {
        WindowAppFixture::SetUp();
        enter_world_with(small_table());
    }
    void sides(std::optional<kemu::game::TradeSide> own, std::optional<kemu::game::TradeSide> counter) {
        auto state = std::make_shared<kemu::game::GameState>();
        state->trade.edit().own_trade = std::move(own);
        state->trade.edit().counter_trade = std::move(counter);
        show(std::move(state));
    }
    void msg(Kind kind, std::uint8_t arg = 0, bool partner = false, float number = 0) {
        send_window_msg(app::trade::TradeMsg{kind, arg, partner, number});
    }
    // The text a label of the window shows.
    std::string label(std::string_view part) {
        const auto id = tree().find("trade/" + std::string(part));
        if (!id) return "-";
        const auto& w = static_cast<const kemu::ui::widgets::label::LabelWidget&>(*tree().node(*id).widget);
        return w.text.get().resolve().str();
    }
    bool bold(std::string_view part) {
        const auto& w = static_cast<const kemu::ui::widgets::label::LabelWidget&>(*tree().node(*tree().find("trade/" + std::string(part))).widget);
        return w.style == kemu::graphics::FontStyle::Bold;
    }
    bool accept_disabled() {
        return tree().node(*tree().find("trade/accept")).widget->state().disabled;
    }
    static kemu::game::TradeSide items(std::string name, std::size_t n) {
        kemu::game::TradeSide side{std::move(name), {}};
        for (std::size_t i = 0; i < n; ++i) side.items.emplace_back(static_cast<std::uint16_t>(100 + i % 4), 3);
        return side;
    }
};

TEST_F(TradeApp, AnEmptyOwnOfferWaitsForTheCounterOfferWhichEnablesAccept) {
    sides(kemu::game::TradeSide{"", {}}, std::nullopt);
    ASSERT_TRUE(tree().is_open("trade"));
    // The trade shows once, in this window: the dock holds no trade panel beside it.
    EXPECT_FALSE(app->dock_index_of(dock_model::DockKind::panel(dock_model::trade_panel)));
    EXPECT_FALSE(app->dock_item_frame(dock_model::DockKind::panel(dock_model::trade_panel)));
    const auto window = tree().logical_rect("trade");
    EXPECT_EQ(window->w, 324);
    EXPECT_EQ(window->h, 150 + kemu::ui::widgets::window::title_growth());
    EXPECT_EQ(tree().logical_rect("trade/own")->w, 152);
    EXPECT_EQ(tree().logical_rect("trade/own")->h, 74);
    EXPECT_EQ(label("own_name"), "Your offer");
    EXPECT_EQ(label("own_count"), "0 items");
    EXPECT_EQ(label("counter_name"), "Their offer");
    EXPECT_EQ(label("counter_count"), "-");
    EXPECT_TRUE(tree().find("trade/counter/waiting"));
    EXPECT_TRUE(accept_disabled());
    msg(Kind::AcceptTrade);
    EXPECT_TRUE(fake_net.commands().empty()) << "accepted before the partner offered";

    // The partner offers: the window is built again with her name in bold and Accept enabled.
    const auto before = tree().root("trade")->node;
    sides(kemu::game::TradeSide{"", {}}, items("brisa", 12));
    EXPECT_NE(tree().root("trade")->node, before);
    EXPECT_EQ(label("counter_name"), "Brisa");
    EXPECT_TRUE(bold("counter_name"));
    EXPECT_EQ(label("counter_count"), "12 items");
    EXPECT_FALSE(accept_disabled());
    msg(Kind::AcceptTrade);
    msg(Kind::AcceptTrade);
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u) << "a second click accepted the same offers again";
    EXPECT_TRUE(std::holds_alternative<net::cmd::AcceptTrade>(sent[0]));
    // A changed offer can be accepted again.
    sides(kemu::game::TradeSide{"", {}}, items("brisa", 11));
    msg(Kind::AcceptTrade);
    ASSERT_EQ(fake_net.commands().size(), 1u);

    // The trade ends: the window closes and the offsets go back to 0.
    msg(Kind::ScrollTrade, 0, true, -1);
    EXPECT_EQ(app->feature<app::trade::TradeFeature>().state.counter_scroll, 36);
    sides(std::nullopt, std::nullopt);
    EXPECT_FALSE(tree().is_open("trade"));
    EXPECT_EQ(app->feature<app::trade::TradeFeature>().state.counter_scroll, 0);
    msg(Kind::RejectTrade);
    EXPECT_TRUE(fake_net.commands().empty()) << "a message after the trade ended was sent";
}

TEST_F(TradeApp, SlotsInspectTheWheelScrollsAndEscapeRejects) {
    sides(items("aldric", 1), items("brisa", 9));
    EXPECT_EQ(label("own_count"), "1 item");
    // The fifth slot of the counter offer: side 1, index 4; counts show for stackable types only.
    const auto fifth = tree().find("trade/counter/4");
    ASSERT_TRUE(fifth);
    const auto& slot = static_cast<const kemu::ui::widgets::slot::SlotWidget&>(*tree().node(*fifth).widget);
    EXPECT_EQ(slot.state.get().item, std::uint64_t{100} | std::uint64_t{3} << 16);
    EXPECT_FALSE(slot.state.get().hide_count);
    EXPECT_TRUE(static_cast<const kemu::ui::widgets::slot::SlotWidget&>(*tree().node(*tree().find("trade/counter/3")).widget)
                    .state.get()
                    .hide_count);
    // Each slot tells what it holds when the pointer rests on it, as an item over the map does.
    const auto tooltip = [&](std::string_view part) {
        const auto& node = tree().node(*tree().find("trade/" + std::string(part)));
        return node.tooltip ? node.tooltip->resolve().str() : std::string("-");
    };
    EXPECT_EQ(tooltip("counter/4"), "Item #100 (3)\nStackable\nID 100");
    EXPECT_EQ(tooltip("counter/3"), "Item #103 (3)\nID 103");
    EXPECT_EQ(tooltip("own/0"), "Item #100 (3)\nStackable\nID 100");
    msg(Kind::InspectTradeItem, 4, true);
    auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<net::cmd::InspectTrade>(sent[0]).side, 1);
    EXPECT_EQ(std::get<net::cmd::InspectTrade>(sent[0]).index, 4);

    // The wheel down one notch shows rows 2 and 3 without building the window again.
    const auto root = tree().root("trade")->node;
    EXPECT_FALSE(tree().find("trade/counter/8"));
    msg(Kind::ScrollTrade, 0, true, -1);
    EXPECT_EQ(tree().root("trade")->node, root);
    EXPECT_TRUE(tree().find("trade/counter/8"));
    msg(Kind::ScrollTrade, 0, false, -1);
    EXPECT_EQ(app->feature<app::trade::TradeFeature>().state.own_scroll, 0) << "one item does not scroll";

    // Escape rejects the trade, and the key goes no further.
    app->input(in::Key{kemu::platform::Key::Escape, {}, true});
    sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<net::cmd::RejectTrade>(sent[0]));
    EXPECT_TRUE(tree().is_open("trade")) << "the window waits for the server";

    // Offline nothing is sent, the window stays and each action says that nothing went out.
    app->net.reset();
    const auto status = [&] {
        const auto& line = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
        return line ? line->text : std::string();
    };
    const std::pair<std::string, std::function<void()>> actions[] = {
        {"accept", [&] { msg(Kind::AcceptTrade); }},
        {"reject", [&] { msg(Kind::RejectTrade); }},
        {"look", [&] { msg(Kind::InspectTradeItem, 4, true); }},
        {"Escape", [&] { app->input(in::Key{kemu::platform::Key::Escape, {}, true}); }},
    };
    for (const auto& [what, act] : actions) {
        app->screen_messages.clear_all();
        act();
        EXPECT_EQ(status(), "You are not connected, so nothing was sent.") << what;
        EXPECT_TRUE(tree().is_open("trade")) << what;
    }
    EXPECT_TRUE(fake_net.commands().empty());
}

// The server goes away in the middle of a trade: the network thread reports the connection lost and tries to come
// back. The window closes at once, Local Chat says why, and neither the window's messages nor Escape send anything
// or take effect. Back in the world, the game state the lost connection left is still the UI's copy until the new
// connection's first update: the trade stays closed all the while, and a trade the new connection runs opens.
TEST_F(TradeApp, ATradeEndsWithTheConnectionAndAReconnectDoesNotBringItBack) {
    struct Case {
        const char* name;
        std::optional<kemu::game::TradeSide> counter;
        std::string why;
    };
    const Case cases[] = {
        {"with the partner's offer", items("brisa", 3), "The trade with Brisa ended: the connection to the game server was lost."},
        {"before the partner offered", std::nullopt, "The trade ended: the connection to the game server was lost."},
    };
    const auto& local_chat = app->feature<app::chat::ChatFeature>().panel.local.entries;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t lines = local_chat.size();
        auto state = std::make_unique<kemu::game::GameState>();
        state->trade.edit().own_trade = items("aldric", 1);
        state->trade.edit().counter_trade = c.counter;
        fake_net.push(net::ev::World{std::move(state)});
        app->woken();
        app->frame_ui(clock.now());
        ASSERT_TRUE(tree().is_open("trade"));

        fake_net.push(net::ev::Error{kemu::protocol::ProtocolError::connection_closed()});
        fake_net.push(net::ev::Reconnecting{1});
        app->woken();
        app->frame_ui(clock.now());
        EXPECT_FALSE(tree().is_open("trade"));
        ASSERT_EQ(local_chat.size(), lines + 1);
        EXPECT_EQ(local_chat.back().text, c.why);
        msg(Kind::AcceptTrade);
        msg(Kind::RejectTrade);
        app->input(in::Key{kemu::platform::Key::Escape, {}, true});
        for (const auto& command : fake_net.commands()) {
            EXPECT_FALSE(std::holds_alternative<net::cmd::AcceptTrade>(command) ||
                         std::holds_alternative<net::cmd::RejectTrade>(command))
                << "a trade command for the lost trade";
        }
        EXPECT_FALSE(tree().is_open("trade"));
        // A second attempt says nothing more.
        fake_net.push(net::ev::Reconnecting{2});
        app->woken();
        EXPECT_EQ(local_chat.size(), lines + 1);

        fake_net.push(net::ev::EnteredWorld{1, false, false});
        app->woken();
        app->frame_ui(clock.now());
        (void)fake_net.commands();  // what a re-entry asks of the server again
        EXPECT_FALSE(tree().is_open("trade")) << "the lost trade came back with the re-entry";
        fake_net.push(net::ev::World{std::make_unique<kemu::game::GameState>()});
        app->woken();
        app->frame_ui(clock.now());
        EXPECT_FALSE(tree().is_open("trade"));

        // The new connection's own trade opens the window.
        auto next = std::make_unique<kemu::game::GameState>();
        next->trade.edit().own_trade = items("aldric", 2);
        fake_net.push(net::ev::World{std::move(next)});
        app->woken();
        app->frame_ui(clock.now());
        EXPECT_TRUE(tree().is_open("trade"));
        msg(Kind::RejectTrade);
        const auto sent = fake_net.commands();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(std::holds_alternative<net::cmd::RejectTrade>(sent[0]));
        fake_net.push(net::ev::World{std::make_unique<kemu::game::GameState>()});
        app->woken();
        app->frame_ui(clock.now());
        EXPECT_FALSE(tree().is_open("trade"));
    }
}

}  // namespace
}  // namespace vandel
