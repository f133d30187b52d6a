// Things of the land: trees and plants, rocks, ways up and down, the remains of creatures and the fields
// fire, poison and energy leave behind.

#include <cmath>

#include "assetgen/ids.hpp"
#include "assetgen/paint.hpp"
#include "dat/things.hpp"

namespace kemu::assetgen {

namespace flag = kemu::dat::flag;

namespace {

// x is the centre line while rect takes a left edge, so half of w is subtracted and the result cut
// to whole pixels. For the oak (x 48, w 7, top 36, bottom 62) the bark fills columns 44 to 50 and
// rows 36 to 61. The leftmost column is then repainted darker as the shaded side, and a flat
// ellipse reaching 6.3 pixels to either side widens the foot. Callers paint the crown afterwards,
// so that it lies over the top of the trunk.
void trunk(Image& img, float x, float top, float bottom, float w, Rgb c) {
    img.rect(static_cast<int>(x - w / 2), static_cast<int>(top), static_cast<int>(w), static_cast<int>(bottom - top), c);
    img.rect(static_cast<int>(x - w / 2), static_cast<int>(top), 1, static_cast<int>(bottom - top), c.scaled(0.7f));
    img.ellipse(x, bottom - 1, w * 0.9f, 2, c.scaled(0.8f));
}

// A tall tree spills over the tile above and to its left: it is drawn 8 pixels up and left of its square.
ThingDef& displaced(ThingDef& t) {
    // The flag and the two offsets are set as a pair, in the same way as minimap goes with
    // minimap_color and light with light_level.
    t.set(flag::displacement);
    t.displacement_x = 8, t.displacement_y = 8;
    return t;
}

// Adds the trees, bushes and small plants. The four big trees span two by two squares with the
// foot of the trunk near (48, 62), in the lower right square, and their crowns reach beyond it.
// Items with a literal id run up to 319 and the flower loop computes 310 to 313, so a new plant
// needs an id outside those.
void add_trees(Content& c) {
    const Dims big{.w = 2, .h = 2};
    displaced(set_obstacle(c.item(ids::oak_tree, "oak tree", big, [](Image& img, const Frame&) {
        trunk(img, 48, 36, 62, 7, colors::dark_wood);
        paint_foliage(img, 42, 28, 21, colors::leaf, 1);
        img.outline();
    }), cube(0, 2, 0)));
    displaced(set_obstacle(c.item(ids::pine_tree, "pine tree", big, [](Image& img, const Frame&) {
        trunk(img, 48, 50, 62, 5, colors::dark_wood);
        // Four tiers are painted from the bottom up. Each is 18 pixels tall but starts just 12
        // above the one before, so it covers the top 6 pixels of its neighbour: the first spans y
        // 52 to 34, the second 40 to 22. Half the base shrinks from 18 to 7.5 while the green
        // brightens from 0.8 to 1.1.
        for (int i = 0; i < 4; ++i) {
            const float y = 52 - i * 12.0f, w = 18 - i * 3.5f;
            img.triangle(48 - w, y, 48 + w, y, 48, y - 18, Rgb{30, 90, 50}.scaled(0.8f + i * 0.1f));
        }
        img.grain(20, 0, 44, 60, 0.12f, 2);
        img.outline();
    }), cube(0, 2, 1)));
    displaced(set_obstacle(c.item(ids::birch_tree, "birch tree", big, [](Image& img, const Frame&) {
        trunk(img, 48, 30, 62, 5, Rgb{230, 226, 214});
        // Bark marks at y 34, 40, 46, 52 and 58, one pixel in from either edge of the trunk, which
        // covers columns 45 to 49. They have to come before the foliage, or the upper ones would
        // be drawn across the crown.
        for (int y = 34; y < 60; y += 6) img.rect(46, y, 3, 1, colors::black);
        paint_foliage(img, 44, 24, 18, Rgb{110, 170, 60}, 3);
        img.outline();
    }), cube(1, 3, 0)));
    displaced(set_obstacle(c.item(ids::palm_tree, "palm tree", big, [](Image& img, const Frame&) {
        // The trunk is a chain of 30 discs that bends left as it climbs: it starts at (50, 62) and
        // ends near (40, 27), next to the point (41, 26) from which the fronds spread. Each fourth
        // disc is darker, which gives the ringed bark. Moving one end means moving the frond
        // origin too.
        for (int i = 0; i < 30; ++i) img.disc(50 - std::sin(i / 30.0f * 1.4f) * 10, 62 - i * 1.2f, 2.6f, Rgb{150, 110, 70}.scaled(i % 4 == 0 ? 0.7f : 1.0f));
        for (int k = 0; k < 6; ++k) {
            const float a = -pi / 2 + (k - 2.5f) * 0.55f;
            for (int s = 0; s < 16; ++s)
                img.disc(41 + std::cos(a) * s * 1.3f, 26 + std::sin(a) * s * 1.1f + s * s * 0.04f, 2.2f - s * 0.08f, Rgb{60, 150, 50});
        }
        img.outline();
    }), cube(1, 3, 0)));
    set_obstacle(c.item(ids::small_tree, "small tree", {}, [](Image& img, const Frame&) {
        trunk(img, 17, 18, 31, 4, colors::dark_wood);
        paint_foliage(img, 16, 12, 11, colors::leaf.scaled(1.1f), 4);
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
        for (int i = 0; i < 3; ++i) img.triangle(16 - 10 + i * 2.0f, 27 - i * 7.0f, 16 + 10 - i * 2.0f, 27 - i * 7.0f, 16, 14 - i * 7.0f, Rgb{36, 100, 56});
        img.outline();
    }), cube(0, 2, 1));

    // One bush as a row of data. A fruit colour equal to the leaf colour stands for "no fruit".
    // blocks decides whether set_obstacle is called, and that call supplies all the flags these
    // bushes get from the loop, so a row with false would also lack not_moveable and the minimap
    // colour.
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
            paint_foliage(img, 16, 20, 12, p.leaf, p.id);
            // The noise value is picked by the berry's index, an axis number (1 for x, 2 for y)
            // and the plant id, so the bushes don't share one layout. A value of 0.5 on both axes
            // puts a berry at (16, 19).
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
    // The position in the table fixes the id: row 0 becomes 310 and row 3 becomes 313. Reordering
    // rows would give existing ids another colour, and a fifth row would need a larger loop bound
    // and would land on 314, the grass tuft.
    for (int i = 0; i < 4; ++i) {
        const Rgb petal = flowers[i].second;
        c.item(static_cast<std::uint16_t>(310 + i), flowers[i].first, {}, [petal, i](Image& img, const Frame&) {
            for (int k = 0; k < 5; ++k) {
                const float x = 6 + noise01(static_cast<std::uint32_t>(k), 1, static_cast<std::uint32_t>(i)) * 20;
                const float y = 10 + noise01(static_cast<std::uint32_t>(k), 2, static_cast<std::uint32_t>(i)) * 18;
                // Painted from back to front: the stem first, then four petals 1.5 pixels from the
                // centre, and the gold pixel last, since the petals would otherwise cover it.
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
            // Five fronds fan out around straight up, which is -pi / 2 because y grows downwards.
            // They are half a radian apart, so the outer two lean one radian to the left and
            // right. The leaf discs shrink from 1.6 to 0.72 along a frond.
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
            const float a = k * pi / 3;
            const float x = 16 + std::cos(a) * 9, y = 18 + std::sin(a) * 7;
            img.rect(static_cast<int>(x) - 1, static_cast<int>(y), 2, 3, Rgb{230, 220, 200});
            img.ellipse(x, y, 3, 2, Rgb{170, 120, 80});
        }
    }).set(flag::not_moveable);
    c.item(318, "reed", {}, [](Image& img, const Frame&) {
        for (int k = 0; k < 6; ++k) {
            const float x = 8 + k * 3.2f;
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

// Adds stones, crystals and the stump. Apart from the pebbles, which are flat ground decoration
// without blocking flags, the things here go through set_obstacle.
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
    // i picks the name, the paint colour and the light colour together: 0 gives id 323 in blue, 1
    // gives 324 in violet. All three choices have to stay in step, or a crystal would shine in a
    // colour other than its own.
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

// Adds the ways between floors and two covers. Stairs, ladder and hole carry the same minimap
// colour and block path finding; the grate and the trapdoor do neither, but have force_use, as the
// ladder does. Each minimap colour is assigned at the end of the flag chain, because the
// assignment yields a number on which no further set call could follow.
void add_passages(Content& c) {
    // Stepping onto stairs, a ladder or a hole takes the player to another floor: they block path finding, so
    // a walk crosses one only when it is the walk's goal.
    c.item(ids::stairs_down, "stairs", {}, [](Image& img, const Frame&) {
        // Six steps of five rows fill y 2 to 31. Each is 0.13 darker than the one above, from 1.0
        // down to 0.35, which makes the flight sink away. The second loop lights the upper edge of
        // every step by the same amount over its own shade.
        for (int i = 0; i < 6; ++i) img.rect(2, 2 + i * 5, 28, 5, colors::stone.scaled(1.0f - i * 0.13f));
        for (int i = 0; i < 6; ++i) img.rect(2, 2 + i * 5, 28, 1, colors::stone.scaled(1.25f - i * 0.13f));
    }).set(flag::on_bottom).set(flag::not_moveable).set(flag::blocks_path).set(flag::minimap)
        .minimap_color = cube(5, 5, 0);
    c.item(ids::ladder, "ladder", {}, [](Image& img, const Frame&) {
        img.rect(8, 0, 3, 32, colors::wood), img.rect(21, 0, 3, 32, colors::wood);
        for (int y = 3; y < 32; y += 6) img.rect(8, y, 16, 2, colors::wood.scaled(0.8f));
        img.outline();
    }).set(flag::on_top).set(flag::force_use).set(flag::not_moveable).set(flag::blocks_path).set(flag::minimap)
        .minimap_color = cube(5, 5, 0);
    c.item(ids::hole, "hole", {}, [](Image& img, const Frame&) {
        img.ellipse(16, 16, 12, 10, Rgb{40, 30, 24});
        img.ellipse(16, 17, 9, 7, colors::black);
    }).set(flag::on_bottom).set(flag::not_moveable).set(flag::blocks_path).set(flag::minimap)
        .minimap_color = cube(5, 5, 0);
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

void add_corpses(Content& c) {
    // Wraps a painter so that the outline is added after it; the painters passed in therefore
    // don't call outline themselves. draw is captured by copy, because the lambdas handed in are
    // temporaries that end with the call. The reference returned lets a caller add flags, as the
    // dragon does with lying_corpse.
    const auto corpse = [&](std::uint16_t id, const char* name, Dims d, auto&& draw) -> ThingDef& {
        ThingDef& t = c.item(id, name, d, [draw](Image& img, const Frame& f) {
            draw(img, f);
            img.outline();
        });
        t.set(flag::container).set(flag::not_moveable);
        return t;
    };
    corpse(ids::dead_rat, "dead rat", {}, [](Image& img, const Frame&) {
        img.ellipse(16, 20, 8, 4, Rgb{110, 100, 96});
        img.line(8, 20, 2, 24, 1, Rgb{200, 150, 150});
        img.disc(23, 19, 2, Rgb{130, 118, 112});
    });
    corpse(ids::dead_wolf, "dead wolf", {}, [](Image& img, const Frame&) {
        img.ellipse(16, 20, 13, 6, Rgb{120, 116, 112});
        img.ellipse(27, 18, 4, 3, Rgb{130, 126, 120});
        img.line(4, 20, 0, 16, 2, Rgb{120, 116, 112});
    });
    corpse(ids::skeleton_remains, "skeleton remains", {}, [](Image& img, const Frame&) {
        const Rgb bone{230, 226, 210};
        img.disc(8, 14, 4, bone);
        img.line(12, 16, 26, 18, 2, bone);
        for (int k = 0; k < 4; ++k) img.line(15 + k * 3.0f, 13, 15 + k * 3.0f, 21, 1, bone);
        img.line(26, 18, 30, 26, 1.5f, bone), img.line(26, 18, 30, 12, 1.5f, bone);
    });
    // Large remains spread over the neighbouring squares (drawn above what stands there).
    corpse(ids::dead_dragon, "dead dragon", Dims{.w = 2, .h = 2}, [](Image& img, const Frame&) {
        const Rgb scale{60, 120, 60};
        img.ellipse(34, 40, 22, 12, scale);
        img.triangle(20, 34, 40, 30, 28, 10, scale.scaled(0.7f));
        img.ellipse(56, 44, 7, 5, scale);
        img.line(12, 42, 2, 54, 3, scale);
    }).set(flag::lying_corpse);
    // What a fallen player leaves: two fresh bodies (clothes of either colour), then its decay.
    const auto dead_human = [](Rgb clothes) {
        // clothes has to be captured by value: it is a parameter of dead_human and is gone once
        // the inner painter has been returned, so a reference would dangle.
        return [clothes](Image& img, const Frame&) {
            img.rect(6, 14, 16, 8, clothes);
            img.disc(25, 18, 4, colors::skin);
            img.rect(1, 14, 6, 3, Rgb{80, 60, 40}), img.rect(1, 19, 6, 3, Rgb{80, 60, 40});
            img.ellipse(14, 26, 8, 2, Rgb{140, 20, 20});
        };
    };
    corpse(ids::dead_human, "dead human", {}, dead_human(Rgb{90, 80, 140}));
    corpse(ids::dead_human_red, "dead human", {}, dead_human(Rgb{150, 60, 50}));
    // The head sits at (25, 18) and the legs point left, as in the fresh bodies and in the
    // skeleton below. Keep the pose the same when changing one of them, so that a body doesn't
    // jump when one stage replaces another.
    corpse(ids::decaying_human, "decaying human", {}, [](Image& img, const Frame&) {
        img.rect(6, 15, 16, 6, Rgb{90, 84, 70});
        img.disc(25, 18, 3.5f, Rgb{200, 190, 160});
        img.rect(1, 15, 6, 2, Rgb{70, 56, 40}), img.rect(1, 19, 6, 2, Rgb{70, 56, 40});
    });
    corpse(ids::human_skeleton, "human skeleton", {}, [](Image& img, const Frame&) {
        const Rgb bone{226, 220, 200};
        img.disc(25, 18, 3.5f, bone);
        img.line(21, 18, 8, 18, 2, bone);
        for (int k = 0; k < 3; ++k) img.line(18 - k * 3.0f, 14, 18 - k * 3.0f, 22, 1, bone);
        img.line(8, 18, 2, 14, 1.5f, bone), img.line(8, 18, 2, 22, 1.5f, bone);
    });
    // Registered directly and not through corpse, so the tree isn't a container. For the same
    // reason its painter has to draw its own outline.
    c.item(515, "fallen tree", Dims{.w = 2}, [](Image& img, const Frame&) {
        img.rect(4, 14, 48, 9, colors::dark_wood);
        img.rect(4, 14, 48, 2, colors::dark_wood.scaled(1.3f));
        paint_foliage(img, 54, 16, 9, colors::leaf.scaled(0.8f), 515);
        img.outline();
    }).set(flag::lying_corpse).set(flag::blocks_walking).set(flag::not_moveable);
    c.item(516, "pile of bones", {}, [](Image& img, const Frame&) {
        const Rgb bone{230, 226, 210};
        // The parity of k tilts the bones: even ones rise by 3 pixels over their 6 pixel length,
        // odd ones fall by 3, so they cross instead of lying parallel.
        for (int k = 0; k < 6; ++k) {
            const float x = 6 + noise01(static_cast<std::uint32_t>(k), 1, 516) * 18, y = 10 + noise01(static_cast<std::uint32_t>(k), 2, 516) * 14;
            img.line(x, y, x + 6, y + (k % 2 ? 3.0f : -3.0f), 1.5f, bone);
        }
        img.outline();
    }).set(flag::not_moveable);
}

void add_fields(Content& c) {
    enum class Kind { Fire, Poison, Energy, Smoke, Gas };
    // One field as a row of data. kind selects the painting and whether the field gives light.
    // size is read by the Fire and Energy cases; the other kinds look the same whatever it holds.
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
    for (const auto& fd : fields) {
        ThingDef& t = c.item(fd.id, fd.name, Dims{.phases = 4}, [fd](Image& img, const Frame& f) {
            switch (fd.kind) {
                case Kind::Fire:
                    // Flames stand at x 9, 16 and 23, the middle one 3 pixels higher. Adding k to
                    // the phase keeps them from flickering in step, so paint_flame gets values
                    // beyond the last of the four phases. The size argument is 18 for the big
                    // field, 14.4 for the plain one and 9.9 for the small one.
                    for (int k = 0; k < 3; ++k) paint_flame(img, 9 + k * 7.0f, 28 - (k % 2) * 3.0f, 18 * fd.size, f.phase + k, fd.id + static_cast<std::uint32_t>(k));
                    break;
                case Kind::Poison:
                    for (int k = 0; k < 7; ++k) {
                        const float x = 5 + noise01(static_cast<std::uint32_t>(k), 1, fd.id) * 22, y = 8 + noise01(static_cast<std::uint32_t>(k), 2, fd.id) * 18;
                        // Bubbles rise by one pixel per phase, and their radius steps through 2.5,
                        // 3.5 and 4.5. Bubble 1 in phase 2 gives (1 + 2) % 3 = 0 and so has radius
                        // 2.5.
                        img.disc(x, y - f.phase, 2.5f + (k + f.phase) % 3, Rgb{70, 190, 40});
                    }
                    img.grain(0, 0, 32, 32, 0.2f, fd.id + static_cast<std::uint32_t>(f.phase));
                    break;
                // The braces are needed: this case declares initialised locals, and a jump to a
                // later case label may not pass over them within one scope.
                case Kind::Energy: {
                    const Rgb bolt{120, 200, 255};
                    float x = 16, y = 2;
                    // Six segments of 5 rows lead from y 2 to y 32. Each bend is up to the noise
                    // value for its segment and the phase, so the bolt takes another shape in
                    // every phase. A value of 0.5 gives the centre column 16, and size widens the
                    // swing. The end of a segment is kept as the start of the next, which keeps
                    // the bolt unbroken.
                    for (int s = 0; s < 6; ++s) {
                        const float nx = 16 + (noise01(static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(f.phase), fd.id) - 0.5f) * 20 * fd.size;
                        img.line(x, y, nx, y + 5, 2, bolt);
                        x = nx, y += 5;
                    }
                    paint_sparkle(img, 8 + f.phase * 5.0f, 20, 3, colors::white);
                    break;
                }
                case Kind::Smoke:
                    for (int k = 0; k < 5; ++k) img.disc(8 + k * 4.0f, 22 - k * 3.0f - f.phase, 4 + (k % 2), Rgb{150, 150, 150}.scaled(0.8f + k * 0.08f));
                    break;
                case Kind::Gas:
                    for (int k = 0; k < 6; ++k) img.disc(6 + k * 4.0f, 16 + std::sin((k + f.phase) * 1.2f) * 6, 4, Rgb{150, 200, 60});
                    break;
            }
        });
        t.set(flag::not_moveable).set(flag::animate_always);
        // Fire and energy shine, the other kinds don't. The level depends on the kind and not on
        // size, so the small fire field is as bright as the big one.
        if (fd.kind == Kind::Fire || fd.kind == Kind::Energy) {
            t.set(flag::light);
            t.light_level = fd.kind == Kind::Fire ? 6 : 4;
            t.light_color = fd.kind == Kind::Fire ? cube(5, 3, 1) : cube(2, 4, 5);
        }
    }
    c.item(ids::ashes, "ashes", {}, [](Image& img, const Frame&) {
        img.ellipse(16, 20, 11, 6, Rgb{70, 66, 64});
        img.grain(0, 0, 32, 32, 0.3f, 2120);
        img.disc(13, 19, 1.2f, Rgb{230, 90, 30});
    }).set(flag::not_moveable);
    c.item(ids::rubble, "rubble", {}, [](Image& img, const Frame&) {
        for (int k = 0; k < 8; ++k)
            img.ellipse(6 + noise01(static_cast<std::uint32_t>(k), 1, 2125) * 20, 10 + noise01(static_cast<std::uint32_t>(k), 2, 2125) * 16, 3, 2.2f, colors::stone.scaled(0.8f + k * 0.04f));
        img.outline();
    }).set(flag::not_moveable);
}

}  // namespace

void add_nature(Content& c) {
    add_trees(c);
    add_rocks(c);
    // Small content ends here with trees and rocks. Code that places stairs, corpses or fields
    // can't count on this function to have added them in that case.
    if (c.small()) return;
    add_passages(c);
    add_corpses(c);
    add_fields(c);
}

}  // namespace kemu::assetgen
