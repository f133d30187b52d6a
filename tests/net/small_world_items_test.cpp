// The network thread against the small world's items: a Look answers with what is seen on the map, in an
// equipment slot and in a container; the worn backpack opens with its contents, a bag in it opens in its window,
// goes up again and closes; items moved on the map, between the map, the equipment and the containers leave and
// arrive as the count says, and the snapshots show each side as the world holds it, or the refusal of a move the
// world cannot make; a container shows its pages as they are after a move; an item offered to Irvela from the
// backpack or an equipment slot is traded from there, and what cannot be offered is refused with the reason; the
// world's item facts are the type file's; and, kept in a file, the goods and the purse outlast a restart of the
// server, also of the server program, while a file that does not decode (or holds a number past its field's range,
// or containers nested past any the world holds) is moved aside with a word that says why.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "assetgen/ids.hpp"
#include "base/files.hpp"
#include "small_world_support.hpp"
#include "testserver/small_world.hpp"

namespace vandel::net {
namespace {

using namespace test_support;
namespace ts = kemu::testserver;
namespace ids = kemu::assetgen::ids;
using kemu::game::GameState;
using kemu::game::TextMessage;
using kemu::game::world::Position;

constexpr std::uint16_t carried = 65535;
constexpr std::uint16_t in_window(std::uint8_t window) { return static_cast<std::uint16_t>(0x40 + window); }

// The items of a square in stack order, as (id, count).
using Items = std::vector<std::pair<std::uint16_t, std::uint8_t>>;
Items items_on(const GameState& s, Position p) {
    Items out;
    const auto* tile = s.world ? s.world->tile(p) : nullptr;
    if (tile == nullptr) return out;
    for (const auto& thing : *tile) {
        if (const auto* item = std::get_if<kemu::game::world::Item>(&thing)) out.emplace_back(item->id, item->count);
    }
    return out;
}

std::optional<kemu::game::InventoryItem> worn(const GameState& s, std::uint8_t slot) {
    for (const auto& entry : s.belongings->inventory) {
        if (entry.slot == slot) return entry.item;
    }
    return std::nullopt;
}

const kemu::game::ContainerState* window(const GameState& s, std::uint8_t id) {
    const auto& open = s.windows->containers;
    const auto it = std::ranges::find(open, id, &kemu::game::ContainerState::id);
    return it == open.end() ? nullptr : &*it;
}

std::vector<TextMessage> refusal(const char* text) { return {{0x14, text}}; }

// A session of Aldric in a world whose keep the test holds; the world ticks too rarely to get in the way.
class SmallWorldItems : public ::testing::Test {
protected:
    static ts::Script script(std::shared_ptr<ts::WorldKeep> keep) {
        auto s = one_account();
        s.live.world = [keep = std::move(keep)](std::uint32_t player_id, const std::string& name) {
            return std::make_unique<ts::SmallWorld>(player_id, name, keep);
        };
        s.live.world_tick = std::chrono::hours(1);
        return s;
    }
    void SetUp() override {
        const auto entered = enter(ui, server);
        ASSERT_TRUE(entered && entered->world);
        state = *entered;
    }
    // The snapshot of the world's answer to `command`.
    const GameState& send(NetCommand command) {
        ui.net.send(std::move(command));
        auto snapshot = ui.expect<ev::World>().snapshot;
        EXPECT_TRUE(snapshot);
        if (snapshot) state = std::move(*snapshot);
        return state;
    }
    void walk(std::uint8_t direction, Position expected) {
        ASSERT_EQ(send(cmd::Walk{direction}).world->centre, expected);
    }
    ts::Belongings& belongings() { return keep->belongings.at("Aldric"); }

    std::shared_ptr<ts::WorldKeep> keep = std::make_shared<ts::WorldKeep>();
    TestServer server{script(keep)};
    Ui ui{fast_config(), generated_things()};
    GameState state;
};

TEST_F(SmallWorldItems, ALookTellsWhatIsSeenOnTheMapWornAndInAContainer) {
    send(cmd::UseItem{{carried, 3, 0}, ids::backpack, 0, 0});  // the worn backpack, in window 0
    struct Case {
        Position at;
        std::uint8_t stack;
        const char* seen;
    };
    const Case cases[] = {
        {{96, 103, 7}, 0, "You see grass."},
        {{96, 103, 7}, 1, "You see yourself."},
        {{101, 103, 7}, 1, "You see 12 gold coins."},
        {{96, 99, 7}, 1, "You see Marla."},
        {{97, 100, 7}, 1, "You see an energy rune with 1 charge."},
        {{94, 100, 7}, 2, "You see a book."},
        {{95, 101, 7}, 1, "You see an open door (horizontal)."},
        {{carried, 1, 0}, 0, "You see an iron helmet."},
        {{carried, 3, 0}, 0, "You see a backpack."},
        {{carried, 10, 0}, 0, "You see 25 arrows."},
        {{carried, in_window(0), 0}, 0, "You see a bag."},
        {{carried, in_window(0), 1}, 0, "You see 3 breads."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kemu::game::world::to_string(c.at) + " stack " + std::to_string(c.stack));
        EXPECT_EQ(send(cmd::Look{c.at, c.stack}).text_messages, (std::vector<TextMessage>{{0x13, c.seen}}));
    }
}

TEST_F(SmallWorldItems, TheWornBackpackOpensABagInItGoesUpAndCloses) {
    kemu::game::ContainerState backpack;
    backpack.id = 2;
    backpack.item_id = ids::backpack;
    backpack.name = "backpack";
    backpack.capacity = 8;
    backpack.items = {{ids::bag, 0}, {ids::bread, 3}, {ids::shovel, 0}};
    backpack.total = 3;
    EXPECT_EQ(send(cmd::UseItem{{carried, 3, 0}, ids::backpack, 0, 2}).windows->containers, std::vector{backpack});

    // The bag opens in the backpack's window (the client names it for a container inside), one level down.
    kemu::game::ContainerState bag = backpack;
    bag.item_id = ids::bag;
    bag.name = "bag";
    bag.has_parent = true;
    bag.items = {{ids::ruby, 2}};
    bag.total = 1;
    EXPECT_EQ(send(cmd::UseItem{{carried, in_window(2), 0}, ids::bag, 0, 2}).windows->containers, std::vector{bag});
    EXPECT_EQ(send(cmd::OpenParentContainer{2}).windows->containers, std::vector{backpack});
    // A worn backpack lies in nothing: the arrow up leads nowhere.
    ui.net.send(cmd::OpenParentContainer{2});
    EXPECT_TRUE(send(cmd::CloseContainer{2}).windows->containers.empty());
    EXPECT_EQ(state.windows->container_closes.at(2), 1u);
}

// The backpack used again while its window is open (the client asks for the next free window) is shown in the
// window asked for, and the one that showed it closes: one container, one window.
TEST_F(SmallWorldItems, AContainerOpenedAgainMovesToTheWindowAskedForAndItsOtherWindowCloses) {
    ASSERT_EQ(send(cmd::UseItem{{carried, 3, 0}, ids::backpack, 0, 0}).windows->containers.size(), 1u);
    const auto& open = send(cmd::UseItem{{carried, 3, 0}, ids::backpack, 0, 1}).windows->containers;
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].id, 1);
    EXPECT_EQ(open[0].item_id, ids::backpack);
    EXPECT_EQ(state.windows->container_closes.at(0), 1u);
    // A bag of it opened in a window of its own, then in the backpack's: still one window each.
    ASSERT_EQ(send(cmd::UseItem{{carried, in_window(1), 0}, ids::bag, 0, 2}).windows->containers.size(), 2u);
    const auto& after = send(cmd::UseItem{{carried, in_window(1), 0}, ids::bag, 0, 1}).windows->containers;
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].id, 1);
    EXPECT_EQ(after[0].item_id, ids::bag);
}

TEST_F(SmallWorldItems, AnItemMovedLeavesWhereItWasAndArrivesWhereItWent) {
    for (std::uint16_t x = 97; x <= 100; ++x) ASSERT_NO_FATAL_FAILURE(walk(1, {x, 103, 7}));
    const Position coins{101, 103, 7}, beside{101, 104, 7};
    const std::pair<std::uint16_t, std::uint8_t> grass{ids::grass, 0};

    // 1. On the map: five of the twelve coins, then the other seven, which join them.
    send(cmd::MoveItem{coins, ids::gold_coin, 1, beside, 5});
    EXPECT_EQ(items_on(state, coins), (Items{grass, {ids::gold_coin, 7}}));
    EXPECT_EQ(items_on(state, beside), (Items{grass, {ids::gold_coin, 5}}));
    send(cmd::MoveItem{coins, ids::gold_coin, 1, beside, 7});
    EXPECT_EQ(items_on(state, coins), Items{grass});
    EXPECT_EQ(items_on(state, beside), (Items{grass, {ids::gold_coin, 12}}));

    // 2. Into the worn backpack, dropped on a free cell of its window: in front of what it holds.
    send(cmd::UseItem{{carried, 3, 0}, ids::backpack, 0, 0});
    send(cmd::MoveItem{beside, ids::gold_coin, 1, {carried, in_window(0), 5}, 12});
    EXPECT_EQ(items_on(state, beside), Items{grass});
    EXPECT_EQ(window(state, 0)->items, (Items{{ids::gold_coin, 12}, {ids::bag, 0}, {ids::bread, 3}, {ids::shovel, 0}}));
    EXPECT_EQ(window(state, 0)->total, 4u);

    // 3. Between the backpack and the equipment: the ammunition slot holds arrows, so coins are refused there;
    //    the arrows go into the backpack, and four coins into the emptied slot.
    EXPECT_EQ(send(cmd::MoveItem{{carried, in_window(0), 0}, ids::gold_coin, 0, {carried, 10, 0}, 12}).text_messages,
              refusal("Sorry, not possible."));
    send(cmd::MoveItem{{carried, 10, 0}, ids::arrow, 0, {carried, in_window(0), 7}, 25});
    EXPECT_EQ(worn(state, 10), std::nullopt);
    EXPECT_EQ(window(state, 0)->items.front(), (std::pair<std::uint16_t, std::uint8_t>{ids::arrow, 25}));
    send(cmd::MoveItem{{carried, in_window(0), 1}, ids::gold_coin, 0, {carried, 10, 0}, 4});
    EXPECT_EQ(worn(state, 10), (kemu::game::InventoryItem{ids::gold_coin, 4}));
    EXPECT_EQ(window(state, 0)->items[1], (std::pair<std::uint16_t, std::uint8_t>{ids::gold_coin, 8}));

    // 4. Equipment slots take their kind: with the helmet put away the sword is still no helmet, and the left
    //    hand is full.
    send(cmd::MoveItem{{carried, 1, 0}, 2926, 0, {carried, in_window(0), 7}, 1});
    EXPECT_EQ(worn(state, 1), std::nullopt);
    EXPECT_EQ(window(state, 0)->items.front(), (std::pair<std::uint16_t, std::uint8_t>{2926, 0}));
    for (const std::uint8_t slot : {1, 6}) {
        EXPECT_EQ(send(cmd::MoveItem{{carried, 5, 0}, ids::short_sword, 0, {carried, slot, 0}, 1}).text_messages,
                  refusal("Sorry, not possible."));
    }
    EXPECT_EQ(worn(state, 5), (kemu::game::InventoryItem{ids::short_sword, 0}));

    // 5. Onto the bag's cell: into the bag, which the world shows once it is opened.
    send(cmd::MoveItem{{carried, 5, 0}, ids::short_sword, 0, {carried, in_window(0), 3}, 1});
    EXPECT_EQ(worn(state, 5), std::nullopt);
    send(cmd::UseItem{{carried, in_window(0), 3}, ids::bag, 0, 0});
    EXPECT_EQ(window(state, 0)->items, (Items{{ids::short_sword, 0}, {ids::ruby, 2}}));

    // 6. Moves the world cannot make change nothing: the backpack into the bag inside it, the floor, a thing too
    //    far away, coins onto the house wall.
    struct Refused {
        cmd::MoveItem move;
        const char* why;
    };
    const Refused refused[] = {
        {{{carried, 3, 0}, ids::backpack, 0, {carried, in_window(0), 9}, 1}, "Sorry, not possible."},
        {{{100, 104, 7}, ids::grass, 0, {100, 102, 7}, 1}, "Sorry, not possible."},
        {{{97, 100, 7}, ids::energy_rune, 1, {100, 104, 7}, 1}, "You are too far away."},
        {{{carried, 10, 0}, ids::gold_coin, 0, {98, 101, 7}, 4}, "Sorry, not possible."},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(send(r.move).text_messages, refusal(r.why));
    }

    // 7. What the world holds is what the client was shown.
    const std::scoped_lock lock(keep->mutex);
    auto& b = belongings();
    EXPECT_EQ(b.worn[9]->id, ids::gold_coin);
    EXPECT_EQ(b.worn[9]->count, 4);
    EXPECT_FALSE(b.worn[4]);
    ASSERT_TRUE(b.worn[2] && b.worn[2]->contents);
    const auto& in_backpack = b.worn[2]->contents->items;
    ASSERT_EQ(in_backpack.size(), 6u);
    EXPECT_EQ(in_backpack[3].contents->items.front().id, ids::short_sword);
    EXPECT_EQ(b.squares.at({101, 103, 7}).size(), 1u) << "the coins left their square";
}

// Irvela takes an offer from wherever the player reaches it: the backpack's breads leave its window and her ten
// items come into it; the helmet is offered from its slot; what the player cannot offer is refused with the reason.
TEST_F(SmallWorldItems, AnItemFromTheBackpackOrAWornSlotIsTradedFromThere) {
    constexpr std::uint32_t irvela = ts::SmallWorld::trader_id;
    send(cmd::UseItem{{carried, 3, 0}, ids::backpack, 0, 0});  // the worn backpack, in window 0
    // 1. The breads in the backpack's second slot: both offers come.
    send(cmd::RequestTrade{{carried, in_window(0), 1}, ids::bread, 0, irvela});
    ASSERT_TRUE(state.trade->own_trade && state.trade->counter_trade) << "no trade for the backpack's breads";
    EXPECT_EQ(state.trade->own_trade->items, (Items{{ids::bread, 3}}));
    EXPECT_EQ(state.trade->counter_trade->items.size(), 10u);
    // Accepted: the breads leave, her items come into the backpack in front of what it held.
    send(cmd::AcceptTrade{});
    ASSERT_TRUE(window(state, 0));
    EXPECT_EQ(window(state, 0)->total, 12u);
    EXPECT_EQ(window(state, 0)->items.front(), (std::pair<std::uint16_t, std::uint8_t>{ids::shovel, 0}));
    {
        const std::scoped_lock lock(keep->mutex);
        const auto& in_backpack = belongings().worn[2]->contents->items;
        EXPECT_EQ(std::ranges::count(in_backpack, ids::bread, &ts::Item::id), 1) << "her two breads, not the three";
        EXPECT_EQ(std::ranges::count(in_backpack, ids::apple, &ts::Item::id), 1);
    }

    // 2. The helmet from its slot is offered as well; the trade is rejected and the helmet stays.
    send(cmd::RequestTrade{{carried, 1, 0}, 2926, 0, irvela});
    ASSERT_TRUE(state.trade->own_trade);
    EXPECT_EQ(state.trade->own_trade->items, (Items{{2926, 0}}));
    send(cmd::RejectTrade{});
    EXPECT_EQ(worn(state, 1), (kemu::game::InventoryItem{2926, 0}));

    // 3. What cannot be offered says why.
    struct Refused {
        const char* name;
        cmd::RequestTrade request;
        const char* why;
    };
    const Refused refused[] = {
        {"another item than the slot holds", {{carried, in_window(0), 0}, ids::bread, 0, irvela}, "Sorry, not possible."},
        {"a window that is not open", {{carried, in_window(4), 0}, ids::bag, 0, irvela}, "Sorry, not possible."},
        {"the grass under the player", {{96, 103, 7}, ids::grass, 0, irvela}, "Sorry, not possible."},
        {"the rune in the house", {{97, 100, 7}, ids::energy_rune, 1, irvela}, "You are too far away."},
        {"to someone who does not trade", {{carried, 1, 0}, 2926, 0, ts::SmallWorld::hollis_id}, "Sorry, not possible."},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(send(r.request).text_messages, refusal(r.why));
    }
}

// The chest's backpack holds twenty apples, shown eight a page: it takes nothing more, and a stack taken from its
// second page lets the page show the next apple in its place.
TEST_F(SmallWorldItems, AContainerShowsItsPagesAsTheyAreAfterAMove) {
    for (const auto& [direction, to] : std::vector<std::pair<std::uint8_t, Position>>{
             {0, {96, 102, 7}}, {3, {95, 102, 7}}, {0, {95, 101, 7}}, {0, {95, 100, 7}}, {0, {95, 99, 7}}}) {
        ASSERT_NO_FATAL_FAILURE(walk(direction, to));
    }
    send(cmd::UseItem{{94, 98, 7}, ids::wooden_chest, 1, 0});
    ASSERT_TRUE(window(state, 0));
    EXPECT_EQ(send(cmd::MoveItem{{carried, in_window(0), 0}, ids::gold_coin, 0, {carried, in_window(0), 4}, 37}).text_messages,
              refusal("Sorry, not possible."));

    send(cmd::UseItem{{carried, in_window(0), 4}, ids::backpack, 0, 0});
    send(cmd::SeekInContainer{0, 8});
    ASSERT_EQ(window(state, 0)->first_index, 8);
    send(cmd::MoveItem{{carried, in_window(0), 0}, ids::apple, 0, {95, 100, 7}, 9});
    const auto* page = window(state, 0);
    ASSERT_TRUE(page);
    Items apples;
    for (std::uint8_t n = 10; n <= 17; ++n) apples.emplace_back(ids::apple, n);
    EXPECT_EQ(page->items, apples);
    EXPECT_EQ(page->first_index, 8);
    EXPECT_EQ(page->total, 19u);
    EXPECT_EQ(items_on(state, {95, 100, 7}), (Items{{ids::wooden_floor, 0}, {ids::apple, 9}}));

    // Now it has room: the chest's coins go in, to its first page.
    send(cmd::OpenParentContainer{0});
    send(cmd::MoveItem{{carried, in_window(0), 0}, ids::gold_coin, 0, {carried, in_window(0), 4}, 37});
    EXPECT_EQ(window(state, 0)->items.front(), (std::pair<std::uint16_t, std::uint8_t>{ids::short_sword, 0}));
    EXPECT_EQ(window(state, 0)->total, 4u);
}

// The world's facts of every item the generator writes are the flags of the type file it writes: where a thing goes
// in a stack, whether it moves, is picked up, holds things, stacks, holds a fluid or charges.
TEST(SmallWorldItemFacts, EveryGeneratedItemHasTheFlagsOfTheTypeFile) {
    namespace flag = kemu::dat::flag;
    std::ifstream table(VANDEL_GENERATED_ASSETS_DIR "/things/800/catalog.txt");
    ASSERT_TRUE(table) << "no id table in the generated assets";
    std::size_t checked = 0;
    for (std::string line; std::getline(table, line);) {
        if (!line.starts_with("item\t")) continue;
        const auto id_end = line.find('\t', 5), name_end = line.find('\t', id_end + 1);
        const auto id = static_cast<std::uint16_t>(std::stoul(line.substr(5, id_end - 5)));
        std::uint64_t flags = 0;
        for (std::size_t at = name_end + 1; at < line.size();) {
            const auto comma = std::min(line.find(',', at), line.size());
            if (comma > at) flags |= std::uint64_t{1} << std::stoul(line.substr(at, comma - at));
            at = comma + 1;
        }
        const auto has = [&](unsigned bit) { return (flags >> bit & 1) != 0; };
        const ts::ItemFacts f = ts::facts(id);
        SCOPED_TRACE(line);
        const std::uint8_t stack_class = has(flag::ground) || has(flag::border) ? 0 : has(flag::on_bottom) || has(flag::on_top) ? 1 : 3;
        EXPECT_EQ(f.stack_class, stack_class);
        EXPECT_EQ(f.moveable, !has(flag::not_moveable));
        EXPECT_EQ(f.pickupable, has(flag::pickupable));
        EXPECT_EQ(f.container, has(flag::container));
        EXPECT_EQ(f.stackable, has(flag::stackable));
        EXPECT_EQ(f.fluid, has(flag::fluid_container) || has(flag::splash));
        EXPECT_EQ(f.chargeable, has(flag::chargeable));
        ++checked;
    }
    EXPECT_GT(checked, 0u) << "the id table lists no item";
}

// A keep in a file: what a character carries, where it left things and what it spent are there again after the
// server is restarted, and the file is replaced whole each time.
TEST(SmallWorldKeep, GoodsAndThePurseOutlastARestartOfTheServer) {
    const auto dir = std::filesystem::temp_directory_path() / ("vandel-keep-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "world.json";
    const auto served = [&] {
        auto s = one_account();
        s.live.world = ts::SmallWorld::sessions(file);
        s.live.world_tick = std::chrono::hours(1);
        return s;
    };
    {
        TestServer server(served());
        Ui ui(fast_config(), generated_things());
        ASSERT_TRUE(enter(ui, server));
        // The arrows onto the square south of the start, a sword bought from Marla (30 of the 500 coins).
        ui.net.send(cmd::MoveItem{{carried, 10, 0}, ids::arrow, 0, {96, 104, 7}, 25});
        ui.expect<ev::World>();
        ui.net.send(cmd::Say{"trade"});
        ui.expect<ev::World>();
        ui.net.send(cmd::BuyItem{ids::short_sword, 0, 1, 0, 0});
        ASSERT_EQ(ui.expect<ev::World>().snapshot->trade->shop_goods->money, 470u);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "world.json.tmp"));
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    TestServer server(served());
    Ui ui(fast_config(), generated_things());
    const auto entered = enter(ui, server);
    ASSERT_TRUE(entered && entered->world);
    EXPECT_EQ(worn(*entered, 10), std::nullopt);
    EXPECT_EQ(worn(*entered, 5), (kemu::game::InventoryItem{ids::short_sword, 0}));
    EXPECT_EQ(items_on(*entered, {96, 104, 7}), (Items{{ids::grass, 0}, {ids::arrow, 25}}));
    ui.net.send(cmd::Say{"trade"});
    const auto shop = ui.expect<ev::World>().snapshot;
    ASSERT_TRUE(shop && shop->trade->shop_goods);
    EXPECT_EQ(shop->trade->shop_goods->money, 470u);
    EXPECT_NE(std::ranges::find(shop->trade->shop_goods->items, ids::short_sword,
                                &std::pair<std::uint16_t, std::uint8_t>::first),
              shop->trade->shop_goods->items.end());
    std::filesystem::remove_all(dir);
}

// The server program run with a world file, as the run command runs it: a character's goods, moved in one run, are
// where they were left in the next.
TEST(SmallWorldKeep, TheServerProgramFindsItsWorldFileAgainWhenItIsStartedAnew) {
    const auto dir = std::filesystem::temp_directory_path() / ("vandel-keep-program-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "world.json").string();
    // Runs the program on a free port, plays `play` in its world as Aldric of account 1, and stops it with SIGTERM.
    const auto run = [&](const std::function<void(Ui&, const GameState&)>& play) {
        const ServerProgram program(dir, {"0", file});
        if (program.port() == 0) return;
        Ui ui(fast_config(), generated_things());
        if (const auto entered = program.enter(ui)) play(ui, *entered);
    };
    run([](Ui& ui, const GameState&) {
        ui.net.send(cmd::MoveItem{{carried, 10, 0}, ids::arrow, 0, {96, 104, 7}, 25});
        const Items moved{{ids::grass, 0}, {ids::arrow, 25}};
        for (auto s = next_world(ui); s && items_on(*s, {96, 104, 7}) != moved; s = next_world(ui)) {
        }
    });
    run([](Ui&, const GameState& entered) {
        EXPECT_EQ(worn(entered, 10), std::nullopt);
        EXPECT_EQ(items_on(entered, {96, 104, 7}), (Items{{ids::grass, 0}, {ids::arrow, 25}}));
    });
    std::filesystem::remove_all(dir);
}

// A keep file that does not decode is never lost: it is moved aside, the error says why, and the world starts
// afresh. So is one whose numbers do not fit their fields (never cast into something else), or whose containers lie
// deeper in one another than any the world holds (never read by a recursion as deep as the file).
TEST(SmallWorldKeep, AFileThatDoesNotDecodeIsMovedAside) {
    const auto dir = std::filesystem::temp_directory_path() / ("vandel-keep-bad-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "world.json";
    // A whole file around Aldric's purse or belongings.
    const auto with_purse = [](const std::string& purse) {
        return R"({"characters":{"Aldric":{"purse":)" + purse + R"(}},"market":{"offers":[],"history":{},"next_counter":1}})";
    };
    const auto wearing = [](const std::string& item) {
        return R"({"characters":{"Aldric":{"belongings":{"worn":[[3,)" + item +
               R"(]],"inbox":[],"squares":[],"shop_goods":[],"capacity":0,"depot":[]}}},"market":{"offers":[],"history":{},"next_counter":1}})";
    };
    // A backpack holding a bag holding a bag ..., `depth` containers in all.
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "[" + std::to_string(i == 0 ? ids::backpack : ids::bag) + ",0,[";
        for (int i = 0; i < depth; ++i) text += "]]";
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {"not JSON", "not json", "syntax error"},
        {"a text for a number", with_purse(R"({"carried":"x","bank":0,"bids":[]})"), "carried is a string"},
        {"past 64 bits", with_purse(R"({"carried":18446744073709551635,"bank":0,"bids":[]})"),
         "carried is 1.8446744073709552e+19, not a whole number from 0 to 18446744073709551615"},
        {"an exponent", with_purse(R"({"carried":0,"bank":1e300,"bids":[]})"), "bank is 1e+300, not a whole number"},
        {"a negative amount", with_purse(R"({"carried":-1,"bank":0,"bids":[]})"), "carried is -1, not a whole number"},
        {"a count past its byte", wearing("[" + std::to_string(ids::arrow) + ",300]"),
         "an item's count is 300, not a whole number from 0 to 255"},
        {"containers 60,000 deep", wearing(nested(60000)), "containers lie more than 100 deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "world.json.bad");
        std::ofstream(file) << c.text;
        ::testing::internal::CaptureStderr();
        auto keep = std::make_unique<ts::WorldKeep>(file);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("the world's file cannot be decoded"), std::string::npos) << said;
        EXPECT_NE(said.find(c.why), std::string::npos) << said;
        EXPECT_TRUE(keep->purses.empty());
        EXPECT_TRUE(keep->belongings.empty());
        EXPECT_FALSE(std::filesystem::exists(file));
        const auto kept = kemu::base::read_regular_file(dir / "world.json.bad");
        ASSERT_TRUE(kept && *kept);
        EXPECT_EQ(**kept, c.text);
        // The next answer writes the world afresh.
        ts::SmallWorld world(7, "Aldric", std::shared_ptr<ts::WorldKeep>(keep.get(), [](ts::WorldKeep*) {}));
        world.answer({0x65});
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    // A backpack holding bags 100 deep is the world's own: it reads.
    std::ofstream(file) << wearing(nested(100));
    ts::WorldKeep deep(file);
    ASSERT_EQ(deep.belongings.count("Aldric"), 1u);
    EXPECT_EQ(deep.belongings.at("Aldric").worn[2]->id, ids::backpack);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vandel::net
