// Things a player carries: stackables whose picture grows with the count, containers, fluid containers
// and splashes whose colour follows the fluid, equipment with market names, runes and tools.

#include <cmath>
#include <string>

#include "assetgen/ids.hpp"
#include "assetgen/paint.hpp"
#include "dat/things.hpp"

namespace kemu::assetgen {

namespace flag = kemu::dat::flag;

namespace {

// Objects shown for each count pattern (x, y): 1, 2, 3, 4, then piles for 5+, 10+, 25+ and 50+.
constexpr int pile_sizes[8] = {1, 2, 3, 4, 5, 8, 12, 18};

// Where the objects of a pile sit, back to front, so later ones overlap earlier ones.
constexpr float pile_spots[18][2] = {
    {16, 18}, {11, 20}, {21, 21}, {15, 24}, {8, 15},  {23, 14}, {18, 13}, {12, 11}, {25, 25},
    {6, 25},  {20, 27}, {10, 28}, {26, 18}, {5, 20},  {16, 8},  {22, 9},  {9, 6},   {27, 11},
};

using Draw = void (*)(Image&, float cx, float cy, Rgb c);

// The darker copy one pixel lower goes down first and shows as the coin's edge; the brighter
// centre is painted last. Like the other drawers here it works from offsets around (x, y), because
// a pile calls it once per object at different spots.
void coin(Image& img, float x, float y, Rgb c) {
    img.ellipse(x, y + 1, 5, 3.5f, c.scaled(0.6f));
    img.ellipse(x, y, 5, 3.5f, c);
    img.ellipse(x, y, 3, 2, c.scaled(1.15f));
}
// Shaft, head and white tail run from lower left to upper right. Shaft and tail have fixed
// colours, so c changes just the head, which is how arrows and bolts share this drawer.
void arrow(Image& img, float x, float y, Rgb c) {
    img.line(x - 7, y + 4, x + 6, y - 3, 1, colors::wood);
    img.triangle(x + 5, y - 5, x + 9, y - 4, x + 6, y - 1, c);
    img.line(x - 8, y + 3, x - 6, y + 6, 1, colors::white);
}
void stone(Image& img, float x, float y, Rgb c) {
    img.ellipse(x, y, 3.5f, 2.8f, c);
    // The centre is cut to whole pixels before the offset is applied: at (11, 20) the highlight
    // lands on (10, 19), up and left of the centre.
    img.set(static_cast<int>(x) - 1, static_cast<int>(y) - 1, c.scaled(1.3f));
}
// Two triangles share the edge from (x - 4, y - 1) to (x + 4, y - 1), the darker one pointing down
// and the lighter one up, with a small whitened triangle as the glint. The rings in draw_gear use
// this drawer too, so a change here shows on both.
void gem(Image& img, float x, float y, Rgb c) {
    img.triangle(x - 4, y - 1, x + 4, y - 1, x, y + 5, c.scaled(0.8f));
    img.triangle(x - 4, y - 1, x + 4, y - 1, x, y - 4, c);
    img.triangle(x - 2, y - 1, x + 2, y - 1, x, y - 3, c.mixed(colors::white, 0.6f));
}
// c colours the body and, mixed with white, the highlight, while the stem stays dark wood. The
// pear, orange and brown mushroom reuse this drawer with another colour.
void apple(Image& img, float x, float y, Rgb c) {
    img.disc(x, y, 4, c);
    img.disc(x - 1.5f, y - 1.5f, 1.2f, c.mixed(colors::white, 0.5f));
    img.line(x, y - 4, x + 1, y - 6, 1, colors::dark_wood);
}
void bread(Image& img, float x, float y, Rgb c) {
    img.ellipse(x, y, 7, 4, c);
    // k moves the cut by three pixels: for -1, 0 and 1 it starts at x - 4, x - 1 and x + 2 and
    // slants two pixels to the right on its way down.
    for (int k = -1; k <= 1; ++k) img.line(x + k * 3 - 1, y - 2, x + k * 3 + 1, y + 1, 1, c.scaled(0.7f));
}
void cheese(Image& img, float x, float y, Rgb c) {
    img.triangle(x - 6, y + 3, x + 6, y + 3, x + 6, y - 4, c);
    img.disc(x + 2, y + 1, 1, c.scaled(0.7f));
}
void meat(Image& img, float x, float y, Rgb c) {
    img.ellipse(x - 1, y, 5, 4, c);
    img.line(x + 3, y + 1, x + 7, y + 3, 2, colors::white);
}
void fish(Image& img, float x, float y, Rgb c) {
    img.ellipse(x, y, 6, 2.5f, c);
    img.triangle(x + 5, y, x + 8, y - 3, x + 8, y + 3, c.scaled(0.8f));
    img.set(static_cast<int>(x) - 4, static_cast<int>(y) - 1, colors::black);
}
void carrot(Image& img, float x, float y, Rgb c) {
    img.triangle(x - 2, y - 4, x + 2, y - 4, x, y + 5, c);
    img.line(x, y - 4, x - 2, y - 7, 1, colors::leaf), img.line(x, y - 4, x + 2, y - 7, 1, colors::leaf);
}
void egg(Image& img, float x, float y, Rgb c) { img.ellipse(x, y, 3, 4, c); }
void grapes(Image& img, float x, float y, Rgb c) {
    // k % 3 is the column and the integer division k / 3 the row. The first row sits at x - 2, x
    // and x + 2; the second is 2.5 pixels lower and one pixel further left, at x - 3, x - 1 and x
    // + 1, so the berries interlock.
    for (int k = 0; k < 6; ++k) img.disc(x - 2 + (k % 3) * 2.0f - (k / 3), y - 2 + (k / 3) * 2.5f, 1.5f, c);
    img.line(x, y - 4, x, y - 6, 1, colors::leaf);
}
void cookie(Image& img, float x, float y, Rgb c) {
    img.disc(x, y, 4, c);
    img.set(static_cast<int>(x) - 1, static_cast<int>(y), colors::dark_wood), img.set(static_cast<int>(x) + 2, static_cast<int>(y) - 1, colors::dark_wood);
}
void leaf_herb(Image& img, float x, float y, Rgb c) {
    img.ellipse(x, y, 2, 5, c);
    img.line(x, y - 4, x, y + 6, 1, c.scaled(0.6f));
}
void log_piece(Image& img, float x, float y, Rgb c) {
    // The rectangle is placed on whole pixels while the cut end uses the unrounded centre. With
    // the whole-number pile spots the two line up: at x = 16 the log covers 10 to 21 and its end
    // is centred on 22.
    img.rect(static_cast<int>(x) - 6, static_cast<int>(y) - 2, 12, 5, c);
    img.ellipse(x + 6, y, 2, 2.5f, c.mixed(colors::sand, 0.5f));
}
void feather(Image& img, float x, float y, Rgb c) {
    img.ellipse(x, y, 2, 6, c);
    img.line(x, y + 6, x, y - 6, 1, c.scaled(0.7f));
}
void bone(Image& img, float x, float y, Rgb c) {
    img.line(x - 5, y, x + 5, y, 2, c);
    img.disc(x - 5, y - 1, 1.5f, c), img.disc(x - 5, y + 1, 1.5f, c), img.disc(x + 5, y - 1, 1.5f, c), img.disc(x + 5, y + 1, 1.5f, c);
}
void star(Image& img, float x, float y, Rgb c) {
    for (int k = 0; k < 4; ++k) {
        // Four blades a quarter turn apart, all tilted by 0.4 radians so that they don't lie along
        // the axes. Each is a triangle with its base across the centre, 1.5 pixels to either side,
        // and its tip 5 pixels out; for k = 0 the tip is near (x + 4.6, y + 1.9).
        const float a = k * pi / 2 + 0.4f;
        img.triangle(x - std::sin(a) * 1.5f, y + std::cos(a) * 1.5f, x + std::sin(a) * 1.5f, y - std::cos(a) * 1.5f,
                     x + std::cos(a) * 5, y + std::sin(a) * 5, c);
    }
    // The hole comes after the blades, which all meet at the centre and would paint over it.
    img.set(static_cast<int>(x), static_cast<int>(y), colors::black);
}

// One row of the table below. draw picks the shape and color its tint, so several items can share
// a drawer; market decides whether the item also gets the market fields.
struct Stackable {
    std::uint16_t id;
    const char* name;
    Draw draw;
    Rgb color;
    bool market;
};

// Registers each row as an item with eight count patterns, drawn by repeating one small object.
// The ids are written out in the rows, so reordering the table doesn't renumber anything, but its
// first row is the one a small set keeps.
void add_stackables(Content& c) {
    const Stackable stackables[] = {
        {ids::copper_coin, "copper coin", coin, colors::copper, false},
        {ids::silver_coin, "silver coin", coin, colors::silver, false},
        {ids::gold_coin, "gold coin", coin, colors::gold, false},
        {ids::arrow, "arrow", arrow, colors::iron, true},
        {ids::bolt, "bolt", arrow, Rgb{90, 90, 100}, true},
        {2135, "throwing star", star, colors::iron, true},
        {ids::small_stone, "small stone", stone, Rgb{140, 136, 130}, false},
        {ids::ruby, "ruby", gem, Rgb{220, 30, 50}, true},
        {2138, "sapphire", gem, Rgb{40, 80, 230}, true},
        {2139, "emerald", gem, Rgb{30, 190, 80}, true},
        {2140, "amethyst", gem, Rgb{160, 70, 210}, true},
        {2141, "topaz", gem, Rgb{250, 190, 40}, true},
        {2142, "diamond", gem, Rgb{220, 240, 255}, true},
        {2143, "pearl", egg, Rgb{240, 236, 230}, true},
        {2144, "black pearl", egg, Rgb{50, 50, 60}, true},
        {ids::apple, "apple", apple, Rgb{200, 30, 30}, true},
        {2151, "pear", apple, Rgb{190, 200, 60}, true},
        {ids::bread, "bread", bread, Rgb{200, 150, 80}, true},
        {2153, "cheese", cheese, Rgb{250, 210, 80}, true},
        {ids::meat, "meat", meat, Rgb{170, 60, 50}, true},
        {2155, "ham", meat, Rgb{220, 110, 110}, true},
        {ids::fish, "fish", fish, Rgb{120, 150, 180}, true},
        {2157, "carrot", carrot, Rgb{240, 130, 30}, true},
        {2158, "egg", egg, Rgb{240, 230, 210}, true},
        {2159, "grapes", grapes, Rgb{120, 50, 150}, true},
        {2160, "cookie", cookie, Rgb{200, 150, 90}, true},
        {2161, "orange", apple, Rgb{250, 150, 30}, true},
        {2162, "brown mushroom", apple, Rgb{140, 100, 60}, true},
        {2163, "healing herb", leaf_herb, Rgb{60, 170, 70}, true},
        {2164, "fire herb", leaf_herb, Rgb{220, 90, 40}, true},
        {2165, "frost herb", leaf_herb, Rgb{140, 200, 240}, true},
        {2166, "wood log", log_piece, colors::wood, true},
        {2167, "iron ore", stone, Rgb{120, 90, 80}, true},
        {2168, "bone", bone, Rgb{230, 226, 210}, true},
        {2169, "feather", feather, colors::white, true},
        {2170, "leather scrap", cheese, Rgb{140, 90, 50}, true},
    };
    for (const auto& s : stackables) {
        ThingDef& t = c.item(s.id, s.name, Dims{.px = 4, .py = 2}, [s](Image& img, const Frame& f) {
            // The pattern is a 4 x 2 grid read row by row: x = 2, y = 1 is index 6 and shows 12
            // objects. The largest pile, 18, uses up pile_spots exactly, so a bigger one needs
            // more spots there first.
            const int n = pile_sizes[f.y * 4 + f.x];
            // Counting down draws spot 0 last, so the object at (16, 18) lies on top of the pile
            // and stays fully visible at every count. The objects of a small pile also keep their
            // places as the pile grows.
            for (int i = n - 1; i >= 0; --i) s.draw(img, pile_spots[i][0], pile_spots[i][1], s.color);
            // Outlined once after the whole pile is drawn, so the objects inside a pile don't get
            // outlines of their own.
            img.outline(0.6f);
        });
        t.set(flag::stackable).set(flag::pickupable);
        if (s.market) {
            t.set(flag::market);
            t.market_name = s.name;
            t.market_category = 20;
            // The item trades and shows as itself, which is why both fields repeat its own id.
            t.market_trade_as = s.id, t.market_show_as = s.id;
        }
        // A small set ends here with the copper coin, after its flags are set like those of a full
        // set.
        if (c.small()) return;
    }
}

// Painted from back to front: body and top, then the front pocket with its darker flap edge, the
// gold buckle over it, and the straps at both sides.
void backpack(Image& img, Rgb c) {
    img.rect(7, 8, 18, 20, c);
    img.ellipse(16, 8, 9, 4, c);
    img.rect(9, 16, 14, 10, c.scaled(0.8f));
    img.rect(9, 16, 14, 2, c.scaled(0.6f));
    img.rect(15, 18, 2, 3, colors::gold);
    img.rect(4, 11, 3, 14, c.scaled(0.7f)), img.rect(25, 11, 3, 14, c.scaled(0.7f));
    // The last argument comes from the colour so that packs of different colours get different
    // numbers, for example 70 + 130 * 3 = 460 for the green one and 140 + 96 * 3 = 428 for the
    // plain one. The outline follows, so the grain can't disturb it.
    img.grain(0, 0, 32, 32, 0.08f, static_cast<std::uint32_t>(c.r + c.g * 3));
    img.outline();
}
// The tie is painted over the place where the round body and the narrowing neck meet, hiding the
// join. The pouch and all the bags share this shape and differ in colour alone.
void bag(Image& img, Rgb c) {
    img.ellipse(16, 21, 10, 8, c);
    img.triangle(10, 14, 22, 14, 16, 8, c.scaled(0.9f));
    img.rect(12, 13, 8, 2, c.scaled(0.6f));
    img.ellipse(16, 8, 4, 2, c.scaled(0.8f));
    img.outline();
}
// The bands must follow the body and the lid because they run across both, and the lock comes last
// so that it sits on the front.
void chest(Image& img, Rgb body, Rgb band) {
    img.rect(4, 14, 24, 14, body);
    img.ellipse(16, 14, 12, 5, body.scaled(1.1f));
    img.rect(4, 13, 24, 2, band);
    img.rect(8, 10, 3, 18, band), img.rect(21, 10, 3, 18, band);
    img.rect(14, 16, 4, 5, colors::gold);
    img.outline();
}

void add_containers(Content& c) {
    // Shared start of the containers: it registers a picture without patterns and sets the
    // container flag. Returning the reference lets the caller chain further flags, and draw is
    // copied into the inner lambda, so the picture doesn't depend on a temporary passed by the
    // caller.
    const auto container = [&](std::uint16_t id, const char* name, auto&& draw) -> ThingDef& {
        ThingDef& t = c.item(id, name, {}, [draw](Image& img, const Frame&) { draw(img); });
        t.set(flag::container);
        return t;
    };
    const std::pair<const char*, Rgb> packs[] = {
        {"green backpack", Rgb{70, 130, 60}}, {"red backpack", Rgb{170, 40, 40}},   {"blue backpack", Rgb{50, 70, 170}},
        {"grey backpack", Rgb{120, 120, 124}}, {"backpack", Rgb{140, 96, 56}},     {"golden backpack", Rgb{220, 180, 60}},
        {"purple backpack", Rgb{120, 60, 160}}, {"yellow backpack", Rgb{230, 210, 80}},
    };
    // Ids follow the row order, from 2850 for the green backpack to 2857 for the yellow one.
    // Moving or inserting a row would therefore give existing ids another colour and name, and a
    // ninth row would run into the bags at 2858.
    for (int i = 0; i < 8; ++i) {
        const Rgb col = packs[i].second;
        // The lambda takes the colour by value, since col ends with this pass of the loop.
        ThingDef& t = container(static_cast<std::uint16_t>(2850 + i), packs[i].first, [col](Image& img) { backpack(img, col); });
        t.set(flag::pickupable).set(flag::market);
        t.market_name = packs[i].first;
        t.market_category = 1;
        t.cloth_slot = 3;
        t.set(flag::cloth);
        if (c.small()) break;
    }
    // Needed besides the break above, which leaves just the loop: a small set ends with the green
    // backpack.
    if (c.small()) return;
    const std::pair<const char*, Rgb> bags[] = {{"green bag", Rgb{70, 130, 60}}, {"red bag", Rgb{170, 40, 40}},
                                                {"blue bag", Rgb{50, 70, 170}}, {"grey bag", Rgb{120, 120, 124}}};
    // Continues directly after the backpacks with 2858 to 2861, again in row order. Unlike the
    // backpacks, the bags get no market fields and no cloth slot.
    for (int i = 0; i < 4; ++i) {
        const Rgb col = bags[i].second;
        container(static_cast<std::uint16_t>(2858 + i), bags[i].first, [col](Image& img) { bag(img, col); }).set(flag::pickupable);
    }
    container(ids::bag, "bag", [](Image& img) { bag(img, Rgb{150, 110, 70}); }).set(flag::pickupable);
    // Chests stand in the way like the trunk: nobody walks onto one (the server refuses the step too).
    container(ids::wooden_chest, "wooden chest", [](Image& img) { chest(img, colors::wood, colors::dark_wood); })
        .set(flag::not_moveable)
        .set(flag::blocks_walking);
    container(2863, "iron chest", [](Image& img) { chest(img, Rgb{110, 110, 118}, Rgb{70, 70, 76}); })
        .set(flag::not_moveable)
        .set(flag::blocks_walking);
    container(2864, "golden chest", [](Image& img) { chest(img, colors::gold.scaled(0.9f), Rgb{160, 110, 30}); })
        .set(flag::not_moveable)
        .set(flag::blocks_walking);
    container(2865, "box", [](Image& img) {
        paint_planks(img, 7, 10, 18, 16, colors::wood.scaled(1.1f), false, 2865);
        img.outline();
    }).set(flag::pickupable);
    container(2866, "basket", [](Image& img) {
        img.ellipse(16, 20, 11, 8, Rgb{200, 160, 90});
        // Five dark strips at y = 14, 17, 20, 23 and 26 suggest the weave. The handle follows as a
        // ring, whose lower part crosses the basket's front.
        for (int y = 14; y < 28; y += 3) img.rect(6, y, 20, 1, Rgb{150, 110, 60});
        img.ring(16, 13, 9, 1.5f, Rgb{150, 110, 60});
        img.outline();
    }).set(flag::pickupable);
    container(2867, "present", [](Image& img) {
        img.rect(8, 12, 16, 16, Rgb{200, 40, 60});
        img.rect(15, 12, 2, 16, colors::gold), img.rect(8, 19, 16, 2, colors::gold);
        img.ellipse(13, 10, 3, 2, colors::gold), img.ellipse(19, 10, 3, 2, colors::gold);
        img.outline();
    }).set(flag::pickupable);
    container(2868, "trunk", [](Image& img) { chest(img, Rgb{100, 60, 40}, colors::iron); }).set(flag::not_moveable).set(flag::blocks_walking);
    // This is the one container here that also blocks paths, on top of blocking the step like the
    // other chests.
    container(ids::depot_chest, "depot chest", [](Image& img) {
        chest(img, Rgb{60, 80, 140}, colors::gold);
    }).set(flag::not_moveable).set(flag::blocks_walking).set(flag::blocks_path);
    container(2871, "quiver", [](Image& img) {
        img.rect(11, 10, 10, 18, Rgb{130, 80, 40});
        // The three shafts start at x = 13, 16 and 19 on the quiver's rim and lean one pixel left
        // on the way up to y = 3, where a white pixel marks each end at x = 12, 15 and 18.
        for (int k = 0; k < 3; ++k) img.line(13 + k * 3.0f, 10, 12 + k * 3.0f, 3, 1, colors::wood), img.set(12 + k * 3, 3, colors::white);
        img.outline();
    }).set(flag::pickupable);
    container(ids::pouch, "pouch", [](Image& img) { bag(img, Rgb{110, 80, 50}); }).set(flag::pickupable);
    container(2873, "parcel", [](Image& img) {
        img.rect(6, 10, 20, 16, Rgb{190, 160, 110});
        img.rect(15, 10, 2, 16, Rgb{120, 90, 60}), img.rect(6, 17, 20, 2, Rgb{120, 90, 60});
        img.outline();
    }).set(flag::pickupable);
}

// Vessels drawn with the fluid's colour inside; pattern x + 4 y is the fluid kind's pattern.
void add_fluids(Content& c) {
    using Vessel = void (*)(Image&, Rgb fluid, bool filled);
    // One row per vessel. draw gets the fluid's colour and whether there is any fluid; with filled
    // false it must leave the colour out, as the functions below do.
    struct FluidThing {
        std::uint16_t id;
        const char* name;
        Vessel draw;
        bool pickupable;
    };
    // The vial stands first because a small set keeps just the first row. In the rows below, the
    // fluid is drawn smaller than the vessel or at its opening, so that the vessel's own colour
    // still frames it.
    const FluidThing vessels[] = {
        {ids::vial, "vial",
         [](Image& img, Rgb f, bool filled) {
             // The body spans y = 14 to 28 and the fluid y = 17 to 27 in a narrower ellipse, which
             // leaves a rim of glass around it and more empty glass above it.
             img.ellipse(16, 21, 6, 7, Rgb{200, 220, 230});
             img.rect(14, 8, 4, 8, Rgb{200, 220, 230});
             img.rect(13, 6, 6, 2, colors::wood);
             if (filled) img.ellipse(16, 22, 5, 5, f);
         }, true},
        {2875, "cup",
         [](Image& img, Rgb f, bool filled) {
             img.rect(10, 12, 12, 14, Rgb{230, 230, 220});
             img.ring(24, 18, 4, 1.5f, Rgb{230, 230, 220});
             if (filled) img.rect(11, 13, 10, 3, f);
         }, true},
        {2876, "mug",
         [](Image& img, Rgb f, bool filled) {
             paint_planks(img, 9, 10, 14, 17, colors::wood, true, 2876);
             img.ring(25, 18, 4, 1.5f, colors::wood);
             if (filled) img.rect(10, 10, 12, 3, f);
         }, true},
        {ids::bucket, "bucket",
         [](Image& img, Rgb f, bool filled) {
             // Two triangles with a common side from (7, 12) to (22, 28) make the tapering body:
             // 18 pixels wide at the top and 12 at the bottom. The iron hoops go over them.
             img.triangle(7, 12, 25, 12, 22, 28, colors::wood), img.triangle(7, 12, 10, 28, 22, 28, colors::wood);
             img.rect(7, 15, 18, 2, colors::iron), img.rect(8, 24, 16, 2, colors::iron);
             img.ring(16, 14, 10, 1, colors::iron.scaled(0.7f));
             if (filled) img.ellipse(16, 12, 9, 2, f);
         }, true},
        {2878, "jug",
         [](Image& img, Rgb f, bool filled) {
             img.ellipse(16, 20, 9, 9, Rgb{190, 110, 70});
             img.rect(13, 6, 6, 8, Rgb{190, 110, 70});
             img.ring(25, 16, 4, 1.5f, Rgb{190, 110, 70});
             if (filled) img.rect(14, 6, 4, 2, f);
         }, true},
        {2879, "bowl",
         [](Image& img, Rgb f, bool filled) {
             img.ellipse(16, 20, 11, 6, Rgb{220, 220, 210});
             if (filled) img.ellipse(16, 18, 9, 3, f);
         }, true},
        {2880, "goblet",
         [](Image& img, Rgb f, bool filled) {
             img.triangle(9, 8, 23, 8, 16, 19, colors::gold);
             img.rect(15, 18, 2, 8, colors::gold), img.rect(11, 26, 10, 2, colors::gold);
             if (filled) img.triangle(11, 9, 21, 9, 16, 14, f);
         }, true},
        {2881, "amphora",
         [](Image& img, Rgb f, bool filled) {
             img.ellipse(16, 18, 8, 11, Rgb{190, 100, 60});
             img.rect(13, 3, 6, 6, Rgb{190, 100, 60});
             img.ring(10, 10, 3, 1, Rgb{190, 100, 60}), img.ring(22, 10, 3, 1, Rgb{190, 100, 60});
             img.rect(9, 18, 14, 2, colors::black);
             if (filled) img.rect(14, 3, 4, 2, f);
         }, true},
        {2882, "bottle",
         [](Image& img, Rgb f, bool filled) {
             img.rect(11, 14, 10, 15, Rgb{60, 120, 70});
             img.rect(14, 6, 4, 8, Rgb{60, 120, 70});
             // Covers x = 12 to 19 of a body that reaches from 11 to 20, so one pixel column of
             // green glass stays visible on each side.
             if (filled) img.rect(12, 18, 8, 10, f);
             img.rect(14, 4, 4, 2, colors::wood);
         }, true},
        {2883, "pitcher",
         [](Image& img, Rgb f, bool filled) {
             img.rect(9, 10, 14, 18, Rgb{220, 220, 230});
             img.triangle(9, 10, 5, 8, 9, 14, Rgb{220, 220, 230});
             img.ring(25, 18, 4, 1.5f, Rgb{220, 220, 230});
             if (filled) img.rect(10, 10, 12, 3, f);
         }, true},
        {2884, "small flask",
         [](Image& img, Rgb f, bool filled) {
             img.disc(16, 22, 5, Rgb{200, 220, 230});
             img.rect(15, 12, 3, 6, Rgb{200, 220, 230});
             if (filled) img.disc(16, 23, 4, f);
         }, true},
        {ids::flask, "flask",
         [](Image& img, Rgb f, bool filled) {
             img.triangle(8, 28, 24, 28, 16, 12, Rgb{200, 220, 230});
             img.rect(14, 6, 4, 9, Rgb{200, 220, 230});
             if (filled) img.triangle(10, 27, 22, 27, 16, 19, f);
         }, true},
        {ids::cask, "cask",
         [](Image& img, Rgb f, bool filled) {
             img.ellipse(16, 18, 13, 10, colors::wood);
             // The planks cover the middle of the ellipse, whose curved ends stay visible to the
             // left and right. The hoops are painted afterwards so that they run across the
             // planks.
             paint_planks(img, 5, 10, 22, 16, colors::wood, false, 5552);
             img.rect(10, 9, 2, 18, colors::iron.scaled(0.6f)), img.rect(20, 9, 2, 18, colors::iron.scaled(0.6f));
             img.rect(14, 24, 4, 5, colors::iron);
             // The cask is closed, so its content shows as a drop at y = 30, just below the tap
             // that ends at y = 28.
             if (filled) img.disc(16, 30, 1.5f, f);
         }, false},
    };
    for (const auto& v : vessels) {
        ThingDef& t = c.item(v.id, v.name, Dims{.px = 4, .py = 2}, [v](Image& img, const Frame& f) {
            // Same row-by-row index as the count patterns of the stackables, here read as the kind
            // of fluid.
            const int pattern = f.y * 4 + f.x;
            // Pattern 0 is the empty vessel. A colour is still looked up for it, but the drawers
            // don't use it when filled is false.
            v.draw(img, fluid_color(pattern), pattern != 0);
            img.outline(0.6f);
        });
        t.set(flag::fluid_container);
        if (v.pickupable) t.set(flag::pickupable);
        else t.set(flag::not_moveable).set(flag::blocks_walking);
        // Returns from the whole function, so a small set has the vial and no splashes.
        if (c.small()) return;
    }
    const char* splashes[] = {"pool", "splash", "stain"};
    for (int i = 0; i < 3; ++i) {
        // The three ids are counted up from ids::pool, so the two ids after it must stay reserved
        // for the splash and the stain.
        c.item(static_cast<std::uint16_t>(ids::pool + i), splashes[i], Dims{.px = 4, .py = 2}, [i](Image& img, const Frame& f) {
            // A splash on the ground has no empty form, so pattern 0 borrows the colour of pattern
            // 1; the other patterns use their own colour.
            const Rgb col = fluid_color(f.y * 4 + f.x == 0 ? 1 : f.y * 4 + f.x);
            switch (i) {
                case 0: img.ellipse(16, 18, 12, 8, col); img.ellipse(12, 15, 4, 2, col.mixed(colors::white, 0.4f)); break;
                case 1:
                    img.disc(16, 18, 6, col);
                    // Seven drops, 0.9 radians apart, reach from 0 to 5.4 radians, a little short
                    // of a full turn. The radii 10 and 7 flatten the circle, so the drops seem to
                    // lie on the ground.
                    for (int k = 0; k < 7; ++k) img.disc(16 + std::cos(k * 0.9f) * 10, 18 + std::sin(k * 0.9f) * 7, 1.5f, col);
                    break;
                default: img.ellipse(16, 20, 10, 5, col.scaled(0.7f)); break;
            }
        }).set(flag::splash).set(flag::not_moveable);
    }
}

// The order matters beyond drawing: add_equipment derives the market category from the position.
// Inserting a kind in the middle would shift the category of those after it.
enum class Gear { Sword, Axe, Club, Bow, Crossbow, Sling, Wand, Staff, Shield, Helmet, Armor, Legs, Boots, Ring, Amulet };

// Draws one piece of equipment on the fixed picture area. What variant changes depends on the
// kind: size for swords, axes and clubs, the form for shields, details for helmets and armor. The
// remaining kinds ignore it here, though it still sets their market level in add_equipment.
void draw_gear(Image& img, Gear kind, Rgb main, Rgb accent, int variant) {
    switch (kind) {
        case Gear::Sword:
            // A higher variant lengthens the blade and the remainder by 3 sets its width. Variant
            // 0 ends at (24, 6) with width 2.5; variant 5 ends at (26.5, 3.5) with width 3.5.
            img.line(8, 25, 24 + variant * 0.5f, 6 - variant * 0.5f, 2.5f + (variant % 3) * 0.5f, main);
            img.line(10, 23, 23, 10, 1, main.mixed(colors::white, 0.5f));
            // The guard runs at right angles to the blade and is painted over its lower end; the
            // grip then continues the blade's line beyond it.
            img.line(5, 20, 12, 27, 2, accent);
            img.line(4, 28, 8, 24, 2, colors::dark_wood);
            break;
        case Gear::Axe:
            img.line(6, 28, 22, 6, 2, colors::wood);
            // The blade widens with the variant, from 5 pixels for the hand axe to 7.4 for the war
            // axe. The brighter inner ellipse keeps its size, so more of the darker rim shows on a
            // larger blade.
            img.ellipse(21, 10, 5 + variant * 0.8f, 7, main);
            img.ellipse(21, 10, 3, 5, main.scaled(1.2f));
            // From variant 2 on, a second blade on the other side of the shaft makes the axe
            // double-edged.
            if (variant >= 2) img.ellipse(13, 8, 3, 5, main);
            break;
        case Gear::Club:
            img.line(7, 27, 19, 11, 3, colors::wood);
            img.disc(21, 9, 4.0f + variant * 0.6f, main);
            // Variants 2 and 3 get six spikes around the head. The step of 1.05 radians is close
            // to a sixth of a turn, so they are evenly spread.
            if (variant >= 2)
                for (int k = 0; k < 6; ++k) img.disc(21 + std::cos(k * 1.05f) * 6, 9 + std::sin(k * 1.05f) * 6, 1.2f, accent);
            break;
        case Gear::Bow:
            // Twenty overlapping discs form the curve: y runs evenly from 5 to 26.85 while the
            // sine bulges x from 10 to about 19 in the middle and back to 10.
            for (int k = 0; k < 20; ++k) img.disc(10 + std::sin(k / 19.0f * pi) * 9, 5 + k * 1.15f, 1.2f, main);
            // The string joins the two ends of the curve, which both lie at x = 10.
            img.line(10, 5, 10, 27, 1, colors::white);
            break;
        case Gear::Crossbow:
            img.rect(8, 14, 18, 4, main);
            img.line(20, 6, 20, 26, 2, accent);
            img.line(20, 6, 8, 16, 1, colors::white), img.line(20, 26, 8, 16, 1, colors::white);
            break;
        case Gear::Sling:
            img.line(6, 6, 16, 22, 1, main), img.line(26, 6, 16, 22, 1, main);
            img.ellipse(16, 22, 4, 2, accent);
            break;
        case Gear::Wand:
            img.line(8, 26, 22, 10, 2, main);
            paint_ball(img, 23, 9, 3, accent);
            break;
        case Gear::Staff:
            img.line(8, 30, 22, 4, 2, main);
            paint_ball(img, 23, 4, 3.5f, accent);
            break;
        case Gear::Shield:
            // Odd variants are round with a rim and a boss, even ones are a rectangle tapering to
            // a point with a cross on it. So the crest shield, variant 3, is a round one.
            if (variant % 2) {
                img.disc(16, 16, 12, main);
                img.ring(16, 16, 12, 2, accent);
                img.disc(16, 16, 3, accent);
            } else {
                img.rect(6, 4, 20, 14, main);
                img.triangle(6, 18, 26, 18, 16, 29, main);
                img.rect(15, 4, 2, 22, accent), img.rect(6, 10, 20, 2, accent);
            }
            break;
        case Gear::Helmet:
            img.ellipse(16, 16, 10, 10, main);
            img.rect(6, 16, 20, 10, main);
            img.rect(9, 17, 14, 3, colors::black);
            // The nose guard has to follow the dark eye slit, because it splits that slit into two
            // openings.
            img.rect(15, 17, 2, 8, main);
            if (variant == 2) img.triangle(4, 12, 8, 12, 2, 2, colors::white), img.triangle(24, 12, 28, 12, 30, 2, colors::white);
            if (variant == 3) {
                // The crown's band covers y = 12 to 19 and so hides the slit at 17 to 19 drawn
                // just before; painted any earlier, it would have the slit across it.
                img.rect(6, 12, 20, 8, colors::gold);
                // Three points with their bases at x = 6 to 12, 14 to 20 and 22 to 28, standing on
                // the band's top edge and rising to y = 5.
                for (int k = 0; k < 3; ++k) img.triangle(6 + k * 8.0f, 12, 12 + k * 8.0f, 12, 9 + k * 8.0f, 5, colors::gold);
            }
            break;
        case Gear::Armor:
            img.rect(9, 6, 14, 22, main);
            img.rect(4, 6, 6, 10, main.scaled(0.85f)), img.rect(22, 6, 6, 10, main.scaled(0.85f));
            img.rect(13, 6, 6, 3, colors::black.mixed(main, 0.3f));
            // Dots on every second pixel, with every second row shifted by one. The integer
            // division does the shift: y = 9 gives 1 / 2 = 0 and starts at x = 9, y = 11 gives 3 /
            // 2 = 1 and starts at x = 10.
            if (variant == 1) for (int y = 9; y < 28; y += 2) for (int x = 9 + (y % 4) / 2; x < 23; x += 2) img.set(x, y, main.scaled(0.7f));
            if (variant == 2) img.rect(9, 14, 14, 2, accent);
            // Variants 3 and 4, the robe and the cloak, end in a hem that widens past the body and
            // hangs down to y = 31.
            if (variant >= 3) img.triangle(8, 28, 24, 28, 16, 31, main);
            break;
        case Gear::Legs:
            img.rect(9, 4, 14, 6, main);
            img.rect(9, 8, 6, 20, main), img.rect(17, 8, 6, 20, main);
            img.rect(9, 6, 14, 1, accent);
            break;
        case Gear::Boots:
            img.rect(6, 8, 6, 16, main), img.rect(6, 22, 10, 5, main);
            // The second boot is a copy 12 pixels to the right in a darker shade, which keeps the
            // pair apart where they are close together.
            img.rect(18, 8, 6, 16, main.scaled(0.85f)), img.rect(18, 22, 10, 5, main.scaled(0.85f));
            img.rect(6, 10, 6, 1, accent), img.rect(18, 10, 6, 1, accent);
            break;
        case Gear::Ring:
            img.ring(16, 18, 7, 2, main);
            // The stone is centred at y = 11, exactly the top of the ring, whose centre is 18 and
            // radius 7.
            gem(img, 16, 11, accent);
            break;
        case Gear::Amulet:
            // The chain reaches down to y = 20 and the pendant starts at y = 17, so the pendant,
            // drawn later, overlaps the chain and looks attached to it.
            img.ring(16, 11, 9, 1, main);
            img.disc(16, 22, 5, main);
            img.disc(16, 22, 3, accent);
            break;
    }
    img.outline(0.55f);
}

void add_equipment(Content& c) {
    // One row per piece. The id isn't part of it, since it follows from the row's position; main
    // and accent are the two colours that draw_gear uses, and variant counts for both the look and
    // the market level.
    struct Piece {
        const char* name;
        Gear kind;
        Rgb main, accent;
        int variant;
        std::uint16_t slot;  // 1 head, 2 neck, 4 body, 5 hand, 7 legs, 8 feet, 9 ring
    };
    const Rgb steel = colors::iron, leather{150, 100, 60};
    const Piece weapons[] = {
        {"short sword", Gear::Sword, steel, colors::gold, 0, 5},      {"long sword", Gear::Sword, steel, colors::dark_wood, 2, 5},
        {"broad sword", Gear::Sword, steel.scaled(0.9f), colors::gold, 4, 5}, {"sabre", Gear::Sword, colors::silver, colors::gold, 1, 5},
        {"rapier", Gear::Sword, colors::silver, colors::iron, 0, 5},   {"great sword", Gear::Sword, steel, Rgb{150, 30, 40}, 5, 5},
        {"hand axe", Gear::Axe, steel, colors::wood, 0, 5},           {"battle axe", Gear::Axe, steel, colors::wood, 2, 5},
        {"war axe", Gear::Axe, steel.scaled(0.8f), colors::wood, 3, 5}, {"halberd", Gear::Axe, colors::silver, colors::wood, 1, 5},
        {"club", Gear::Club, colors::wood, colors::wood, 0, 5},       {"mace", Gear::Club, steel, steel, 1, 5},
        {"morning star", Gear::Club, steel, colors::silver, 2, 5},    {"war hammer", Gear::Club, steel.scaled(0.8f), colors::silver, 3, 5},
        {"bow", Gear::Bow, colors::wood, colors::white, 0, 5},        {"crossbow", Gear::Crossbow, colors::wood, steel, 0, 5},
        {"sling", Gear::Sling, leather, colors::stone, 0, 5},         {"wand of sparks", Gear::Wand, colors::dark_wood, Rgb{90, 200, 250}, 0, 5},
        {"wand of embers", Gear::Wand, colors::dark_wood, Rgb{250, 120, 40}, 0, 5}, {"oak staff", Gear::Staff, colors::wood, Rgb{90, 220, 90}, 0, 5},
    };
    const Piece defence[] = {
        {"wooden shield", Gear::Shield, colors::wood, colors::dark_wood, 0, 5}, {"round shield", Gear::Shield, colors::wood, steel, 1, 5},
        {"iron shield", Gear::Shield, steel, colors::dark_stone, 0, 5},        {"tower shield", Gear::Shield, steel.scaled(0.8f), colors::gold, 2, 5},
        {"crest shield", Gear::Shield, Rgb{40, 70, 160}, colors::gold, 3, 5},  {"leather cap", Gear::Helmet, leather, leather, 0, 1},
        {"iron helmet", Gear::Helmet, steel, steel, 1, 1},                     {"horned helmet", Gear::Helmet, steel, colors::white, 2, 1},
        {"crown", Gear::Helmet, colors::gold, Rgb{200, 30, 40}, 3, 1},
    };
    const Piece clothes[] = {
        {"leather armor", Gear::Armor, leather, leather, 0, 4},      {"chain mail", Gear::Armor, steel, steel, 1, 4},
        {"plate armor", Gear::Armor, colors::silver, colors::gold, 2, 4}, {"blue robe", Gear::Armor, Rgb{50, 70, 180}, colors::gold, 3, 4},
        {"travelling cloak", Gear::Armor, Rgb{90, 110, 60}, colors::gold, 4, 4}, {"leather legs", Gear::Legs, leather, colors::dark_wood, 0, 7},
        {"chain legs", Gear::Legs, steel, steel.scaled(0.7f), 1, 7},  {"plate legs", Gear::Legs, colors::silver, colors::gold, 2, 7},
        {"leather boots", Gear::Boots, leather, colors::dark_wood, 0, 8}, {"iron boots", Gear::Boots, steel, colors::dark_stone, 1, 8},
        {"sandals", Gear::Boots, Rgb{190, 150, 90}, colors::dark_wood, 2, 8}, {"gold ring", Gear::Ring, colors::gold, colors::gold, 0, 9},
        {"silver ring", Gear::Ring, colors::silver, Rgb{40, 80, 230}, 0, 9}, {"ruby ring", Gear::Ring, colors::gold, Rgb{220, 30, 50}, 0, 9},
        {"ring of light", Gear::Ring, colors::silver, Rgb{250, 250, 180}, 0, 9}, {"bronze amulet", Gear::Amulet, colors::copper, Rgb{60, 170, 70}, 0, 2},
        {"silver amulet", Gear::Amulet, colors::silver, Rgb{40, 80, 230}, 0, 2}, {"golden amulet", Gear::Amulet, colors::gold, Rgb{220, 30, 50}, 0, 2},
    };
    // Registers one piece under the given id and derives its market fields from the row. The row
    // is copied into the drawing lambda, so the picture doesn't depend on the local tables.
    const auto add = [&](std::uint16_t id, const Piece& p) {
        ThingDef& t = c.item(id, p.name, {}, [p](Image& img, const Frame&) { draw_gear(img, p.kind, p.main, p.accent, p.variant); });
        t.set(flag::pickupable).set(flag::market).set(flag::cloth);
        t.cloth_slot = p.slot;
        t.market_name = p.name;
        // Adding 2 keeps the categories clear of the backpacks, which use 1: a sword gets 0 + 2 =
        // 2 and an amulet 14 + 2 = 16. Stackables use 20 and runes 24, so a few more kinds still
        // fit in between.
        t.market_category = static_cast<std::uint16_t>(static_cast<int>(p.kind) + 2);
        t.market_trade_as = id, t.market_show_as = id;
        // Ten levels per variant: the long sword with variant 2 gets 20, the great sword with
        // variant 5 gets 50. Changing a variant for its looks therefore changes the level as well.
        t.market_level = static_cast<std::uint16_t>(p.variant * 10);
        // The ring of light is recognised by its accent colour, not by its name or id. Changing
        // that colour in the table without changing it here would take away its light, and another
        // ring of the same colour and variant would begin to glow.
        if (p.kind == Gear::Ring && p.variant == 0 && p.accent == Rgb{250, 250, 180}) {
            t.set(flag::light);
            t.light_level = 3, t.light_color = 215;
        }
    };
    // Ids are handed out in row order from this start. The 20 weapons take short_sword up to
    // short_sword + 19, so new rows belong at the end of a table, and the range must stay clear of
    // the ids used elsewhere.
    std::uint16_t id = ids::short_sword;
    for (const auto& p : weapons) add(id++, p);
    if (c.small()) return;
    // Shields and helmets count on from a start of their own, so adding a weapon doesn't renumber
    // them. The clothes below work the same way.
    id = ids::wooden_shield;
    for (const auto& p : defence) add(id++, p);
    id = ids::leather_armor;
    for (const auto& p : clothes) add(id++, p);
}

void add_runes(Content& c) {
    // shape selects the sign painted on the stone in the switch below and symbol its colour. A
    // shape of -1 stands for no sign, and it also decides about the multi_use flag.
    struct Rune {
        std::uint16_t id;
        const char* name;
        Rgb symbol;
        int shape;
    };
    const Rune runes[] = {
        {ids::blank_rune, "blank rune", colors::white, -1},
        {3151, "light rune", Rgb{250, 240, 150}, 0},
        {3152, "poison rune", Rgb{80, 200, 40}, 1},
        {3153, "energy rune", Rgb{100, 180, 255}, 2},
        {3154, "ice rune", Rgb{170, 230, 255}, 3},
        {3155, "stone rune", Rgb{150, 120, 90}, 4},
        {ids::fire_rune, "fire rune", Rgb{250, 110, 30}, 5},
        {3157, "explosion rune", Rgb{250, 60, 30}, 6},
        {3158, "paralyse rune", Rgb{200, 200, 230}, 7},
        {3159, "summon rune", Rgb{190, 90, 230}, 0},
        {ids::healing_rune, "healing rune", Rgb{90, 230, 120}, 8},
        {3181, "great healing rune", Rgb{250, 250, 250}, 8},
    };
    // All the runes share the same pale stone with a lighter top edge and differ in the sign. The
    // ids are written in the rows, so the order of the table is free.
    for (const auto& r : runes) {
        ThingDef& t = c.item(r.id, r.name, {}, [r](Image& img, const Frame&) {
            img.rect(8, 6, 16, 20, Rgb{200, 196, 186});
            img.rect(8, 6, 16, 2, Rgb{230, 226, 216});
            const Rgb s = r.symbol;
            switch (r.shape) {
                case -1: break;
                case 0: paint_sparkle(img, 16, 16, 5, s); break;
                case 1: img.disc(14, 17, 3, s); img.disc(18, 13, 2, s); break;
                // Three joined strokes, each starting where the one before it ended, form the
                // zigzag from (18, 9) through (13, 17) and (19, 16) to (14, 23).
                case 2: img.line(18, 9, 13, 17, 1.5f, s); img.line(13, 17, 19, 16, 1.5f, s); img.line(19, 16, 14, 23, 1.5f, s); break;
                // Three full diameters, 60 degrees apart, give a star with six arms. For k = 0 the
                // line goes from (22, 16) to (10, 16).
                case 3: for (int k = 0; k < 3; ++k) img.line(16 + std::cos(k * pi / 3) * 6, 16 + std::sin(k * pi / 3) * 6, 16 - std::cos(k * pi / 3) * 6, 16 - std::sin(k * pi / 3) * 6, 1, s); break;
                case 4: img.triangle(10, 22, 22, 22, 16, 10, s); break;
                case 5: paint_flame(img, 16, 22, 12, 0, r.id); break;
                // The gold sparkle is larger than the disc, 7 against 5, and is painted second, so
                // that it shows both on the disc and beyond its edge.
                case 6: img.disc(16, 16, 5, s); paint_sparkle(img, 16, 16, 7, colors::gold); break;
                case 7: img.ring(16, 16, 6, 1.5f, s); img.line(11, 11, 21, 21, 1, s); break;
                // Shape 8, the cross of the two healing runes, arrives here, and so would a new
                // number without a case of its own.
                default: img.rect(14, 10, 4, 13, s); img.rect(10, 14, 12, 4, s); break;
            }
            img.outline(0.6f);
        });
        t.set(flag::pickupable).set(flag::chargeable).set(flag::market);
        t.market_name = r.name;
        t.market_category = 24;
        // The blank rune, with shape -1, is the one that doesn't get this flag.
        if (r.shape >= 0) t.set(flag::multi_use);
    }
}

void add_tools(Content& c) {
    // One row per tool. draw is a plain function pointer, which the lambdas in the table can
    // convert to as long as they capture nothing. multi_use chooses between the two ways of use
    // set at the end of the loop.
    struct Tool {
        std::uint16_t id;
        const char* name;
        void (*draw)(Image&);
        bool multi_use;
    };
    // Curved parts are built from repeated simple shapes. The rope is four rings with radii 11,
    // 8.5, 6 and 3.5, each a little darker towards the middle. The head of the pick is a chain of
    // 14 discs running from x = 10 to about 28, raised by a sine in the middle.
    const Tool tools[] = {
        {ids::rope, "rope", [](Image& img) { for (int k = 0; k < 4; ++k) img.ring(16, 16, 11.0f - k * 2.5f, 2, Rgb{190, 150, 90}.scaled(1.0f - k * 0.08f)); }, true},
        {ids::shovel, "shovel", [](Image& img) { img.line(8, 26, 22, 8, 2, colors::wood); img.ellipse(22, 8, 4, 5, colors::iron); img.line(5, 26, 10, 29, 2, colors::wood); }, true},
        {ids::pick, "pick", [](Image& img) { img.line(10, 28, 20, 8, 2, colors::wood); for (int k = 0; k < 14; ++k) img.disc(10 + k * 1.4f, 10 - std::sin(k / 13.0f * pi) * 4 - (k - 7) * 0.3f, 1.3f, colors::iron); }, true},
        {3473, "machete", [](Image& img) { img.line(8, 26, 24, 8, 3, colors::iron); img.line(5, 29, 9, 25, 2, colors::dark_wood); }, true},
        {3474, "scythe", [](Image& img) { img.line(20, 30, 14, 4, 2, colors::wood); for (int k = 0; k < 12; ++k) img.disc(14 - k * 1.1f, 5 + std::sin(k / 11.0f * pi) * 3, 1.2f, colors::iron); }, true},
        {3475, "hammer", [](Image& img) { img.line(8, 28, 18, 10, 2, colors::wood); img.rect(13, 4, 12, 6, colors::iron); }, true},
        {3476, "saw", [](Image& img) { img.triangle(6, 12, 26, 12, 26, 20, colors::iron); for (int x = 6; x < 26; x += 2) img.set(x, 13 + (26 - x) / 3, colors::iron); img.rect(2, 11, 5, 4, colors::wood); }, true},
        {3477, "knife", [](Image& img) { img.line(10, 24, 22, 12, 2, colors::silver); img.line(6, 28, 10, 24, 2, colors::dark_wood); }, true},
        {3478, "crowbar", [](Image& img) { img.line(8, 28, 22, 6, 2, Rgb{70, 70, 80}); img.line(22, 6, 26, 8, 2, Rgb{70, 70, 80}); }, true},
        {3479, "pocket watch", [](Image& img) { img.disc(16, 18, 8, colors::gold); img.disc(16, 18, 6, colors::white); img.line(16, 18, 16, 14, 1, colors::black); img.line(16, 18, 19, 18, 1, colors::black); img.ring(16, 8, 2, 1, colors::gold); }, false},
        {3480, "spyglass", [](Image& img) { img.line(6, 24, 26, 10, 4, colors::gold); img.line(6, 24, 14, 18, 5, colors::dark_wood); }, false},
        {3481, "golden key", [](Image& img) { img.ring(10, 16, 4, 2, colors::gold); img.rect(13, 15, 14, 2, colors::gold); img.rect(23, 17, 2, 4, colors::gold); }, true},
        {3482, "silver key", [](Image& img) { img.ring(10, 16, 4, 2, colors::silver); img.rect(13, 15, 14, 2, colors::silver); img.rect(23, 17, 2, 4, colors::silver); }, true},
        {ids::fishing_rod, "fishing rod", [](Image& img) { img.line(4, 30, 26, 4, 1.5f, colors::wood); img.line(26, 4, 28, 20, 1, colors::white); img.disc(28, 21, 1.5f, Rgb{220, 40, 40}); img.disc(8, 26, 2, colors::iron); }, true},
        {3484, "copper key", [](Image& img) { img.ring(10, 16, 4, 2, colors::copper); img.rect(13, 15, 14, 2, colors::copper); img.rect(23, 17, 2, 4, colors::copper); }, true},
        {3485, "magnifying glass", [](Image& img) { img.ring(13, 13, 7, 2, colors::gold); img.disc(13, 13, 5, Rgb{190, 220, 240}); img.line(18, 18, 26, 26, 3, colors::dark_wood); }, false},
        {3486, "hourglass", [](Image& img) { img.rect(8, 4, 16, 2, colors::wood); img.rect(8, 26, 16, 2, colors::wood); img.triangle(10, 6, 22, 6, 16, 16, Rgb{200, 220, 230}); img.triangle(10, 26, 22, 26, 16, 16, Rgb{200, 220, 230}); img.triangle(12, 26, 20, 26, 16, 20, colors::sand); }, false},
    };
    for (const auto& tool : tools) {
        ThingDef& t = c.item(tool.id, tool.name, {}, [tool](Image& img, const Frame&) {
            tool.draw(img);
            img.outline(0.6f);
        });
        t.set(flag::pickupable);
        // A tool gets one flag or the other, not both. The pocket watch, spyglass, magnifying
        // glass and hourglass take the second branch, which also sets the action to 2.
        if (tool.multi_use) t.set(flag::multi_use);
        else t.set(flag::usable).usable_action = 2;
    }
    // bit holds the flag that sets the item apart: writable, writable once or just usable. It is
    // applied together with pickupable in the loop below.
    struct Writing {
        std::uint16_t id;
        const char* name;
        unsigned bit;
        void (*draw)(Image&);
    };
    const Writing writings[] = {
        {ids::letter, "letter", flag::writable, [](Image& img) { img.rect(6, 9, 20, 14, Rgb{240, 236, 220}); img.triangle(6, 9, 26, 9, 16, 17, Rgb{220, 214, 196}); img.disc(16, 17, 2, Rgb{180, 30, 30}); }},
        {ids::book, "book", flag::writable, [](Image& img) { img.rect(7, 6, 18, 22, Rgb{120, 40, 40}); img.rect(9, 6, 16, 20, Rgb{240, 236, 220}); img.rect(9, 6, 14, 20, Rgb{150, 50, 50}); img.rect(12, 10, 8, 2, colors::gold); }},
        {ids::scroll, "scroll", flag::writable_once, [](Image& img) { img.rect(8, 8, 16, 16, Rgb{230, 220, 180}); img.ellipse(16, 8, 9, 2, Rgb{200, 186, 140}); img.ellipse(16, 24, 9, 2, Rgb{200, 186, 140}); img.rect(11, 13, 10, 1, colors::black); img.rect(11, 17, 8, 1, colors::black); }},
        {3493, "parchment", flag::writable, [](Image& img) { img.rect(7, 5, 18, 22, Rgb{236, 226, 190}); for (int y = 9; y < 24; y += 3) img.rect(10, y, 12, 1, Rgb{120, 110, 90}); }},
        {3494, "map", flag::usable, [](Image& img) { img.rect(5, 7, 22, 18, Rgb{230, 214, 170}); img.line(8, 20, 14, 12, 1, colors::water); img.line(14, 12, 22, 16, 1, colors::water); img.disc(19, 11, 1.5f, Rgb{200, 40, 40}); }},
    };
    for (const auto& w : writings) {
        ThingDef& t = c.item(w.id, w.name, {}, [w](Image& img, const Frame&) {
            w.draw(img);
            img.outline(0.6f);
        });
        t.set(flag::pickupable).set(w.bit);
        // The book has room for 4000, the other writings share the limit of 1000. The test
        // compares the id, so another long book would have to be added here.
        t.max_text_length = w.id == ids::book ? 4000 : 1000;
        // Set for the whole group, whichever flag the row carries, and different from the 2 given
        // to the usable tools.
        t.usable_action = 3;
    }
}

}  // namespace

// Adds the groups one after another to the same Content. The first three check for a small set
// themselves and stop after their first entry.
void add_carried_items(Content& c) {
    add_stackables(c);
    add_containers(c);
    add_fluids(c);
    // A small set ends here with the copper coin, the green backpack and the vial: one stackable,
    // one container and one fluid vessel. Equipment, runes and tools belong to the larger sets.
    if (c.small()) return;
    add_equipment(c);
    add_runes(c);
    add_tools(c);
}

}  // namespace kemu::assetgen
