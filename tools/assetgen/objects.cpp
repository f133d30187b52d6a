// Things that stand on the map: trees and plants, rocks, furniture, light sources, things that hang on
// walls, animated decorations, corpses and the fields fire, poison and energy leave behind.

#include <cmath>

#include "assetgen/ids.hpp"
#include "assetgen/paint.hpp"
#include "dat/things.hpp"

namespace kemu::assetgen {

namespace flag = kemu::dat::flag;

namespace {

// Angles are in radians. As y grows downwards in an image, -pi / 2 points up, and a growing angle
// turns clockwise on the picture.
constexpr float pi = 3.14159265f;
// Packs three levels into one colour index in base 6: cube(5, 5, 0) is 5 * 36 + 5 * 6 + 0 = 210.
// Each level has to be 0 to 5, which gives 0 to 215. Nothing checks this, and a larger level
// spills into its neighbour: cube(0, 0, 6) equals cube(0, 1, 0).
constexpr std::uint16_t cube(int r, int g, int b) { return static_cast<std::uint16_t>(r * 36 + g * 6 + b); }

// Builds a round crown in layers: nine dark lobes 40 degrees apart, a plain disc over their
// middle, a small highlight to the upper left and grain over everything. For the oak (r 21) the
// lobes have radius 10.5 and reach about 22 pixels sideways and 21 up and down. seed just goes to
// grain, so two crowns with equal sizes and colours differ in speckle alone.
void foliage(Image& img, float cx, float cy, float r, Rgb leaf, std::uint32_t seed) {
    for (int i = 0; i < 9; ++i) {
        const float a = i * 2 * pi / 9;
        img.disc(cx + std::cos(a) * r * 0.55f, cy + std::sin(a) * r * 0.5f, r * 0.5f, leaf.scaled(0.75f));
    }
    img.disc(cx, cy, r * 0.7f, leaf);
    img.disc(cx - r * 0.25f, cy - r * 0.3f, r * 0.35f, leaf.scaled(1.25f));
    // The grained square leaves 2 pixels beyond r on each side. The lobes reach 1.05 * r sideways,
    // so they stay inside it up to a radius of 40; a larger crown would need a wider margin.
    img.grain(static_cast<int>(cx - r - 2), static_cast<int>(cy - r - 2), static_cast<int>(2 * r + 4),
              static_cast<int>(2 * r + 4), 0.18f, seed);
}

// Fills the bark, darkens its left column and broadens the foot with an ellipse. Positions are cut
// to whole pixels, so an odd width sits slightly left of x: width 5 around 48 starts at column 45.
// Paint it before the crown, which is meant to lie over its upper end.
void trunk(Image& img, float x, float top, float bottom, float w, Rgb c) {
    img.rect(static_cast<int>(x - w / 2), static_cast<int>(top), static_cast<int>(w), static_cast<int>(bottom - top), c);
    img.rect(static_cast<int>(x - w / 2), static_cast<int>(top), 1, static_cast<int>(bottom - top), c.scaled(0.7f));
    img.ellipse(x, bottom - 1, w * 0.9f, 2, c.scaled(0.8f));
}

// Marks a thing that stops walkers, stays in place, is avoided by path finding and shows on the
// minimap. It returns nothing, so a caller that wants more flags has to keep the ThingDef
// reference and use it separately, as the crystals and the brazier do.
void set_obstacle(ThingDef& t, std::uint16_t minimap) {
    t.set(flag::blocks_walking).set(flag::not_moveable).set(flag::blocks_path).set(flag::minimap);
    t.minimap_color = minimap;
}

// Adds the trees, bushes and small plants. The trees, the bushes and the cactus become obstacles;
// flowers, grass, fern, reed and mushroom ring merely can't be moved, and the red mushroom can be
// picked up. The painters of the big trees work on a canvas of two by two squares, the others on
// 32 by 32 pixels.
void add_trees(Content& c) {
    const Dims big{.w = 2, .h = 2};
    set_obstacle(c.item(ids::oak_tree, "oak tree", big, [](Image& img, const Frame&) {
        trunk(img, 48, 36, 62, 7, colors::dark_wood);
        foliage(img, 42, 28, 21, colors::leaf, 1);
        img.outline();
    }), cube(0, 2, 0));
    set_obstacle(c.item(ids::pine_tree, "pine tree", big, [](Image& img, const Frame&) {
        trunk(img, 48, 50, 62, 5, colors::dark_wood);
        for (int i = 0; i < 4; ++i) {
            const float y = 52 - i * 12.0f, w = 18 - i * 3.5f;
            img.triangle(48 - w, y, 48 + w, y, 48, y - 18, Rgb{30, 90, 50}.scaled(0.8f + i * 0.1f));
        }
        img.grain(20, 0, 44, 60, 0.12f, 2);
        img.outline();
    }), cube(0, 2, 1));
    set_obstacle(c.item(ids::birch_tree, "birch tree", big, [](Image& img, const Frame&) {
        trunk(img, 48, 30, 62, 5, Rgb{230, 226, 214});
        // Of these marks at y 34 to 58 the first two end up under the crown, which is painted next
        // and reaches down to about y 42.
        for (int y = 34; y < 60; y += 6) img.rect(46, y, 3, 1, colors::black);
        foliage(img, 44, 24, 18, Rgb{110, 170, 60}, 3);
        img.outline();
    }), cube(1, 3, 0));
    set_obstacle(c.item(ids::palm_tree, "palm tree", big, [](Image& img, const Frame&) {
        for (int i = 0; i < 30; ++i) img.disc(50 - std::sin(i / 30.0f * 1.4f) * 10, 62 - i * 1.2f, 2.6f, Rgb{150, 110, 70}.scaled(i % 4 == 0 ? 0.7f : 1.0f));
        for (int k = 0; k < 6; ++k) {
            // Six fronds, 0.55 radians apart and centred on straight up, so they run from nearly
            // level left to nearly level right.
            const float a = -pi / 2 + (k - 2.5f) * 0.55f;
            // Sixteen shrinking discs make one frond. The s * s * 0.04 term bends it down: it adds
            // nothing at the root and 9 pixels at the tip, where s is 15.
            for (int s = 0; s < 16; ++s)
                img.disc(41 + std::cos(a) * s * 1.3f, 26 + std::sin(a) * s * 1.1f + s * s * 0.04f, 2.2f - s * 0.08f, Rgb{60, 150, 50});
        }
        img.outline();
    }), cube(1, 3, 0));
    set_obstacle(c.item(ids::small_tree, "small tree", {}, [](Image& img, const Frame&) {
        trunk(img, 17, 18, 31, 4, colors::dark_wood);
        foliage(img, 16, 12, 11, colors::leaf.scaled(1.1f), 4);
        img.outline();
    }), cube(0, 2, 0));
    set_obstacle(c.item(ids::dead_tree, "dead tree", {}, [](Image& img, const Frame&) {
        const Rgb bark{100, 84, 70};
        img.line(17, 31, 16, 8, 3, bark);
        img.line(16, 16, 7, 6, 2, bark);
        img.line(16, 12, 25, 3, 2, bark);
        img.line(16, 20, 26, 14, 1.5f, bark);
        img.outline();
    }), cube(2, 1, 1));
    set_obstacle(c.item(306, "fir sapling", {}, [](Image& img, const Frame&) {
        trunk(img, 16, 26, 31, 3, colors::dark_wood);
        // Three tiers 13 pixels tall and 7 apart, so neighbours overlap by 6. The base narrows
        // from x 6 to 26 at the bottom to x 10 to 22 at the top, whose tip touches row 0.
        for (int i = 0; i < 3; ++i) img.triangle(16 - 10 + i * 2.0f, 27 - i * 7.0f, 16 + 10 - i * 2.0f, 27 - i * 7.0f, 16, 14 - i * 7.0f, Rgb{36, 100, 56});
        img.outline();
    }), cube(0, 2, 1));

    struct Plant {
        std::uint16_t id;
        const char* name;
        Rgb leaf;
        Rgb fruit;
        bool blocks;
    };
    const Plant plants[] = {
        {ids::bush, "bush", colors::leaf, colors::leaf, true},
        {ids::berry_bush, "berry bush", colors::leaf, Rgb{200, 30, 50}, true},
        {309, "flowering bush", colors::leaf, Rgb{240, 200, 230}, true},
    };
    for (const auto& p : plants) {
        ThingDef& t = c.item(p.id, p.name, {}, [p](Image& img, const Frame&) {
            foliage(img, 16, 20, 12, p.leaf, p.id);
            // Equal colours mean a plant without fruit, which is how the plain bush is written in
            // the table. For the others the id is part of the noise key, so each kind has its own
            // berry layout.
            if (!(p.fruit == p.leaf))
                for (int i = 0; i < 9; ++i)
                    img.disc(8 + noise01(static_cast<std::uint32_t>(i), 1, p.id) * 16, 12 + noise01(static_cast<std::uint32_t>(i), 2, p.id) * 14, 1.3f, p.fruit);
            img.outline();
        });
        if (p.blocks) set_obstacle(t, cube(0, 2, 0));
    }

    const std::pair<const char*, Rgb> flowers[] = {{"red flowers", Rgb{220, 40, 50}},
                                                   {"yellow flowers", Rgb{250, 210, 40}},
                                                   {"blue flowers", Rgb{70, 100, 230}},
                                                   {"white flowers", Rgb{245, 245, 245}}};
    // Ids 310 to 313 follow the order of the table. i also goes into the noise key, so the four
    // kinds are scattered differently and not just recoloured.
    for (int i = 0; i < 4; ++i) {
        const Rgb petal = flowers[i].second;
        c.item(static_cast<std::uint16_t>(310 + i), flowers[i].first, {}, [petal, i](Image& img, const Frame&) {
            for (int k = 0; k < 5; ++k) {
                const float x = 6 + noise01(static_cast<std::uint32_t>(k), 1, static_cast<std::uint32_t>(i)) * 20;
                const float y = 10 + noise01(static_cast<std::uint32_t>(k), 2, static_cast<std::uint32_t>(i)) * 18;
                img.line(x, y, x, y + 5, 1, colors::leaf);
                img.disc(x - 1.5f, y, 1.3f, petal), img.disc(x + 1.5f, y, 1.3f, petal);
                img.disc(x, y - 1.5f, 1.3f, petal), img.disc(x, y + 1.5f, 1.3f, petal);
                img.set(static_cast<int>(x), static_cast<int>(y), colors::gold);
            }
        }).set(flag::not_moveable);
    }
    c.item(314, "grass tuft", {}, [](Image& img, const Frame&) {
        for (int k = 0; k < 9; ++k) img.line(16, 26, 8 + k * 2.0f, 12 + (k % 3) * 3.0f, 1, colors::grass.scaled(0.8f + k * 0.05f));
    }).set(flag::not_moveable).set(flag::dont_hide);
    c.item(315, "fern", {}, [](Image& img, const Frame&) {
        for (int k = 0; k < 5; ++k) {
            const float a = -pi / 2 + (k - 2) * 0.5f;
            for (int s = 0; s < 12; ++s) img.disc(16 + std::cos(a) * s, 26 + std::sin(a) * s, 1.6f - s * 0.08f, Rgb{50, 130, 60});
        }
    }).set(flag::not_moveable);
    c.item(316, "red mushroom", {}, [](Image& img, const Frame&) {
        img.rect(14, 18, 4, 8, Rgb{236, 226, 200});
        img.ellipse(16, 17, 8, 5, Rgb{200, 30, 30});
        img.rect(8, 17, 17, 2, Rgb{200, 30, 30});
        img.disc(13, 15, 1.2f, colors::white), img.disc(19, 14, 1.2f, colors::white);
        img.outline();
    }).set(flag::pickupable).set(flag::usable);
    c.item(317, "mushroom ring", {}, [](Image& img, const Frame&) {
        for (int k = 0; k < 6; ++k) {
            // Six mushrooms at steps of 60 degrees. The ring is 9 pixels wide but 7 high from its
            // centre, which makes it look as if it lay on the ground. The stem is painted first so
            // that the cap covers its top.
            const float a = k * pi / 3;
            const float x = 16 + std::cos(a) * 9, y = 18 + std::sin(a) * 7;
            img.rect(static_cast<int>(x) - 1, static_cast<int>(y), 2, 3, Rgb{230, 220, 200});
            img.ellipse(x, y, 3, 2, Rgb{170, 120, 80});
        }
    }).set(flag::not_moveable);
    c.item(318, "reed", {}, [](Image& img, const Frame&) {
        for (int k = 0; k < 6; ++k) {
            const float x = 8 + k * 3.2f;
            // Odd stalks lean one pixel to the right at the top. The brown head below starts at
            // the same height, 8 + (k % 3) * 3, so both expressions have to change together.
            img.line(x, 30, x + (k % 2), 8 + (k % 3) * 3.0f, 1, Rgb{110, 140, 60});
            img.rect(static_cast<int>(x), 8 + (k % 3) * 3, 2, 4, Rgb{110, 70, 40});
        }
    }).set(flag::not_moveable);
    set_obstacle(c.item(319, "cactus", {}, [](Image& img, const Frame&) {
        const Rgb g{60, 140, 70};
        img.ellipse(16, 16, 5, 13, g);
        img.ellipse(8, 14, 3, 6, g), img.rect(8, 18, 6, 3, g);
        img.ellipse(24, 11, 3, 6, g), img.rect(19, 14, 6, 3, g);
        for (int y = 6; y < 28; y += 4) img.set(16, y, colors::white);
        img.outline();
    }), cube(1, 3, 1));
}

// Adds stones, crystals and the stump. Grain is applied before the outline, so the speckle stays
// off the dark edge.
void add_rocks(Content& c) {
    set_obstacle(c.item(ids::rock, "rock", {}, [](Image& img, const Frame&) {
        img.ellipse(16, 20, 13, 10, Rgb{120, 116, 110});
        img.ellipse(13, 16, 8, 6, Rgb{150, 146, 140});
        img.grain(0, 0, 32, 32, 0.12f, 11);
        img.outline();
    }), cube(2, 2, 2));
    set_obstacle(c.item(ids::boulder, "boulder", Dims{.w = 2, .h = 2}, [](Image& img, const Frame&) {
        img.ellipse(36, 40, 26, 22, Rgb{112, 108, 102});
        img.ellipse(30, 32, 17, 13, Rgb{142, 138, 130});
        img.line(22, 46, 40, 52, 1, Rgb{80, 76, 72});
        img.grain(0, 0, 64, 64, 0.1f, 12);
        img.outline();
    }), cube(2, 2, 2));
    set_obstacle(c.item(322, "stalagmite", {}, [](Image& img, const Frame&) {
        img.triangle(8, 30, 24, 30, 17, 2, Rgb{130, 110, 90});
        img.triangle(11, 30, 17, 30, 15, 12, Rgb{160, 140, 120});
        img.outline();
    }), cube(2, 1, 1));
    for (int i = 0; i < 2; ++i) {
        const Rgb glow = i == 0 ? Rgb{120, 200, 255} : Rgb{190, 110, 240};
        ThingDef& t = c.item(static_cast<std::uint16_t>(323 + i), i == 0 ? "blue crystal" : "violet crystal", {},
                             [glow](Image& img, const Frame&) {
                                 img.triangle(10, 30, 18, 30, 13, 6, glow.scaled(0.8f));
                                 img.triangle(15, 30, 24, 30, 21, 10, glow);
                                 img.triangle(6, 30, 12, 30, 7, 18, glow.scaled(0.9f));
                                 img.line(13, 10, 13, 28, 1, glow.mixed(colors::white, 0.6f));
                                 img.outline(0.6f);
                             });
        set_obstacle(t, cube(3, 3, 5));
        t.set(flag::light);
        // Light values are set after set_obstacle has added its own flags; neither step undoes the
        // other. The blue crystal gets light index 101 and the violet one 161, while both share
        // one minimap colour.
        t.light_level = 3, t.light_color = i == 0 ? cube(2, 4, 5) : cube(4, 2, 5);
    }
    c.item(325, "pebbles", {}, [](Image& img, const Frame&) {
        for (int k = 0; k < 7; ++k)
            img.ellipse(6 + noise01(static_cast<std::uint32_t>(k), 1, 25) * 20, 8 + noise01(static_cast<std::uint32_t>(k), 2, 25) * 18, 2, 1.5f, Rgb{150, 146, 140});
    }).set(flag::not_moveable).set(flag::ignore_look);
    set_obstacle(c.item(326, "tree stump", {}, [](Image& img, const Frame&) {
        img.rect(9, 16, 14, 10, colors::dark_wood);
        img.ellipse(16, 16, 7, 3.5f, Rgb{190, 150, 100});
        img.ring(16, 16, 4, 1, Rgb{150, 110, 70});
        img.outline();
    }), cube(2, 1, 0));
}

// Adds stairs, ladder and hole, which appear on the minimap with index 210, and a grate and a
// trapdoor, which don't appear there. The things one looks down into or steps on are on_bottom;
// the ladder is on_top.
void add_passages(Content& c) {
    c.item(ids::stairs_down, "stairs", {}, [](Image& img, const Frame&) {
        for (int i = 0; i < 6; ++i) img.rect(2, 2 + i * 5, 28, 5, colors::stone.scaled(1.0f - i * 0.13f));
        for (int i = 0; i < 6; ++i) img.rect(2, 2 + i * 5, 28, 1, colors::stone.scaled(1.25f - i * 0.13f));
    }).set(flag::on_bottom).set(flag::not_moveable).set(flag::minimap).minimap_color = cube(5, 5, 0);
    c.item(ids::ladder, "ladder", {}, [](Image& img, const Frame&) {
        img.rect(8, 0, 3, 32, colors::wood), img.rect(21, 0, 3, 32, colors::wood);
        for (int y = 3; y < 32; y += 6) img.rect(8, y, 16, 2, colors::wood.scaled(0.8f));
        img.outline();
    }).set(flag::on_top).set(flag::force_use).set(flag::not_moveable).set(flag::minimap).minimap_color = cube(5, 5, 0);
    c.item(ids::hole, "hole", {}, [](Image& img, const Frame&) {
        img.ellipse(16, 16, 12, 10, Rgb{40, 30, 24});
        img.ellipse(16, 17, 9, 7, colors::black);
    }).set(flag::on_bottom).set(flag::not_moveable).set(flag::minimap).minimap_color = cube(5, 5, 0);
    c.item(343, "sewer grate", {}, [](Image& img, const Frame&) {
        img.rect(6, 6, 20, 20, colors::iron.scaled(0.6f));
        for (int x = 8; x < 26; x += 4) img.rect(x, 8, 2, 16, colors::black);
        img.outline();
    }).set(flag::on_bottom).set(flag::force_use).set(flag::not_moveable);
    c.item(344, "trapdoor", {}, [](Image& img, const Frame&) {
        paint_planks(img, 5, 5, 22, 22, colors::wood, true, 344);
        img.ring(16, 16, 3, 1, colors::iron);
        img.outline();
    }).set(flag::on_bottom).set(flag::force_use).set(flag::not_moveable);
}

// Draws two legs and then the top, which hides the legs' first two rows. The legs end 6 pixels
// below the top: with y 8 and h 16 the top ends at row 23 and the legs at row 29, so a caller has
// to leave that much room on the canvas. The right edge x + w varies the plank pattern, giving 26
// for the small table and 58 for the large one.
void table(Image& img, int x, int y, int w, int h, Rgb wood) {
    img.rect(x + 2, y + h - 2, 2, 8, wood.scaled(0.6f)), img.rect(x + w - 4, y + h - 2, 2, 8, wood.scaled(0.6f));
    paint_planks(img, x, y, w, h, wood, false, static_cast<std::uint32_t>(x + w));
    img.outline();
}

// facing counts 0 north, 1 east, 2 south, 3 west, in the order of the names in add_furniture. Seat
// and legs are the same for all four, and the back rest is painted over them. Any value outside 0
// to 2 is drawn as west.
void chair(Image& img, int facing, Rgb wood) {
    // The back rest is on the side the chair faces away from.
    img.rect(10, 14, 12, 10, wood);
    img.rect(10, 24, 2, 6, wood.scaled(0.6f)), img.rect(20, 24, 2, 6, wood.scaled(0.6f));
    switch (facing) {
        // A chair facing north shows its back to the viewer, so the rest covers the front of the
        // seat and most of the legs, leaving their last row visible.
        case 0: img.rect(10, 22, 12, 2, wood.scaled(0.7f)); img.rect(10, 24, 12, 5, wood.scaled(0.8f)); break;
        case 1: img.rect(10, 4, 3, 20, wood.scaled(0.8f)); break;
        case 2: img.rect(10, 4, 12, 10, wood.scaled(0.8f)); break;
        default: img.rect(19, 4, 3, 20, wood.scaled(0.8f)); break;
    }
    img.outline();
}

// Adds tables, seats, storage, monuments, fences and small devices. Three sets of flags are in
// use: furniture for things that stop walkers but don't show on the minimap, set_obstacle for the
// well, statue and pillar, and flags set by hand for the rest.
void add_furniture(Content& c) {
    // Unlike set_obstacle this leaves out not_moveable and the minimap, so the tables and the
    // barrel stay movable unless a caller adds the flag. It returns the definition, which lets
    // further calls be chained.
    const auto furniture = [](ThingDef& t) -> ThingDef& { return t.set(flag::blocks_walking).set(flag::blocks_path); };
    ThingDef& small = furniture(c.item(ids::small_table, "small table", {}, [](Image& img, const Frame&) { table(img, 6, 8, 20, 16, colors::wood); }));
    // set returns the definition, so the field of the same item can be assigned at the end of the
    // chain. The flag and its value belong together; the tables and the altar use 8, barrel and
    // crate 16.
    small.set(flag::elevation).elevation = 8;
    ThingDef& large = furniture(c.item(ids::large_table, "large table", Dims{.w = 2}, [](Image& img, const Frame&) { table(img, 6, 8, 52, 16, colors::wood); }));
    large.set(flag::elevation).elevation = 8;
    const char* facings[] = {"chair (north)", "chair (east)", "chair (south)", "chair (west)"};
    // f is used three times: as offset from ids::chair_north, as index into the names and as
    // facing in chair. The four ids therefore have to be consecutive and in the order north, east,
    // south, west.
    for (int f = 0; f < 4; ++f) {
        c.item(static_cast<std::uint16_t>(ids::chair_north + f), facings[f], {}, [f](Image& img, const Frame&) { chair(img, f, colors::wood); })
            .set(flag::rotatable).set(flag::pickupable);
    }
    c.item(386, "bench", {}, [](Image& img, const Frame&) {
        img.rect(4, 22, 2, 6, colors::dark_wood), img.rect(26, 22, 2, 6, colors::dark_wood);
        paint_planks(img, 2, 16, 28, 7, colors::wood, false, 386);
        img.outline();
    }).set(flag::rotatable);
    c.item(387, "stool", {}, [](Image& img, const Frame&) {
        img.rect(11, 18, 2, 10, colors::dark_wood), img.rect(19, 18, 2, 10, colors::dark_wood);
        img.ellipse(16, 17, 7, 3, colors::wood);
        img.outline();
    }).set(flag::pickupable);
    furniture(c.item(388, "wardrobe", Dims{.h = 2}, [](Image& img, const Frame&) {
        paint_planks(img, 4, 10, 24, 50, colors::dark_wood, true, 388);
        img.rect(15, 10, 2, 50, colors::dark_wood.scaled(0.5f));
        img.disc(13, 34, 1, colors::gold), img.disc(19, 34, 1, colors::gold);
        img.outline();
    })).set(flag::not_moveable).set(flag::wrapable);
    furniture(c.item(389, "bookcase", Dims{.h = 2}, [](Image& img, const Frame&) {
        paint_planks(img, 3, 8, 26, 54, colors::dark_wood, true, 389);
        // Shelves begin at y 12, 24, 36 and 48, each with its board 9 rows further down.
        for (int shelf = 0; shelf < 4; ++shelf) {
            const int y = 12 + shelf * 12;
            img.rect(5, y + 9, 22, 2, colors::wood);
            for (int b = 0; b < 7; ++b) {
                // The colour comes from a hash of book and shelf, with 9 and 10 as a third key so
                // that red and green vary independently. The remainders keep red within 80 to 229
                // and green within 40 to 159.
                const Rgb book = Rgb{static_cast<int>(80 + hash3(static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(shelf), 9) % 150),
                                     static_cast<int>(40 + hash3(static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(shelf), 10) % 120), 60};
                // Odd books start one row lower and are one row shorter, so that all of them end
                // on the same row, directly on the board.
                img.rect(6 + b * 3, y + 1 + (b % 2), 2, 8 - (b % 2), book);
            }
        }
        img.outline();
    })).set(flag::not_moveable);
    furniture(c.item(ids::bed, "bed", Dims{.w = 2}, [](Image& img, const Frame&) {
        paint_planks(img, 2, 8, 60, 20, colors::dark_wood, false, 390);
        img.rect(6, 10, 12, 14, colors::white);
        img.rect(18, 10, 42, 16, Rgb{60, 90, 170});
        img.rect(18, 10, 42, 2, Rgb{90, 120, 200});
        img.outline();
    })).set(flag::not_moveable);
    furniture(c.item(391, "throne", {}, [](Image& img, const Frame&) {
        img.rect(8, 2, 16, 20, Rgb{150, 30, 40});
        img.rect(6, 16, 20, 12, colors::gold);
        img.rect(10, 16, 12, 6, Rgb{150, 30, 40});
        img.triangle(8, 2, 24, 2, 16, -4, colors::gold);
        img.outline();
    })).set(flag::not_moveable);
    // The order matters: planks cover the round body, the two hoops go over the planks and stick
    // out one pixel on each side, and the lighter ellipse closes the top.
    ThingDef& barrel = furniture(c.item(ids::barrel, "barrel", {}, [](Image& img, const Frame&) {
        img.ellipse(16, 18, 10, 12, colors::wood);
        paint_planks(img, 7, 7, 18, 22, colors::wood, true, 392);
        img.rect(6, 10, 20, 2, colors::iron.scaled(0.6f)), img.rect(6, 24, 20, 2, colors::iron.scaled(0.6f));
        img.ellipse(16, 7, 9, 3, colors::wood.scaled(1.2f));
        img.outline();
    }));
    barrel.set(flag::elevation).elevation = 16;
    // Registered without the furniture helper, so a crate has elevation and is a container but
    // stops neither walking nor path finding.
    ThingDef& crate = c.item(ids::crate, "crate", {}, [](Image& img, const Frame&) {
        paint_planks(img, 5, 8, 22, 20, colors::wood, false, 393);
        img.line(5, 8, 27, 28, 2, colors::wood.scaled(0.7f));
        img.rect(5, 8, 22, 2, colors::wood.scaled(0.6f));
        img.outline();
    });
    crate.set(flag::elevation).set(flag::container).elevation = 16;
    c.item(394, "sack", {}, [](Image& img, const Frame&) {
        img.ellipse(16, 21, 10, 9, Rgb{190, 170, 120});
        img.ellipse(16, 11, 4, 3, Rgb{170, 150, 100});
        img.rect(12, 12, 8, 2, Rgb{120, 90, 60});
        img.grain(0, 0, 32, 32, 0.08f, 394);
        img.outline();
    }).set(flag::pickupable);
    furniture(c.item(395, "anvil", {}, [](Image& img, const Frame&) {
        img.rect(12, 20, 8, 8, Rgb{70, 70, 76});
        img.rect(6, 13, 22, 7, Rgb{90, 90, 98});
        img.triangle(28, 13, 28, 17, 31, 13, Rgb{90, 90, 98});
        img.rect(6, 13, 22, 2, Rgb{140, 140, 150});
        img.outline();
    })).set(flag::not_moveable);
    // Masonry, then the dark mouth, then the flame inside it. Only the flame reads the phase, so
    // the bricks stay still through the three frames. The light is steady as well, since its level
    // belongs to the item and not to a frame.
    ThingDef& oven = furniture(c.item(396, "oven", Dims{.phases = 3}, [](Image& img, const Frame& f) {
        paint_masonry(img, 3, 4, 26, 26, Rgb{160, 80, 60}, Rgb{120, 110, 100}, 8, 4, 396);
        img.ellipse(16, 22, 7, 6, colors::black);
        paint_flame(img, 16, 28, 8, f.phase, 396);
        img.outline();
    }));
    oven.set(flag::not_moveable).set(flag::light).set(flag::animate_always);
    oven.light_level = 4, oven.light_color = cube(5, 3, 1);
    set_obstacle(c.item(397, "well", {}, [](Image& img, const Frame&) {
        img.ellipse(16, 20, 13, 9, colors::stone);
        img.ellipse(16, 19, 9, 6, Rgb{20, 40, 80});
        img.rect(3, 4, 2, 16, colors::dark_wood), img.rect(27, 4, 2, 16, colors::dark_wood);
        img.rect(2, 3, 28, 3, colors::wood);
        img.outline();
    }), cube(1, 1, 4));
    set_obstacle(c.item(398, "knight statue", Dims{.h = 2}, [](Image& img, const Frame&) {
        const Rgb s{170, 168, 160};
        img.rect(6, 52, 20, 10, s.scaled(0.8f));
        img.rect(11, 30, 10, 22, s);
        img.disc(16, 24, 5, s);
        img.rect(11, 18, 10, 3, s.scaled(0.8f));
        img.line(24, 22, 24, 52, 2, s.scaled(0.9f));
        img.outline();
    }), cube(3, 3, 3));
    set_obstacle(c.item(399, "pillar", Dims{.h = 2}, [](Image& img, const Frame&) {
        img.rect(6, 56, 20, 6, colors::stone);
        img.rect(9, 12, 14, 44, Rgb{200, 198, 190});
        // Grooves at x 11, 14, 17 and 20 stay within the shaft, which covers columns 9 to 22. They
        // run over its 44 rows and so end exactly at the base and the capital.
        for (int x = 11; x < 23; x += 3) img.rect(x, 12, 1, 44, Rgb{160, 158, 150});
        img.rect(6, 6, 20, 6, colors::stone);
        img.outline();
    }), cube(3, 3, 3));
    furniture(c.item(400, "altar", {}, [](Image& img, const Frame&) {
        img.rect(3, 10, 26, 18, Rgb{200, 198, 190});
        img.rect(3, 10, 26, 4, Rgb{230, 228, 220});
        img.rect(13, 16, 6, 8, colors::gold);
        img.outline();
    })).set(flag::not_moveable).set(flag::elevation).elevation = 8;
    ThingDef& sign = c.item(401, "sign", {}, [](Image& img, const Frame&) {
        img.rect(15, 14, 3, 17, colors::dark_wood);
        paint_planks(img, 4, 4, 24, 12, colors::wood, false, 401);
        img.rect(7, 8, 18, 1, colors::black), img.rect(7, 11, 12, 1, colors::black);
        img.outline();
    });
    sign.set(flag::blocks_walking).set(flag::not_moveable).set(flag::lens_help).lens_help = 1112;
    c.item(402, "gravestone", {}, [](Image& img, const Frame&) {
        img.rect(8, 10, 16, 18, Rgb{140, 140, 146});
        // The disc is as wide as the slab and centred on its upper edge, which turns the straight
        // top into a round one.
        img.disc(16, 10, 8, Rgb{140, 140, 146});
        img.rect(12, 14, 8, 1, Rgb{90, 90, 96}), img.rect(12, 17, 8, 1, Rgb{90, 90, 96});
        img.outline();
    }).set(flag::blocks_walking).set(flag::not_moveable);
    c.item(403, "grave cross", {}, [](Image& img, const Frame&) {
        img.ellipse(16, 26, 10, 4, colors::dirt);
        img.rect(14, 4, 4, 22, colors::dark_wood), img.rect(8, 9, 16, 4, colors::dark_wood);
        img.outline();
    }).set(flag::blocks_walking).set(flag::not_moveable);
    c.item(404, "coffin", Dims{.w = 2}, [](Image& img, const Frame&) {
        // The tapered ends are triangles that meet the 20 pixel high box at x 14 and x 58.
        // Changing the box means moving those edges as well.
        img.triangle(4, 16, 14, 6, 14, 26, colors::dark_wood);
        img.rect(14, 6, 44, 20, colors::dark_wood);
        img.triangle(58, 6, 62, 16, 58, 26, colors::dark_wood);
        img.rect(28, 14, 12, 2, colors::gold), img.rect(33, 10, 2, 10, colors::gold);
        img.outline();
    }).set(flag::blocks_walking).set(flag::container).set(flag::not_moveable);
    furniture(c.item(405, "cart", Dims{.w = 2}, [](Image& img, const Frame&) {
        paint_planks(img, 8, 6, 48, 16, colors::wood, false, 405);
        img.disc(18, 24, 6, colors::dark_wood), img.disc(46, 24, 6, colors::dark_wood);
        img.disc(18, 24, 2, colors::iron), img.disc(46, 24, 2, colors::iron);
        img.line(56, 14, 63, 10, 2, colors::dark_wood);
        img.outline();
    })).set(flag::not_moveable);
    // v selects id, name and painting: 0 is the horizontal fence with id 406, 1 the vertical one
    // with 407. The rails run over the full 32 pixels, so fences on neighbouring squares join
    // without a gap, while the posts stand at 2, 12 and 22 along the run.
    for (int v = 0; v < 2; ++v) {
        furniture(c.item(static_cast<std::uint16_t>(406 + v), v ? "wooden fence (vertical)" : "wooden fence (horizontal)", {}, [v](Image& img, const Frame&) {
            if (v) {
                for (int y = 2; y < 32; y += 10) img.rect(14, y, 5, 8, colors::wood);
                img.rect(15, 0, 3, 32, colors::wood.scaled(0.8f));
            } else {
                for (int x = 2; x < 32; x += 10) img.rect(x, 12, 5, 18, colors::wood);
                img.rect(0, 16, 32, 3, colors::wood.scaled(0.8f)), img.rect(0, 24, 32, 3, colors::wood.scaled(0.8f));
            }
            img.outline();
        })).set(flag::not_moveable).set(flag::on_bottom);
    }
    c.item(408, "potted plant", {}, [](Image& img, const Frame&) {
        img.rect(11, 20, 10, 9, Rgb{170, 90, 60});
        // Painted after the pot, because the crown reaches down to y 22 and has to hang over the
        // rim at y 20.
        foliage(img, 16, 14, 8, colors::leaf, 408);
        img.outline();
    }).set(flag::pickupable).set(flag::blocks_path);
    // The two positions of a lever are two types; using one turns it into the other.
    for (int pulled = 0; pulled < 2; ++pulled) {
        ThingDef& lever = c.item(pulled ? ids::pulled_lever : ids::lever, pulled ? "pulled lever" : "lever", {},
                                 [pulled](Image& img, const Frame&) {
                                     // The handle pivots at x 16, and its tip moves to 8 or 24,
                                     // equally far to either side. The two pictures are mirror
                                     // images apart from the planks of light and shade the outline
                                     // adds.
                                     const float tip = pulled ? 24.0f : 8.0f;
                                     img.rect(10, 22, 12, 6, colors::stone);
                                     img.line(16, 23, tip, 8, 2, colors::iron);
                                     img.disc(tip, 8, 2.5f, Rgb{200, 40, 40});
                                     img.outline();
                                 });
        lever.set(flag::force_use).set(flag::not_moveable).set(flag::usable).usable_action = 1;
    }
    c.item(411, "wall switch", {}, [](Image& img, const Frame&) {
        img.rect(12, 10, 8, 12, colors::iron.scaled(0.8f));
        img.rect(15, 12, 2, 5, Rgb{200, 40, 40});
        img.outline();
    }).set(flag::force_use).set(flag::not_moveable).set(flag::hangable);
    c.item(412, "pressure plate", {}, [](Image& img, const Frame&) {
        img.rect(8, 8, 16, 16, colors::stone.scaled(0.8f));
        img.rect(9, 9, 14, 14, colors::stone.scaled(1.1f));
    }).set(flag::on_bottom).set(flag::not_moveable);
    ThingDef& mailbox = c.item(413, "mailbox", {}, [](Image& img, const Frame&) {
        img.rect(14, 16, 4, 14, colors::dark_wood);
        img.rect(6, 4, 20, 13, Rgb{190, 40, 40});
        img.rect(10, 8, 12, 2, colors::black);
        img.outline();
    });
    mailbox.set(flag::blocks_walking).set(flag::not_moveable).set(flag::container);
    furniture(c.item(414, "trough", Dims{.w = 2}, [](Image& img, const Frame&) {
        paint_planks(img, 4, 12, 56, 14, colors::wood, false, 414);
        img.rect(7, 14, 50, 6, Rgb{60, 110, 200});
        img.outline();
    })).set(flag::not_moveable);
    furniture(c.item(415, "chest of drawers", {}, [](Image& img, const Frame&) {
        paint_planks(img, 4, 6, 24, 22, colors::wood, false, 415);
        // One handle for each drawer, at y 9, 16 and 23.
        for (int y = 9; y < 28; y += 7) img.rect(14, y, 4, 1, colors::gold);
        img.outline();
    })).set(flag::wrapable).set(flag::container);
    c.item(416, "furniture package", {}, [](Image& img, const Frame&) {
        img.rect(5, 8, 22, 18, Rgb{190, 160, 110});
        img.rect(15, 8, 2, 18, Rgb{150, 40, 40}), img.rect(5, 16, 22, 2, Rgb{150, 40, 40});
        img.outline();
    }).set(flag::pickupable).set(flag::unwrapable);
    c.item(417, "cobweb", {}, [](Image& img, const Frame&) {
        const Rgb silk{220, 220, 226};
        // Six threads of 15 pixels at steps of 60 degrees, crossed by rings of radius 4, 8 and 12.
        // There is no outline, so the threads stay thin and pale.
        for (int k = 0; k < 6; ++k) img.line(16, 16, 16 + std::cos(k * pi / 3) * 15, 16 + std::sin(k * pi / 3) * 15, 1, silk);
        for (int r = 4; r < 15; r += 4) img.ring(16, 16, static_cast<float>(r), 1, silk);
    }).set(flag::not_moveable).set(flag::on_top);
    // A carved idol that exercises the rarer parts of the format: a default action, a top effect and
    // file flag bytes that carry no meaning.
    ThingDef& idol = c.item(418, "strange idol", {}, [](Image& img, const Frame&) {
        img.rect(10, 24, 12, 6, Rgb{90, 70, 60});
        img.ellipse(16, 16, 6, 9, Rgb{90, 150, 110});
        img.disc(13, 13, 1.2f, Rgb{250, 60, 60}), img.disc(19, 13, 1.2f, Rgb{250, 60, 60});
        img.outline();
    });
    idol.set(flag::pickupable).set(flag::top_effect).set(flag::default_action).set(flag::cloth).set(flag::lens_help);
    // Eight different values, so that a reader which swaps or skips one yields a visibly different
    // action.
    idol.default_action = {1, 2, 3, 4, 5, 6, 7, 8};
    // These flags are given by number, unlike the named ones above. The two extra bytes are data
    // that goes with the item, so they have to be kept together with these numbers.
    idol.set(40).set(47).set(55).set(63);
    idol.extra_flag_bytes = {70, 200};
}

// Adds things that burn or glow, their unlit forms and everything that hangs on walls. Two helpers
// carry the common parts: light sets the light values, hanging paints three wall positions. Both
// return the definition, so light(hanging(...)) gives a lamp on a wall. The torch and the candle
// exist twice, and just the lit forms have light and animation.
void add_lights(Content& c) {
    // Sets the flag and both values together, so no item from this helper is marked as a light
    // without a level and colour. The index for a fire is cube(5, 3, 1) = 199, for a candle
    // cube(5, 4, 2) = 206.
    const auto light = [](ThingDef& t, std::uint16_t level, std::uint16_t color) -> ThingDef& {
        t.set(flag::light);
        t.light_level = level, t.light_color = color;
        return t;
    };
    c.item(ids::torch, "torch", {}, [](Image& img, const Frame&) {
        img.line(12, 28, 20, 10, 3, colors::wood);
        img.disc(20, 9, 3, Rgb{60, 40, 30});
        img.outline();
    }).set(flag::pickupable).set(flag::usable);
    light(c.item(ids::lit_torch, "lit torch", Dims{.phases = 3}, [](Image& img, const Frame& f) {
        img.line(12, 28, 20, 12, 3, colors::wood);
        paint_flame(img, 20, 13, 11, f.phase, 441);
        img.outline(0.7f);
    }), 6, cube(5, 3, 1)).set(flag::pickupable).set(flag::animate_always);
    c.item(ids::candle, "candle", {}, [](Image& img, const Frame&) {
        img.rect(14, 14, 5, 14, Rgb{240, 236, 210});
        img.rect(16, 11, 1, 3, colors::black);
        img.outline();
    }).set(flag::pickupable);
    light(c.item(ids::lit_candle, "lit candle", Dims{.phases = 2}, [](Image& img, const Frame& f) {
        img.rect(14, 16, 5, 12, Rgb{240, 236, 210});
        // The candle covers columns 14 to 18, so its middle is 16.5. The flame stands at y 16, the
        // first row of the wax.
        paint_flame(img, 16.5f, 16, 6, f.phase, 443);
        img.outline(0.7f);
    }), 3, cube(5, 4, 2)).set(flag::pickupable).set(flag::animate_always);
    light(c.item(ids::candelabrum, "candelabrum", Dims{.phases = 2}, [](Image& img, const Frame& f) {
        img.rect(15, 14, 3, 14, colors::gold), img.rect(9, 27, 15, 2, colors::gold);
        img.rect(6, 14, 21, 2, colors::gold);
        for (int k = 0; k < 3; ++k) {
            // Candles start at x 6, 15 and 24 and are 3 wide, so each flame is placed 1.5 further
            // right than its candle. Adding k to the phase makes neighbouring flames differ within
            // one frame.
            img.rect(6 + k * 9, 9, 3, 5, Rgb{240, 236, 210});
            paint_flame(img, 7.5f + k * 9, 9, 5, f.phase + k, 444);
        }
        img.outline(0.7f);
    }), 5, cube(5, 4, 2)).set(flag::pickupable).set(flag::animate_always);
    light(c.item(ids::oil_lamp, "oil lamp", {}, [](Image& img, const Frame&) {
        img.ellipse(15, 22, 9, 5, colors::gold);
        img.ring(24, 20, 3, 1, colors::gold);
        // The phase is fixed at 0 because the lamp has a single frame and no animate_always: its
        // flame doesn't move.
        paint_flame(img, 9, 19, 6, 0, 445);
        img.outline(0.7f);
    }), 4, cube(5, 4, 2)).set(flag::pickupable);
    ThingDef& fire = light(c.item(ids::campfire, "campfire", Dims{.phases = 4}, [](Image& img, const Frame& f) {
        img.line(6, 28, 26, 22, 3, colors::dark_wood), img.line(6, 22, 26, 28, 3, colors::dark_wood);
        paint_flame(img, 16, 26, 20, f.phase, 446);
        img.outline(0.7f);
    }), 7, cube(5, 3, 1));
    // The fire is left out by path finding but doesn't have blocks_walking, which the brazier gets
    // from set_obstacle.
    fire.set(flag::blocks_path).set(flag::not_moveable).set(flag::animate_always);
    ThingDef& brazier = light(c.item(ids::brazier, "brazier", Dims{.phases = 3}, [](Image& img, const Frame& f) {
        img.line(10, 30, 14, 20, 2, colors::iron.scaled(0.5f)), img.line(22, 30, 18, 20, 2, colors::iron.scaled(0.5f));
        img.ellipse(16, 18, 10, 4, colors::iron.scaled(0.6f));
        paint_flame(img, 16, 17, 13, f.phase, 447);
        img.outline(0.7f);
    }), 6, cube(5, 3, 1));
    // brazier is kept as a reference because set_obstacle returns nothing. It adds blocking and a
    // minimap colour to the light flag already set.
    set_obstacle(brazier, cube(5, 3, 0));
    brazier.set(flag::animate_always);
    light(c.item(448, "lantern", {}, [](Image& img, const Frame&) {
        img.ring(16, 7, 3, 1, colors::iron.scaled(0.6f));
        img.rect(10, 10, 12, 16, colors::iron.scaled(0.6f));
        img.rect(12, 12, 8, 12, Rgb{255, 220, 120});
        img.outline(0.7f);
    }), 5, cube(5, 4, 2)).set(flag::pickupable);
    light(c.item(449, "glowing mushroom", {}, [](Image& img, const Frame&) {
        img.rect(15, 18, 3, 10, Rgb{200, 240, 220});
        img.ellipse(16, 17, 7, 4, Rgb{90, 240, 170});
        img.outline(0.7f);
    }), 2, cube(1, 5, 3)).set(flag::not_moveable);

    // Hanging things: pattern 0 on the floor, 1 on a horizontal wall (hook south), 2 on a vertical wall (hook east).
    const auto hanging = [&](std::uint16_t id, const char* name, auto&& draw, Dims d = {}) -> ThingDef& {
        // Three patterns are needed whatever the caller passes, so px is overwritten here. The
        // rest of d is kept, which is how the wall torch and the banners ask for their phases.
        d.px = 3;
        ThingDef& t = c.item(id, name, d, [draw](Image& img, const Frame& f) {
            // The motif is painted once on its own 32 by 32 canvas, and f.x then decides how it is
            // placed. A painter thus knows nothing of walls. For the upright wall, x * 12 / 32
            // maps the 32 columns to 12, so x 0 goes to 18 and x 31 to 29. Where several columns
            // fall together, the last opaque one stays.
            Image piece(32, 32);
            draw(piece, f);
            if (f.x == 2) {
                // Squeezed onto the vertical wall's face.
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x)
                        if (piece.opaque(x, y)) img.set(18 + x * 12 / 32, y, piece.at(x, y));
            } else {
                // Moves the motif up by 2 for the horizontal wall and down by 4 for the floor.
                // Rows 2 to 27 of a motif fit on the canvas in both cases.
                img.blit(piece, 0, f.x == 1 ? -2 : 4);
            }
            // The outline is drawn after the motif has been placed, so its line isn't squeezed
            // along with the picture. Painters given to hanging leave it out.
            img.outline(0.7f);
        });
        t.set(flag::hangable).set(flag::pickupable);
        return t;
    };
    light(hanging(ids::wall_torch, "wall torch", [](Image& img, const Frame& f) {
        img.rect(14, 18, 4, 8, colors::iron.scaled(0.6f));
        img.line(16, 20, 16, 10, 3, colors::wood);
        paint_flame(img, 16, 11, 9, f.phase, 450);
    }, Dims{.phases = 3}), 6, cube(5, 3, 1)).set(flag::animate_always);
    light(hanging(451, "wall lamp", [](Image& img, const Frame&) {
        img.rect(15, 10, 2, 6, colors::iron.scaled(0.6f));
        img.ellipse(16, 19, 6, 5, Rgb{255, 220, 120});
        img.rect(10, 15, 12, 2, colors::gold);
    }), 5, cube(5, 4, 2));
    hanging(452, "wall shield", [](Image& img, const Frame&) {
        img.triangle(6, 10, 26, 10, 16, 30, Rgb{40, 70, 160});
        img.rect(6, 6, 20, 5, Rgb{40, 70, 160});
        img.rect(15, 6, 2, 20, colors::gold), img.rect(8, 12, 16, 2, colors::gold);
    });
    const std::pair<const char*, Rgb> paintings[] = {{"landscape painting", Rgb{90, 160, 220}},
                                                     {"portrait painting", Rgb{90, 60, 50}},
                                                     {"sea painting", Rgb{40, 80, 160}},
                                                     {"still life painting", Rgb{200, 170, 120}}};
    // i ties together the id counted from ids::painting_first, the name, the background and the
    // motif in the switch. A new painting needs a table row, a case and a larger loop bound;
    // without its own case it would get the still life.
    for (int i = 0; i < 4; ++i) {
        const Rgb bg = paintings[i].second;
        hanging(static_cast<std::uint16_t>(ids::painting_first + i), paintings[i].first, [bg, i](Image& img, const Frame&) {
            img.rect(5, 6, 22, 18, colors::gold.scaled(0.8f));
            // The picture starts 2 pixels inside the gold on every side, and that rim is the
            // frame. The motifs below stay within these 18 by 14 pixels.
            img.rect(7, 8, 18, 14, bg);
            switch (i) {
                case 0: img.rect(7, 17, 18, 5, colors::grass); img.disc(20, 12, 2, colors::gold); break;
                case 1: img.disc(16, 13, 3, colors::skin); img.rect(12, 17, 8, 5, Rgb{120, 30, 40}); break;
                case 2: img.rect(7, 16, 18, 6, Rgb{20, 50, 120}); img.triangle(12, 16, 20, 16, 15, 9, colors::white); break;
                default: img.disc(12, 17, 3, Rgb{200, 40, 40}); img.disc(18, 17, 3, Rgb{240, 200, 40}); break;
            }
        });
    }
    const std::pair<const char*, Rgb> tapestries[] = {{"red tapestry", Rgb{170, 30, 40}},
                                                      {"blue tapestry", Rgb{40, 60, 160}},
                                                      {"green tapestry", Rgb{40, 120, 60}}};
    // Takes ids 457 to 459. The mirror follows at 460, so a fourth tapestry can't simply be
    // appended to the table.
    for (int i = 0; i < 3; ++i) {
        const Rgb cloth = tapestries[i].second;
        hanging(static_cast<std::uint16_t>(457 + i), tapestries[i].first, [cloth](Image& img, const Frame&) {
            img.rect(9, 4, 14, 24, cloth);
            img.rect(8, 3, 16, 2, colors::dark_wood);
            img.triangle(9, 28, 23, 28, 16, 31, cloth);
            img.rect(12, 10, 8, 8, colors::gold.scaled(0.9f));
            // Painting the cloth colour over the middle of the gold square leaves a square ring 2
            // pixels wide.
            img.rect(14, 12, 4, 4, cloth);
        });
    }
    hanging(460, "mirror", [](Image& img, const Frame&) {
        img.ellipse(16, 16, 8, 11, colors::gold);
        img.ellipse(16, 16, 6, 9, Rgb{190, 220, 240});
        img.line(13, 11, 15, 8, 1, colors::white);
    });
    hanging(461, "wall clock", [](Image& img, const Frame&) {
        img.disc(16, 14, 9, colors::dark_wood);
        img.disc(16, 14, 7, Rgb{240, 236, 220});
        img.line(16, 14, 16, 9, 1, colors::black), img.line(16, 14, 20, 14, 1, colors::black);
    }).set(flag::usable);
    for (int i = 0; i < 2; ++i) {
        const Rgb cloth = i ? Rgb{40, 60, 170} : Rgb{180, 30, 40};
        hanging(static_cast<std::uint16_t>(462 + i), i ? "blue banner" : "red banner", [cloth](Image& img, const Frame& f) {
            img.rect(8, 3, 16, 2, colors::dark_wood);
            for (int y = 5; y < 29; ++y) {
                // Each row is shifted by a sine wave rounded to -1, 0 or 1 pixel: row 5 in phase 0
                // gives sin(1.75) * 1.5 = 1.48 and so 1. A phase counts as 4 rows, so row y looks
                // in phase 1 as row y + 4 did in phase 0, and the wave runs upwards.
                const int sway = static_cast<int>(std::round(std::sin((y + f.phase * 4) * 0.35f) * 1.5f));
                img.rect(10 + sway, y, 12, 1, y % 6 == 0 ? cloth.scaled(0.8f) : cloth);
            }
            img.disc(16, 14, 3, colors::gold);
        }, Dims{.phases = 3}).set(flag::animate_always);
    }
    hanging(464, "antler trophy", [](Image& img, const Frame&) {
        img.ellipse(16, 18, 4, 6, Rgb{140, 100, 60});
        const Rgb horn{230, 220, 190};
        // The antlers mirror each other about x 16, so x on one side and 32 - x on the other have
        // to change together.
        img.line(14, 14, 6, 4, 1.5f, horn), img.line(10, 9, 6, 10, 1.5f, horn);
        img.line(18, 14, 26, 4, 1.5f, horn), img.line(22, 9, 26, 10, 1.5f, horn);
    });
    hanging(465, "wreath", [](Image& img, const Frame&) {
        img.ring(16, 16, 9, 4, colors::leaf);
        img.grain(4, 4, 24, 24, 0.3f, 465);
        img.disc(16, 25, 2, Rgb{200, 30, 40});
    });
}

// Adds things that move all the time: each has several phases and animate_always. The fountain,
// the orb and the cauldron are obstacles, while the portal has no blocking flag. Motion is
// computed from f.phase, and where a remainder or rotation returns to its start after the last
// phase, the loop has no visible jump.
void add_animated_decor(Content& c) {
    ThingDef& fountain = c.item(ids::fountain, "fountain", Dims{.w = 2, .h = 2, .phases = 4}, [](Image& img, const Frame& f) {
        img.ellipse(34, 44, 26, 16, colors::stone);
        img.ellipse(34, 43, 22, 12, colors::water);
        img.rect(31, 20, 6, 24, colors::stone);
        img.ellipse(34, 20, 8, 4, colors::stone.scaled(1.1f));
        // Six jets, turned by 0.3 radians per phase. The height follows a parabola: a drop starts
        // at y 18, climbs to about 16 near s 4 and has fallen to 19.6 at s 9. Just the cosine is
        // used, so the circle of jets is seen from the side.
        for (int k = 0; k < 6; ++k) {
            const float a = k * pi / 3 + f.phase * 0.3f;
            for (int s = 0; s < 10; ++s)
                img.set(static_cast<int>(34 + std::cos(a) * s * 1.6f), static_cast<int>(18 - s * 0.9f + s * s * 0.12f),
                        Rgb{170, 210, 255});
        }
        // Five ripples at x 20 to 48 with radii from 1.5 to 4.5. The remainder of 4 matches the
        // four phases, so every ring grows, drops back and starts the loop again without a break.
        for (int k = 0; k < 5; ++k)
            img.ring(34 + (k - 2) * 7.0f, 43, 1.5f + static_cast<float>((k + f.phase) % 4), 1, Rgb{150, 190, 245});
        img.outline(0.7f);
    });
    set_obstacle(fountain, cube(1, 2, 5));
    fountain.set(flag::animate_always);
    ThingDef& portal = c.item(ids::portal, "portal", Dims{.phases = 4}, [](Image& img, const Frame& f) {
        // Rings go from large to small, or the large ones would cover the rest. The shade moves on
        // by 2 per phase and repeats after 8, which is one turn of the four phases. A ring takes
        // the shade its larger neighbour had a phase earlier, so the bands seem to run inwards.
        for (int r = 13; r > 0; r -= 2) img.ellipse(16, 18, static_cast<float>(r), r * 0.7f, Rgb{120, 60, 200}.scaled(0.6f + ((r + f.phase * 2) % 8) * 0.1f));
        for (int k = 0; k < 4; ++k) {
            // The sparkles are 90 degrees apart and turn 22.5 degrees per phase. After four phases
            // each has reached the place of the next one, so the loop closes.
            const float a = k * pi / 2 + f.phase * pi / 8;
            paint_sparkle(img, 16 + std::cos(a) * 9, 18 + std::sin(a) * 6, 2, Rgb{230, 200, 255});
        }
    });
    // Flags are set by hand here, since set_obstacle would also stop walkers and path finding.
    // Light and minimap therefore need their values on the next line.
    portal.set(flag::not_moveable).set(flag::animate_always).set(flag::top_effect).set(flag::light).set(flag::minimap);
    portal.light_level = 5, portal.light_color = cube(4, 2, 5), portal.minimap_color = cube(5, 0, 5);
    ThingDef& orb = c.item(492, "glowing orb", Dims{.phases = 4}, [](Image& img, const Frame& f) {
        img.rect(10, 22, 12, 8, colors::stone);
        paint_ball(img, 16, 15, 6.0f + (f.phase % 2), Rgb{90, 200, 250});
        paint_sparkle(img, 9 + f.phase * 4.0f, 8, 2, colors::white);
        img.outline(0.7f);
    });
    set_obstacle(orb, cube(1, 4, 5));
    orb.set(flag::light).set(flag::animate_always);
    orb.light_level = 4, orb.light_color = cube(1, 4, 5);
    ThingDef& cauldron = c.item(493, "bubbling cauldron", Dims{.phases = 3}, [](Image& img, const Frame& f) {
        // The fire comes first, so that the pot painted next hides the part of it that reaches
        // behind the body.
        paint_flame(img, 16, 31, 8, f.phase, 493);
        img.ellipse(16, 19, 12, 9, Rgb{50, 50, 56});
        img.ellipse(16, 13, 11, 4, Rgb{80, 200, 60});
        // Bubbles stand 0, 3 or 6 pixels above y 12. With k added, the three are at different
        // heights in every phase, and the remainder of 3 fits the three phases.
        for (int k = 0; k < 3; ++k) img.ring(10 + k * 6.0f, 12 - ((k + f.phase) % 3) * 3.0f, 2, 1, Rgb{150, 240, 120});
        img.outline(0.7f);
    });
    set_obstacle(cauldron, cube(1, 4, 1));
    cauldron.set(flag::animate_always).set(flag::fluid_container);
}

// Adds remains of creatures, the fallen tree and the bones. What goes through corpse becomes a
// container that can't be moved; the last two are registered directly and aren't containers.
void add_corpses(Content& c) {
    const auto corpse = [&](std::uint16_t id, const char* name, Dims d, auto&& draw) -> ThingDef& {
        // The wrapper holds its own copy of draw, as the lambda passed in is a temporary, and adds
        // the outline once the painter is done. A painter that called outline itself would have it
        // applied twice.
        ThingDef& t = c.item(id, name, d, [draw](Image& img, const Frame& f) {
            draw(img, f);
            img.outline();
        });
        t.set(flag::container).set(flag::not_moveable);
        return t;
    };
    corpse(510, "dead rat", {}, [](Image& img, const Frame&) {
        img.ellipse(16, 20, 8, 4, Rgb{110, 100, 96});
        img.line(8, 20, 2, 24, 1, Rgb{200, 150, 150});
        img.disc(23, 19, 2, Rgb{130, 118, 112});
    });
    corpse(511, "dead wolf", {}, [](Image& img, const Frame&) {
        img.ellipse(16, 20, 13, 6, Rgb{120, 116, 112});
        img.ellipse(27, 18, 4, 3, Rgb{130, 126, 120});
        img.line(4, 20, 0, 16, 2, Rgb{120, 116, 112});
    });
    corpse(512, "skeleton remains", {}, [](Image& img, const Frame&) {
        const Rgb bone{230, 226, 210};
        img.disc(8, 14, 4, bone);
        img.line(12, 16, 26, 18, 2, bone);
        for (int k = 0; k < 4; ++k) img.line(15 + k * 3.0f, 13, 15 + k * 3.0f, 21, 1, bone);
        img.line(26, 18, 30, 26, 1.5f, bone), img.line(26, 18, 30, 12, 1.5f, bone);
    });
    corpse(513, "dead human", {}, [](Image& img, const Frame&) {
        img.rect(6, 14, 16, 8, Rgb{90, 80, 140});
        img.disc(25, 18, 4, colors::skin);
        img.rect(1, 14, 6, 3, Rgb{80, 60, 40}), img.rect(1, 19, 6, 3, Rgb{80, 60, 40});
        img.ellipse(14, 26, 8, 2, Rgb{140, 20, 20});
    });
    // Large remains spread over the neighbouring squares (drawn above what stands there).
    corpse(514, "dead dragon", Dims{.w = 2, .h = 2}, [](Image& img, const Frame&) {
        const Rgb scale{60, 120, 60};
        img.ellipse(34, 40, 22, 12, scale);
        img.triangle(20, 34, 40, 30, 28, 10, scale.scaled(0.7f));
        img.ellipse(56, 44, 7, 5, scale);
        img.line(12, 42, 2, 54, 3, scale);
    }).set(flag::lying_corpse);
    c.item(515, "fallen tree", Dims{.w = 2}, [](Image& img, const Frame&) {
        img.rect(4, 14, 48, 9, colors::dark_wood);
        img.rect(4, 14, 48, 2, colors::dark_wood.scaled(1.3f));
        foliage(img, 54, 16, 9, colors::leaf.scaled(0.8f), 515);
        img.outline();
    }).set(flag::lying_corpse).set(flag::blocks_walking).set(flag::not_moveable);
    c.item(516, "pile of bones", {}, [](Image& img, const Frame&) {
        const Rgb bone{230, 226, 210};
        for (int k = 0; k < 6; ++k) {
            const float x = 6 + noise01(static_cast<std::uint32_t>(k), 1, 516) * 18, y = 10 + noise01(static_cast<std::uint32_t>(k), 2, 516) * 14;
            img.line(x, y, x + 6, y + (k % 2 ? 3.0f : -3.0f), 1.5f, bone);
        }
        img.outline();
    }).set(flag::not_moveable);
}

void add_fields(Content& c) {
    enum class Kind { Fire, Poison, Energy, Smoke, Gas };
    // Describes one field. Its id also serves as key for the noise and the flames, so two fields
    // of one kind get different shapes. size scales the flames and the swing of the bolt and has
    // no effect on the other kinds.
    struct Field {
        std::uint16_t id;
        const char* name;
        Kind kind;
        float size;
    };
    const Field fields[] = {
        {ids::big_fire_field, "big fire field", Kind::Fire, 1.0f},
        {ids::fire_field, "fire field", Kind::Fire, 0.8f},
        {ids::poison_field, "poison field", Kind::Poison, 1.0f},
        {ids::energy_field, "energy field", Kind::Energy, 1.0f},
        {ids::small_fire_field, "small fire field", Kind::Fire, 0.55f},
        {ids::smoke_field, "smoke field", Kind::Smoke, 1.0f},
        {ids::big_energy_field, "big energy field", Kind::Energy, 1.2f},
        {ids::poison_gas, "poison gas", Kind::Gas, 1.0f},
    };
    // fd is captured by value, so a painter holds its own row and doesn't depend on the loop
    // variable or on the local table, which ends with this function.
    for (const auto& fd : fields) {
        ThingDef& t = c.item(fd.id, fd.name, Dims{.phases = 4}, [fd](Image& img, const Frame& f) {
            switch (fd.kind) {
                case Kind::Fire:
                    for (int k = 0; k < 3; ++k) paint_flame(img, 9 + k * 7.0f, 28 - (k % 2) * 3.0f, 18 * fd.size, f.phase + k, fd.id + static_cast<std::uint32_t>(k));
                    break;
                case Kind::Poison:
                    for (int k = 0; k < 7; ++k) {
                        const float x = 5 + noise01(static_cast<std::uint32_t>(k), 1, fd.id) * 22, y = 8 + noise01(static_cast<std::uint32_t>(k), 2, fd.id) * 18;
                        // Each phase lifts the bubble one pixel and moves its radius on by one,
                        // starting again at 2.5 after 4.5. As the radii repeat after three phases,
                        // phases 0 and 3 show equal sizes at different heights.
                        img.disc(x, y - f.phase, 2.5f + (k + f.phase) % 3, Rgb{70, 190, 40});
                    }
                    // The phase is part of the seed, so the speckle changes from frame to frame
                    // and the pool seems to simmer.
                    img.grain(0, 0, 32, 32, 0.2f, fd.id + static_cast<std::uint32_t>(f.phase));
                    break;
                case Kind::Energy: {
                    const Rgb bolt{120, 200, 255};
                    float x = 16, y = 2;
                    for (int s = 0; s < 6; ++s) {
                        // With size 1.0 a noise value of 0 or 1 would put the bend 10 pixels from
                        // the centre; 1.2 makes that 12. Since the phase is one of the keys, the
                        // whole bolt is redrawn in each frame.
                        const float nx = 16 + (noise01(static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(f.phase), fd.id) - 0.5f) * 20 * fd.size;
                        img.line(x, y, nx, y + 5, 2, bolt);
                        x = nx, y += 5;
                    }
                    paint_sparkle(img, 8 + f.phase * 5.0f, 20, 3, colors::white);
                    break;
                }
                case Kind::Smoke:
                    // Puffs climb to the right from (8, 22) to (24, 10), growing lighter from 0.8
                    // to 1.12, and rise one pixel per phase.
                    for (int k = 0; k < 5; ++k) img.disc(8 + k * 4.0f, 22 - k * 3.0f - f.phase, 4 + (k % 2), Rgb{150, 150, 150}.scaled(0.8f + k * 0.08f));
                    break;
                case Kind::Gas:
                    // Index and phase are added before the sine, so puff k takes the height that
                    // puff k + 1 had a phase earlier. The wave moves left, with a swing of 6
                    // pixels around y 16.
                    for (int k = 0; k < 6; ++k) img.disc(6 + k * 4.0f, 16 + std::sin((k + f.phase) * 1.2f) * 6, 4, Rgb{150, 200, 60});
                    break;
            }
        });
        t.set(flag::not_moveable).set(flag::animate_always);
        if (fd.kind == Kind::Fire || fd.kind == Kind::Energy) {
            t.set(flag::light);
            // The level and the colour are chosen by kind: fire gets 6 with index 199, energy 4
            // with index 101. Other kinds never reach these lines.
            t.light_level = fd.kind == Kind::Fire ? 6 : 4;
            t.light_color = fd.kind == Kind::Fire ? cube(5, 3, 1) : cube(2, 4, 5);
        }
    }
    c.item(ids::ashes, "ashes", {}, [](Image& img, const Frame&) {
        img.ellipse(16, 20, 11, 6, Rgb{70, 66, 64});
        img.grain(0, 0, 32, 32, 0.3f, 2120);
        // The ember is painted after the grain, so its colour stays clear of the speckle.
        img.disc(13, 19, 1.2f, Rgb{230, 90, 30});
    }).set(flag::not_moveable);
    c.item(ids::rubble, "rubble", {}, [](Image& img, const Frame&) {
        for (int k = 0; k < 8; ++k)
            img.ellipse(6 + noise01(static_cast<std::uint32_t>(k), 1, 2125) * 20, 10 + noise01(static_cast<std::uint32_t>(k), 2, 2125) * 16, 3, 2.2f, colors::stone.scaled(0.8f + k * 0.04f));
        img.outline();
    }).set(flag::not_moveable);
}

}  // namespace

void add_objects(Content& c) {
    add_trees(c);
    add_rocks(c);
    // Small content gets trees and rocks and nothing else from here. Furniture, lights, passages,
    // corpses and fields are registered past this point, so whatever uses their ids has to make
    // the same check.
    if (c.small()) return;
    add_passages(c);
    add_furniture(c);
    add_lights(c);
    add_animated_decor(c);
    add_corpses(c);
    add_fields(c);
}

}  // namespace kemu::assetgen
