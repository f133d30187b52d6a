// The application's item painter: the packed item reference, the sprite chosen for a stack count or a fluid,
// items of the generated type table drawn at their rectangle with their alpha, and recoloured torches.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "assetgen/ids.hpp"
#include "client/chrome/item_sprites.hpp"
#include "client/chrome/torch.hpp"
#include "client/frame/sprite_cells.hpp"
#include "client/frame/walk_animator.hpp"
#include "client/item_sprite/stack_sprite.hpp"
#include "client/support/generated_items.hpp"
#include "dat/spr.hpp"
#include "dat/things.hpp"

namespace vandel {
namespace {

using kemu::dat::ThingCategory;
using kemu::dat::ThingType;
using kemu::graphics::Rect;
using chrome::ClientSprites;
using chrome::ItemRef;

// Packs the id into bits 0-15, the count into 16-31, the kind into 32-39, faded into bit 40 and
// dimmed into bit 48. Each part is widened to 64 bits before its shift, since shifting a promoted
// int by 32 or more is undefined. For example, ref(100, 1, 0, true) gives 0x0000'0100'0001'0064.
constexpr std::uint64_t ref(std::uint16_t id, std::uint16_t count, std::uint8_t kind = 0, bool faded = false,
                            bool dimmed = false) {
    return std::uint64_t{id} | std::uint64_t{count} << 16 | std::uint64_t{kind} << 32 |
           std::uint64_t{faded} << 40 | std::uint64_t{dimmed} << 48;
}

TEST(ItemReference, FieldsDecodeFromTheirBitsAndUnreadBitsAreIgnored) {
    struct Case {
        std::uint64_t value;
        ItemRef expected;
    };
    // The values are spelled out instead of built with ref, so decode is checked against the bit
    // layout itself. In the second case 0x0BB8 is id 3000, 0x0019 is count 25 and the next byte is
    // kind 1.
    const Case cases[] = {
        {0x0000'0000'0BB8, {3000, 0, 0, false, false}},
        {0x0000'0001'0019'0BB8, {3000, 25, 1, false, false}},
        {0x0000'0002'0001'0003, {3, 1, 2, false, false}},
        {0x0000'0100'0001'0064, {100, 1, 0, true, false}},
        {0x0001'0000'012C'0064, {100, 300, 0, false, true}},
        {0x0001'0100'FFFF'FFFF, {0xFFFF, 0xFFFF, 0, true, true}},
        // Bits 41-47 and 56-63 are not read.
        {0xFF00'FE07'0005'0064, {100, 5, 7, false, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(ItemRef::decode(c.value), c.expected) << std::hex << c.value;
}

// Builds a one-tile type whose sprite ids run from 1000 in cell order, x first, then y, then
// phase, so a returned id minus 1000 is the index of the chosen cell.
ThingType typed(std::uint8_t px, std::uint8_t py, std::uint8_t phases, unsigned flag_bit) {
    ThingType t;
    t.width = t.height = t.layers = t.pattern_z = 1;
    t.pattern_x = px;
    t.pattern_y = py;
    t.phases = phases;
    // A flag_bit of 64 or more means no flag at all; the guard also avoids shifting a 64-bit value
    // by its full width.
    if (flag_bit < 64) t.flags = std::uint64_t{1} << flag_bit;
    for (std::uint16_t i = 0; i < px * py * phases; ++i) t.sprites.push_back(static_cast<std::uint16_t>(1000 + i));
    return t;
}

TEST(StackSprite, CountsFluidsAndPhasesPickTheirCell) {
    namespace flag = kemu::dat::flag;
    const ThingType stack = typed(4, 2, 1, flag::stackable);
    struct Case {
        std::uint8_t n;
        std::uint16_t sprite;
    };
    // A count of 0 picks the same cell as 1. Counts up to 4 stay in the first row, and from 5 on
    // the second row is used, changing cell at 10, 25 and 50. The pairs 4 and 5, 9 and 10, and 49
    // and 50 pin both sides of a threshold.
    for (const auto& c : {Case{0, 1000}, {1, 1000}, {2, 1001}, {4, 1003}, {5, 1004}, {9, 1004}, {10, 1005},
                          {25, 1006}, {49, 1006}, {50, 1007}, {100, 1007}, {255, 1007}}) {
        EXPECT_EQ(item_sprite::stack_sprite_id_at(stack, c.n, 0), c.sprite) << int(c.n);
    }
    // One pattern: always the first cell.
    EXPECT_EQ(item_sprite::stack_sprite_id_at(typed(1, 1, 1, flag::stackable), 100, 0), 1000);
    // Sub-type 2 is fluid pattern 7: x 3, y 1 on a 4 x 2 grid; with one row the row wraps to 0.
    EXPECT_EQ(item_sprite::stack_sprite_id_at(typed(4, 2, 1, flag::fluid_container), 2, 0), 1007);
    EXPECT_EQ(item_sprite::stack_sprite_id_at(typed(4, 1, 1, flag::splash), 2, 0), 1003);
    // Three phases: one every 500 ms of the item-cell clock.
    const ThingType animated = typed(1, 1, 3, 64);
    // The phase is the clock divided by 500, wrapped by the phase count: 499 gives 0, 1000 gives
    // 2, and 1500 gives 3, which wraps to 0.
    EXPECT_EQ(item_sprite::stack_sprite_id_at(animated, 1, 499), 1000);
    EXPECT_EQ(item_sprite::stack_sprite_id_at(animated, 1, 1000), 1002);
    EXPECT_EQ(item_sprite::stack_sprite_id_at(animated, 1, 1500), 1000);
    // A cell drawn in a frame reads that frame's clock: 1250 ms is the third phase.
    frame::set_item_cell_clock_ms(1250);
    EXPECT_EQ(item_sprite::stack_sprite_id(animated, 1), 1002);
    // The clock outlives this test, so it is put back to 0 for whatever runs next in the process.
    frame::set_item_cell_clock_ms(0);
    // No sprite ids, no sprite.
    ThingType empty = typed(1, 1, 1, 64);
    // The dimensions stay at one, so the missing result can only come from the empty sprite list.
    empty.sprites.clear();
    EXPECT_FALSE(item_sprite::stack_sprite_id_at(empty, 1, 0));
}

// Adds a target rectangle to the shared fixture of the same name, which supplies the type table,
// the sprites and the recording target. Its position is off the origin and differs in x and y, so
// a dropped or swapped offset shows up.
class GeneratedItems : public vandel::testing::GeneratedItems {
protected:
    const Rect rect{40, 50, 32, 32};
};

TEST_F(GeneratedItems, AnItemIsDrawnAtItsRectangleWithItsStackSpriteAndAlpha) {
    const ThingType& gold = item(kemu::assetgen::ids::gold_coin);
    // The expected indices below rely on this 4 x 2 grid: 25 coins use x 2, y 1, which is sprite 1
    // * 4 + 2 = 6.
    ASSERT_EQ(gold.pattern_x, 4);
    ASSERT_EQ(gold.pattern_y, 2);
    const ThingType& torch = item(kemu::assetgen::ids::torch);
    struct Case {
        std::string what;
        std::uint64_t reference;
        std::uint16_t sprite;
        float alpha;
    };
    // The 300 case tells clamping from truncation: 255 picks cell 7, while keeping only the low
    // byte would leave 44 and pick cell 6.
    const Case cases[] = {
        {"one coin", ref(kemu::assetgen::ids::gold_coin, 1), gold.sprites[0], 1.0f},
        {"25 coins: column 2 of the second row", ref(kemu::assetgen::ids::gold_coin, 25), gold.sprites[6], 1.0f},
        {"300 coins count as 255", ref(kemu::assetgen::ids::gold_coin, 300), gold.sprites[7], 1.0f},
        {"faded", ref(kemu::assetgen::ids::gold_coin, 1, 0, true), gold.sprites[0], 0.35f},
        {"dimmed", ref(kemu::assetgen::ids::gold_coin, 1, 0, false, true), gold.sprites[0], 0.8f},
        {"faded wins over dimmed", ref(kemu::assetgen::ids::gold_coin, 1, 0, true, true), gold.sprites[0], 0.35f},
        {"a torch without styling is a plain item", ref(kemu::assetgen::ids::torch, 1, 1), torch.sprites[0], 1.0f},
        {"an unknown kind is a plain item", ref(kemu::assetgen::ids::torch, 1, 9), torch.sprites[0], 1.0f},
    };
    ClientSprites painter(*things, *sprites, chrome::torch_none);
    for (const auto& c : cases) {
        // Only the recorded calls are cleared. The atlas keeps its uploads, so a later case using
        // the same sprite can still find its pixels there.
        target.calls.clear();
        painter.draw_item(target, c.reference, rect);
        ASSERT_EQ(target.calls.size(), 1u) << c.what;
        EXPECT_EQ(target.calls[0].key, c.sprite) << c.what;
        EXPECT_EQ(target.calls[0].rect, rect) << c.what;
        EXPECT_FLOAT_EQ(target.calls[0].alpha, c.alpha) << c.what;
        // The sprite's own pixels went up under its id.
        const auto pixels = sprites->sprite(c.sprite);
        // Both levels are checked because the comparison below dereferences both.
        ASSERT_TRUE(pixels && *pixels);
        EXPECT_TRUE(std::ranges::equal(target.atlas.at(c.sprite), **pixels)) << c.what;
    }
}

TEST_F(GeneratedItems, IdsOutsideTheTableEmptyTypesAndPouchesWithoutPicturesDrawNothing) {
    ClientSprites painter(*things, *sprites, chrome::torch_none);
    // The list is indexed by item id, placeholders included, so its size is the first id past the
    // end.
    const auto items = static_cast<std::uint16_t>(things->lists[0].size());
    // The gold coin draws as a plain item elsewhere, so here it is kind 2 that makes it draw
    // nothing. The calls are never cleared in this loop, so one unexpected draw also fails the
    // cases after it.
    for (const std::uint64_t r : {ref(items, 1), ref(0xFFFF, 1), ref(50, 1) /* a placeholder below the first id */,
                                  ref(kemu::assetgen::ids::gold_coin, 1, 2), ref(2, 1, 2, true)}) {
        painter.draw_item(target, r, rect);
        EXPECT_TRUE(target.calls.empty()) << std::hex << r;
    }
}

TEST_F(GeneratedItems, AStyledTorchIsDrawnWithItsFlameRecolouredOncePerStyle) {
    // Kind 1 is what lets the painter's torch style apply; the id alone would not show that.
    const auto reference = ref(kemu::assetgen::ids::lit_torch, 1, 1);
    const std::uint16_t sprite = *item_sprite::stack_sprite_id(item(kemu::assetgen::ids::lit_torch), 1);
    const auto plain = sprites->sprite(sprite);
    ASSERT_TRUE(plain && *plain);

    ClientSprites green(*things, *sprites, chrome::plain_torch(0, 255, 0));
    green.draw_item(target, reference, rect);
    green.draw_item(target, reference, rect);
    // A recoloured sprite needs a key of its own, apart from the plain 16-bit sprite id, or the
    // two would share an atlas entry. The style's green of 255 sits at bit 32 and the sprite id in
    // the low bits; red and blue are zero and add nothing.
    const std::uint64_t key = 0x7E00000000000000ull | std::uint64_t{255} << 32 | sprite;
    ASSERT_EQ(target.calls.size(), 2u);
    EXPECT_EQ(target.calls[0].key, key);
    EXPECT_FLOAT_EQ(target.calls[0].alpha, 1.0f);
    ASSERT_EQ(target.atlas.size(), 1u);  // recoloured once, then drawn from the atlas
    const auto& coloured = target.atlas.at(key);
    int flames = 0;
    for (std::size_t i = 0; i < coloured.size(); i += 4) {
        const auto* p = &(**plain)[i];
        // The same three conditions the recolouring uses: not transparent, red of at least 240 and
        // blue below 21.
        const bool flame = p[3] != 0 && p[0] >= 240 && p[2] < 21;
        flames += flame;
        if (flame) {
            // The style has no red or blue, so these stay 0 at any brightness. Green varies with
            // the source pixel and is not checked here.
            EXPECT_EQ(coloured[i], 0);
            EXPECT_EQ(coloured[i + 2], 0);
        } else {
            EXPECT_TRUE(std::equal(p, p + 4, &coloured[i])) << "pixel " << i / 4 << " is not flame";
        }
    }
    // Without at least one flame pixel the loop would pass without testing any recolouring.
    EXPECT_GT(flames, 0) << "the generated lit torch has no flame pixels";

    // The off style draws the unlit torch's own sprite whatever torch the reference names.
    target.calls.clear();
    // The style belongs to the painter, so a second one is built over the same target.
    ClientSprites off(*things, *sprites, chrome::torch_off);
    off.draw_item(target, reference, rect);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].key, *item_sprite::stack_sprite_id(item(chrome::unlit_torch_type), 1));
}

TEST(TorchFlame, RecolouringTouchesOnlyFlamePixelsAndScalesByTheirGreen) {
    kemu::dat::spr::SpritePixels pixels{};
    const auto set = [&](std::size_t at, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        pixels[at * 4] = r, pixels[at * 4 + 1] = g, pixels[at * 4 + 2] = b, pixels[at * 4 + 3] = a;
    };
    set(0, 255, 255, 0, 255);   // flame: f = 1.3
    set(1, 250, 0, 20, 255);    // flame: f = 0.5
    set(2, 239, 100, 0, 255);   // red below 240
    set(3, 255, 100, 21, 255);  // blue of 21
    set(4, 255, 100, 0, 0);     // transparent
    // Recolouring works in place, so this copy serves both as the reference for untouched pixels
    // and as the starting point for the rainbow.
    const auto before = pixels;
    chrome::recolor_flame(pixels, 100, 200, 10);
    // Each style channel is multiplied by the pixel's factor. At 1.3, (100, 200, 10) becomes (130,
    // 260, 13) before clamping; at 0.5 it becomes (50, 100, 5). Alpha is kept.
    EXPECT_EQ(pixels[0], 130);
    EXPECT_EQ(pixels[1], 255);  // 260 clamped
    EXPECT_EQ(pixels[2], 13);
    EXPECT_EQ(pixels[3], 255);
    EXPECT_EQ(pixels[4], 50);
    EXPECT_EQ(pixels[5], 100);
    EXPECT_EQ(pixels[6], 5);
    // Byte 8 is where pixel 2 starts. Pixels 2 to 4 each miss just one flame condition, so every
    // condition is tested by itself.
    EXPECT_TRUE(std::equal(before.begin() + 8, before.end(), pixels.begin() + 8));

    // The rainbow at step 0: the top-left flame pixel has hue 0 (pure red, lifted by its green and clamped).
    pixels = before;
    chrome::recolor_flame_rainbow(pixels, 0);
    // Red is 255 * 1.3, about 331, clamped to 255, while the zero channels stay zero under any
    // factor.
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(pixels[2], 0);
    EXPECT_TRUE(std::equal(before.begin() + 8, before.end(), pixels.begin() + 8));
}

}  // namespace
}  // namespace vandel
