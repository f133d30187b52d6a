// Dropping a dragged item: where its origin lies in a command, what the drop sends for each modifier and
// stack, and the drop that falls through an empty square to the floor below.

#include <gtest/gtest.h>

#include "client/app/input/item_drop.hpp"
#include "support/world_scene.hpp"

namespace {

namespace drop = vandel::app::input;
using vandel::app::drag::ItemDragOrigin;
using vandel::app::drag::OriginKind;
using kemu::game::world::Position;

// Ctrl travels inside the origin, while Shift and stackability are arguments of drop_on, so the
// count cases below set them in different places.
ItemDragOrigin from_map(std::uint8_t count, bool ctrl = false) {
    return ItemDragOrigin{.kind = OriginKind::MapSquare, .item_id = 500, .count = count, .square = {100, 100, 7}, .stack = 3, .ctrl = ctrl};
}

TEST(ItemDrop, OriginsAsCommandsAddressThem) {
    EXPECT_EQ(vandel::app::input::origin_location(from_map(1)), (Position{100, 100, 7}));
    EXPECT_EQ(vandel::app::input::origin_stack(from_map(1)), 3);
    const ItemDragOrigin bag{.kind = OriginKind::ContainerSlot, .item_id = 500, .count = 1, .stack = 4, .container = 15, .slot = 7};
    // An x of 65535 marks a place off the map. The container goes into y as 0x40 + 15 = 0x4F, and
    // the slot, 7, into z.
    EXPECT_EQ(vandel::app::input::origin_location(bag), (Position{65535, 0x4F, 7}));
    // The origin's own stack of 4 is dropped: a stack position counts only for a map square.
    EXPECT_EQ(vandel::app::input::origin_stack(bag), 0);
    const ItemDragOrigin worn{.kind = OriginKind::EquipmentSlot, .item_id = 500, .count = 1, .slot = 5};
    // Worn items share the x of 65535, but y is the bare slot number and z stays 0.
    EXPECT_EQ(vandel::app::input::origin_location(worn), (Position{65535, 5, 0}));
    // Container 16 would land on container 0's address: it is refused, and so is its drop.
    auto far = bag;
    far.container = 16;
    EXPECT_FALSE(vandel::app::input::origin_location(far));
    EXPECT_TRUE(std::holds_alternative<vandel::app::input::NoMove>(vandel::app::input::drop_on(far, {101, 100, 7}, true, false)));
}

TEST(ItemDrop, TheCountFollowsTheModifiersAndTheStack) {
    struct Case {
        std::uint8_t count;
        bool stackable, ctrl, shift;
        std::optional<std::uint8_t> moved;  // none: the amount is asked first
    };
    // Ctrl moves the whole pile and wins over Shift, which moves one. With neither, a pile of 100
    // asks for the amount, but a single item moves at once. An item that does not stack moves as 1
    // even when its count says 5, with Ctrl or without.
    const Case cases[] = {
        {100, true, false, true, 1},   {100, true, true, false, 100}, {100, true, true, true, 100},
        {100, true, false, false, {}}, {1, true, false, false, 1},    {5, false, false, false, 1},
        {5, false, true, false, 1},
    };
    const Position target{101, 100, 7};
    for (const auto& c : cases) {
        const auto outcome = vandel::app::input::drop_on(from_map(c.count, c.ctrl), target, c.stackable, c.shift);
        if (!c.moved) {
            const auto* ask = std::get_if<vandel::app::input::AskAmount>(&outcome);
            // The cast prints a number, since a uint8_t would be streamed as a character. The
            // assertion also ends the test before a null pointer is read.
            ASSERT_NE(ask, nullptr) << int(c.count);
            EXPECT_EQ(*ask, (vandel::app::input::AskAmount{{100, 100, 7}, 3, target, 500, c.count}));
            continue;
        }
        const auto* move = std::get_if<vandel::net::cmd::MoveItem>(&outcome);
        ASSERT_NE(move, nullptr) << int(c.count);
        EXPECT_EQ(move->count, *c.moved) << int(c.count) << c.ctrl << c.shift;
        EXPECT_EQ(move->from, (Position{100, 100, 7}));
        EXPECT_EQ(move->from_stack, 3);
        EXPECT_EQ(move->to, target);
        EXPECT_EQ(move->item, 500);
    }
    // Back on its own square: nothing.
    EXPECT_TRUE(std::holds_alternative<vandel::app::input::NoMove>(vandel::app::input::drop_on(from_map(5), {100, 100, 7}, true, true)));
}

TEST(ItemDrop, AnEmptySquareLetsTheDropFallToTheFloorsBelowThatShow) {
    using vandel::testing::ItemSpec;
    namespace flag = kemu::dat::flag;
    constexpr std::uint16_t ground = 100, ignored = 101, thing = 102;
    const auto types = vandel::testing::scene_types({ItemSpec{ground, {flag::ground}}, ItemSpec{ignored, {flag::ignore_look}},
                                                     ItemSpec{thing, {}}});
    vandel::testing::SnapshotBuilder b({100, 100, 7});
    b.item({99, 99, 8}, ground);
    b.item({49, 49, 8}, ignored).item({49, 49, 8}, ground);  // the ignored item comes first: no drop there
    b.item({48, 48, 9}, thing);
    const auto state = b.build();
    const auto all_drawn = [](std::uint8_t) { return 1.0f; };
    // 0.039 * 255 is 9.945, just under the limit of 10.
    const auto faded = [](std::uint8_t floor) { return floor == 8 ? 0.039f : 1.0f; };  // below 10 of 255
    // Each floor down shifts the square by one in both x and y, so {100, 100, 7} lies over {99,
    // 99, 8}.
    EXPECT_EQ(vandel::app::input::lower_floor_target({100, 100, 7}, *state.world, types, all_drawn), (Position{99, 99, 8}));
    // The search passes {49, 49, 8} and goes on to {48, 48, 9}, where an item without flags is
    // enough to take the drop.
    EXPECT_EQ(vandel::app::input::lower_floor_target({50, 50, 7}, *state.world, types, all_drawn), (Position{48, 48, 9}));
    // The ground on floor 8 no longer counts once that floor has faded, and nothing lies further
    // down at {98, 98, 9}.
    EXPECT_EQ(vandel::app::input::lower_floor_target({100, 100, 7}, *state.world, types, faded), std::nullopt);
    // One floor down would need x = -1, so there is no target, and x must not wrap round to a
    // large coordinate.
    EXPECT_EQ(vandel::app::input::lower_floor_target({0, 100, 7}, *state.world, types, all_drawn), std::nullopt);
}

}  // namespace
