// Things people make and put in rooms: furniture, light sources, things that hang on walls and animated
// decorations.

#include <cmath>

#include "assetgen/ids.hpp"
#include "assetgen/paint.hpp"
#include "dat/things.hpp"

namespace kemu::assetgen {

namespace flag = kemu::dat::flag;

namespace {

// The legs start 2 px above the lower edge of the top and are drawn first, so the planks hide the
// joint. With y = 8 and h = 16 they span y 22 to 30, of which 6 px show. The width is part of the
// plank seed, so the two table sizes pass different seeds.
void table(Image& img, int x, int y, int w, int h, Rgb wood) {
    img.rect(x + 2, y + h - 2, 2, 8, wood.scaled(0.6f)), img.rect(x + w - 4, y + h - 2, 2, 8, wood.scaled(0.6f));
    paint_planks(img, x, y, w, h, wood, false, static_cast<std::uint32_t>(x + w));
    img.outline();
}

// facing is 0 to 3 for north, east, south and west, the order of the names in add_furniture. Seat
// and legs are the same for all four, and the back rest is painted over them.
void chair(Image& img, int facing, Rgb wood) {
    // The back rest is on the side the chair faces away from.
    img.rect(10, 14, 12, 10, wood);
    img.rect(10, 24, 2, 6, wood.scaled(0.6f)), img.rect(20, 24, 2, 6, wood.scaled(0.6f));
    switch (facing) {
        // A chair facing north is seen from behind, so its back hangs below the seat and hides
        // most of the legs.
        case 0: img.rect(10, 22, 12, 2, wood.scaled(0.7f)); img.rect(10, 24, 12, 5, wood.scaled(0.8f)); break;
        case 1: img.rect(10, 4, 3, 20, wood.scaled(0.8f)); break;
        case 2: img.rect(10, 4, 12, 10, wood.scaled(0.8f)); break;
        default: img.rect(19, 4, 3, 20, wood.scaled(0.8f)); break;
    }
    img.outline();
}

// Adds the movable and fixed pieces one by one. A reference returned by c.item is finished with
// before the next item is added; keep it that way, because a growing vector moves its elements.
// Where a painter passes a number as its last seed argument it is usually the item's id, which
// keeps the grain of different pieces apart.
void add_furniture(Content& c) {
    // Returns the type it was given, so further flags can be chained to the call. Pieces that
    // should not stop a walker, such as the chairs, the stool and the crate, do not go through it.
    const auto furniture = [](ThingDef& t) -> ThingDef& { return t.set(flag::blocks_walking).set(flag::blocks_path); };
    ThingDef& small = furniture(c.item(ids::small_table, "small table", {}, [](Image& img, const Frame&) { table(img, 6, 8, 20, 16, colors::wood); }));
    // set returns the whole ThingDef, so the same statement can raise the flag and fill the field
    // of the same name. The flag alone would write a height of 0, the field alone nothing.
    small.set(flag::elevation).elevation = 8;
    ThingDef& large = furniture(c.item(ids::large_table, "large table", Dims{.w = 2}, [](Image& img, const Frame&) { table(img, 6, 8, 52, 16, colors::wood); }));
    large.set(flag::elevation).elevation = 8;
    const char* facings[] = {"chair (north)", "chair (east)", "chair (south)", "chair (west)"};
    for (int f = 0; f < 4; ++f) {
        // f is the offset from the first id, the index of the name and the facing to draw at once.
        // The four chair ids therefore have to be consecutive and in the order north, east, south,
        // west.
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
    // Two squares high, so the picture has 64 rows and the planks run from y = 10 to 60. The dark
    // strip in the middle parts the doors, with a knob on either side.
    furniture(c.item(388, "wardrobe", Dims{.h = 2}, [](Image& img, const Frame&) {
        paint_planks(img, 4, 10, 24, 50, colors::dark_wood, true, 388);
        img.rect(15, 10, 2, 50, colors::dark_wood.scaled(0.5f));
        img.disc(13, 34, 1, colors::gold), img.disc(19, 34, 1, colors::gold);
        img.outline();
    })).set(flag::not_moveable).set(flag::wrapable);
    furniture(c.item(389, "bookcase", Dims{.h = 2}, [](Image& img, const Frame&) {
        paint_planks(img, 3, 8, 26, 54, colors::dark_wood, true, 389);
        for (int shelf = 0; shelf < 4; ++shelf) {
            // The four shelves start at y = 12, 24, 36 and 48, with the board 9 px further down.
            const int y = 12 + shelf * 12;
            img.rect(5, y + 9, 22, 2, colors::wood);
            for (int b = 0; b < 7; ++b) {
                // Red lies between 80 and 229 and green between 40 and 159, picked by the book's
                // place. The last argument, 9 or 10, keeps the two channels from following each
                // other, and nothing depends on the run, so the bookcase comes out alike each
                // time.
                const Rgb book = Rgb{static_cast<int>(80 + hash3(static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(shelf), 9) % 150),
                                     static_cast<int>(40 + hash3(static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(shelf), 10) % 120), 60};
                // Odd books start 1 px lower and are 1 px shorter, so the tops vary while all of
                // them stand on the board at y + 9.
                img.rect(6 + b * 3, y + 1 + (b % 2), 2, 8 - (b % 2), book);
            }
        }
        img.outline();
    })).set(flag::not_moveable);
    furniture(c.item(ids::bed, "bed", Dims{.w = 2}, [](Image& img, const Frame&) {
        // The frame comes first, then pillow, blanket and the lighter fold on top of the blanket's
        // upper edge. Drawn in another order, the later piece would hide the earlier one.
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
    ThingDef& barrel = furniture(c.item(ids::barrel, "barrel", {}, [](Image& img, const Frame&) {
        img.ellipse(16, 18, 10, 12, colors::wood);
        paint_planks(img, 7, 7, 18, 22, colors::wood, true, 392);
        // The hoops are 20 px wide against 18 px of planks, so they stick out by 1 px on both
        // sides. The lid follows last to cover the upper ends of the planks.
        img.rect(6, 10, 20, 2, colors::iron.scaled(0.6f)), img.rect(6, 24, 20, 2, colors::iron.scaled(0.6f));
        img.ellipse(16, 7, 9, 3, colors::wood.scaled(1.2f));
        img.outline();
    }));
    barrel.set(flag::elevation).elevation = 16;
    ThingDef& crate = c.item(ids::crate, "crate", {}, [](Image& img, const Frame&) {
        paint_planks(img, 5, 8, 22, 20, colors::wood, false, 393);
        img.line(5, 8, 27, 28, 2, colors::wood.scaled(0.7f));
        img.rect(5, 8, 22, 2, colors::wood.scaled(0.6f));
        img.outline();
    });
    // Several flags can be chained before the payload is assigned, since the assignment applies to
    // the ThingDef that the last set returns. The crate is as high as the barrel, twice the height
    // of a table.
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
    // Masonry and mouth are the same in all 3 frames; only the flame receives the phase. It is
    // painted after the black mouth, which would otherwise hide it.
    ThingDef& oven = furniture(c.item(396, "oven", Dims{.phases = 3}, [](Image& img, const Frame& f) {
        paint_masonry(img, 3, 4, 26, 26, Rgb{160, 80, 60}, Rgb{120, 110, 100}, 8, 4, 396);
        img.ellipse(16, 22, 7, 6, colors::black);
        paint_flame(img, 16, 28, 8, f.phase, 396);
        img.outline();
    }));
    oven.set(flag::not_moveable).set(flag::light).set(flag::animate_always);
    // The same colour, cube(5, 3, 1), serves the torches, the campfire and the brazier, while the
    // candles and lamps in add_lights use cube(5, 4, 2).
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
        // Grooves at x = 11, 14, 17 and 20, inside the shaft that spans 9 to 23.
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
        // Painted after the post, whose top 2 px it hides, and before the two lines of writing.
        paint_planks(img, 4, 4, 24, 12, colors::wood, false, 401);
        img.rect(7, 8, 18, 1, colors::black), img.rect(7, 11, 12, 1, colors::black);
        img.outline();
    });
    // The help number reaches the type file only together with its flag; it is the payload of that
    // flag.
    sign.set(flag::blocks_walking).set(flag::not_moveable).set(flag::lens_help).lens_help = 1112;
    c.item(402, "gravestone", {}, [](Image& img, const Frame&) {
        img.rect(8, 10, 16, 18, Rgb{140, 140, 146});
        // The disc has the stone's colour, is centred on its upper edge and is as wide as the
        // slab, so the two merge into a slab with a round top.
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
        // The end triangles meet the middle part at x = 14 and x = 58, giving a long six-sided
        // box.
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
    // One loop makes both directions, id 406 horizontal and 407 vertical. The boards stand 10 px
    // apart at 2, 12 and 22, and the rails run over the full 32 px so that fences on neighbouring
    // squares join without a gap.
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
        paint_foliage(img, 16, 14, 8, colors::leaf, 408);
        img.outline();
    }).set(flag::pickupable).set(flag::blocks_path);
    // The two positions of a lever are two types; using one turns it into the other.
    for (int pulled = 0; pulled < 2; ++pulled) {
        ThingDef& lever = c.item(pulled ? ids::pulled_lever : ids::lever, pulled ? "pulled lever" : "lever", {},
                                 [pulled](Image& img, const Frame&) {
                                     // The foot of the handle stays at x = 16 and the tip swings 8
                                     // px to either side, so the two pictures mirror each other.
                                     const float tip = pulled ? 24.0f : 8.0f;
                                     img.rect(10, 22, 12, 6, colors::stone);
                                     img.line(16, 23, tip, 8, 2, colors::iron);
                                     img.disc(tip, 8, 2.5f, Rgb{200, 40, 40});
                                     img.outline();
                                 });
        // The action value belongs to the usable flag and is written with it. Both lever types get
        // the same flags and value and differ in id, name and picture.
        lever.set(flag::force_use).set(flag::not_moveable).set(flag::usable).usable_action = 1;
    }
    c.item(411, "wall switch", {}, [](Image& img, const Frame&) {
        img.rect(12, 10, 8, 12, colors::iron.scaled(0.8f));
        img.rect(15, 12, 2, 5, Rgb{200, 40, 40});
        img.outline();
    }).set(flag::force_use).set(flag::not_moveable).set(flag::hangable);
    c.item(412, "pressure plate", {}, [](Image& img, const Frame&) {
        img.rect(8, 8, 16, 16, colors::stone.scaled(0.8f));
        // One pixel smaller on each side than the square below it, so a dark rim remains. No
        // outline follows, which keeps the plate looking flat on the floor.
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
        // Three handles, at y = 9, 16 and 23, one for each drawer.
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
        // Six threads, a sixth of a turn apart, with rings at radius 4, 8 and 12 across them. The
        // web gets no outline, as that would thicken its 1 px lines.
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
    // The cloth and lens help flags are set while their fields keep the default, so the writer
    // still emits a two-byte zero for each. Dropping those bytes would shift the rest of the
    // record.
    idol.set(flag::pickupable).set(flag::top_effect).set(flag::default_action).set(flag::cloth).set(flag::lens_help);
    // All eight values are written after the flag byte, with no count in front, so the array's
    // length is part of the format.
    idol.default_action = {1, 2, 3, 4, 5, 6, 7, 8};
    // These bits have no case in write_payload and produce a bare byte each: 41, 48, 56 and 64.
    idol.set(40).set(47).set(55).set(63);
    // Both values lie within the 65 to 254 that encode_flags asserts.
    idol.extra_flag_bytes = {70, 200};
}

// Adds light sources, then the things that hang on walls. Torch and candle exist as separate lit
// and unlit types, and the lit ones carry the light flag. The pictures with several phases change
// in the flame or cloth while the body stays still.
void add_lights(Content& c) {
    // Sets the flag and both payload values together, so that neither can be forgotten, and hands
    // the type back for more flags.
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
        // The flame takes the phase, which makes the 3 frames differ; animate_always below keeps
        // them running.
        paint_flame(img, 20, 13, 11, f.phase, 441);
        img.outline(0.7f);
    }), 6, cube(5, 3, 1)).set(flag::pickupable).set(flag::animate_always);
    c.item(ids::candle, "candle", {}, [](Image& img, const Frame&) {
        img.rect(14, 14, 5, 14, Rgb{240, 236, 210});
        img.rect(16, 11, 1, 3, colors::black);
        img.outline();
    }).set(flag::pickupable);
    light(c.item(ids::lit_candle, "lit candle", Dims{.phases = 2}, [](Image& img, const Frame& f) {
        // The lit candle is 2 px shorter than the unlit one, as if burnt down, and its flame is
        // placed at the new top edge, y = 16.
        img.rect(14, 16, 5, 12, Rgb{240, 236, 210});
        paint_flame(img, 16.5f, 16, 6, f.phase, 443);
        img.outline(0.7f);
    }), 3, cube(5, 4, 2)).set(flag::pickupable).set(flag::animate_always);
    light(c.item(ids::candelabrum, "candelabrum", Dims{.phases = 2}, [](Image& img, const Frame& f) {
        img.rect(15, 14, 3, 14, colors::gold), img.rect(9, 27, 15, 2, colors::gold);
        img.rect(6, 14, 21, 2, colors::gold);
        for (int k = 0; k < 3; ++k) {
            img.rect(6 + k * 9, 9, 3, 5, Rgb{240, 236, 210});
            // The flames sit over the middle of the candles, at x = 7.5, 16.5 and 25.5. Adding k
            // puts the middle one in the opposite phase to its neighbours, as there are just 2
            // phases.
            paint_flame(img, 7.5f + k * 9, 9, 5, f.phase + k, 444);
        }
        img.outline(0.7f);
    }), 5, cube(5, 4, 2)).set(flag::pickupable).set(flag::animate_always);
    light(c.item(ids::oil_lamp, "oil lamp", {}, [](Image& img, const Frame&) {
        img.ellipse(15, 22, 9, 5, colors::gold);
        img.ring(24, 20, 3, 1, colors::gold);
        // The phase is fixed at 0 because the lamp has a single picture; for the same reason it
        // does not get animate_always.
        paint_flame(img, 9, 19, 6, 0, 445);
        img.outline(0.7f);
    }), 4, cube(5, 4, 2)).set(flag::pickupable);
    ThingDef& fire = light(c.item(ids::campfire, "campfire", Dims{.phases = 4}, [](Image& img, const Frame& f) {
        img.line(6, 28, 26, 22, 3, colors::dark_wood), img.line(6, 22, 26, 28, 3, colors::dark_wood);
        paint_flame(img, 16, 26, 20, f.phase, 446);
        img.outline(0.7f);
    }), 7, cube(5, 3, 1));
    // The fire gets blocks_path but, unlike the furniture, not blocks_walking.
    fire.set(flag::blocks_path).set(flag::not_moveable).set(flag::animate_always);
    ThingDef& brazier = light(c.item(ids::brazier, "brazier", Dims{.phases = 3}, [](Image& img, const Frame& f) {
        img.line(10, 30, 14, 20, 2, colors::iron.scaled(0.5f)), img.line(22, 30, 18, 20, 2, colors::iron.scaled(0.5f));
        img.ellipse(16, 18, 10, 4, colors::iron.scaled(0.6f));
        // Legs and bowl are drawn before the flame, so that the fire rises in front of the bowl's
        // rim.
        paint_flame(img, 16, 17, 13, f.phase, 447);
        img.outline(0.7f);
    }), 6, cube(5, 3, 1));
    // The colour given here is separate from the light colour set above: cube(5, 3, 0) against
    // cube(5, 3, 1).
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
        // Overrides whatever the caller put into px, because the painter below needs the three
        // patterns. The other dimensions, such as phases, are kept.
        d.px = 3;
        // draw is copied into the painter, since the callers pass temporary lambdas that end with
        // the statement.
        ThingDef& t = c.item(id, name, d, [draw](Image& img, const Frame& f) {
            // The piece is drawn once on a picture of its own and then placed, so one drawing
            // function serves floor and both walls. Those functions need not know the pattern, and
            // they leave out the outline, which is added after placing.
            Image piece(32, 32);
            draw(piece, f);
            // The 32 columns are pressed into 12 by whole-number division: column 0 goes to x = 18
            // and column 31 to 18 + 11 = 29. Two or three source columns share a target and the
            // rightmost opaque one wins. Clear pixels are skipped so that they do not wipe out a
            // neighbour already copied.
            if (f.x == 2) {
                // Squeezed onto the vertical wall's face.
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x)
                        if (piece.opaque(x, y)) img.set(18 + x * 12 / 32, y, piece.at(x, y));
            } else {
                // On the horizontal wall the piece moves up 2 px, on the floor it moves down 4 px.
                img.blit(piece, 0, f.x == 1 ? -2 : 4);
            }
            img.outline(0.7f);
        });
        // Every hanging piece can be picked up; callers add light, usable or animation flags to
        // the returned type.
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
    // i selects the name, the background, the scene and the offset from the first painting id, so
    // the array, the switch and the four consecutive ids have to stay in step. A fifth painting
    // would fall into the default scene.
    for (int i = 0; i < 4; ++i) {
        const Rgb bg = paintings[i].second;
        hanging(static_cast<std::uint16_t>(ids::painting_first + i), paintings[i].first, [bg, i](Image& img, const Frame&) {
            img.rect(5, 6, 22, 18, colors::gold.scaled(0.8f));
            // Leaves 2 px of the gold frame on each side. The scenes below stay within this area,
            // x 7 to 25 and y 8 to 22, and so never paint over the frame.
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
    for (int i = 0; i < 3; ++i) {
        // Copied out of the array so that the painter owns its colour.
        const Rgb cloth = tapestries[i].second;
        hanging(static_cast<std::uint16_t>(457 + i), tapestries[i].first, [cloth](Image& img, const Frame&) {
            img.rect(9, 4, 14, 24, cloth);
            img.rect(8, 3, 16, 2, colors::dark_wood);
            img.triangle(9, 28, 23, 28, 16, 31, cloth);
            img.rect(12, 10, 8, 8, colors::gold.scaled(0.9f));
            // Fills the middle of the gold square with cloth colour again, which turns it into a 2
            // px wide frame.
            img.rect(14, 12, 4, 4, cloth);
        });
    }
    hanging(460, "mirror", [](Image& img, const Frame&) {
        img.ellipse(16, 16, 8, 11, colors::gold);
        // The glass is 2 px smaller in both radii than the gold ellipse, leaving a rim.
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
                // Shifts each row sideways along a sine wave, by at most 1 px after rounding. Row
                // 5 moves by 1, 0 and -1 over the three phases: the sines of 1.75, 3.15 and 4.55
                // times 1.5 are about 1.48, -0.01 and -1.48. A phase adds 4 rows to the argument,
                // so the wave travels upwards.
                const int sway = static_cast<int>(std::round(std::sin((y + f.phase * 4) * 0.35f) * 1.5f));
                // Rows 6, 12, 18 and 24 are darker and look like folds.
                img.rect(10 + sway, y, 12, 1, y % 6 == 0 ? cloth.scaled(0.8f) : cloth);
            }
            // The emblem keeps its place while the cloth sways behind it.
            img.disc(16, 14, 3, colors::gold);
        }, Dims{.phases = 3}).set(flag::animate_always);
    }
    hanging(464, "antler trophy", [](Image& img, const Frame&) {
        img.ellipse(16, 18, 4, 6, Rgb{140, 100, 60});
        const Rgb horn{230, 220, 190};
        // The second pair of lines mirrors the first about x = 16, so a change to one antler has
        // to be made to the other with x replaced by 32 - x.
        img.line(14, 14, 6, 4, 1.5f, horn), img.line(10, 9, 6, 10, 1.5f, horn);
        img.line(18, 14, 26, 4, 1.5f, horn), img.line(22, 9, 26, 10, 1.5f, horn);
    });
    hanging(465, "wreath", [](Image& img, const Frame&) {
        img.ring(16, 16, 9, 4, colors::leaf);
        img.grain(4, 4, 24, 24, 0.3f, 465);
        img.disc(16, 25, 2, Rgb{200, 30, 40});
    });
}

// Adds the fixtures that move without being touched. Their frames are computed from the phase, and
// several rely on the exact number of phases to return to the first frame without a jump, so
// change the formula along with the phases.
void add_animated_decor(Content& c) {
    ThingDef& fountain = c.item(ids::fountain, "fountain", Dims{.w = 2, .h = 2, .phases = 4}, [](Image& img, const Frame& f) {
        img.ellipse(34, 44, 26, 16, colors::stone);
        img.ellipse(34, 43, 22, 12, colors::water);
        img.rect(31, 20, 6, 24, colors::stone);
        img.ellipse(34, 20, 8, 4, colors::stone.scaled(1.1f));
        for (int k = 0; k < 6; ++k) {
            // Six jets, a sixth of a turn apart, turned a little further in each phase.
            const float a = k * pi / 3 + f.phase * 0.3f;
            // Ten dots follow a parabola: they start at y = 18, peak near y = 16.3 at s = 4 and
            // have fallen to about 19.6 at s = 9, 14.4 px out. The angle affects x alone, so all
            // jets have the same height, as seen from the side.
            for (int s = 0; s < 10; ++s)
                img.set(static_cast<int>(34 + std::cos(a) * s * 1.6f), static_cast<int>(18 - s * 0.9f + s * s * 0.12f),
                        Rgb{170, 210, 255});
        }
        // Ripples at x = 20, 27, 34, 41 and 48 with radii from 1.5 to 4.5. The remainder by 4
        // matches the 4 phases, so each ripple grows, starts again and closes the loop.
        for (int k = 0; k < 5; ++k)
            img.ring(34 + (k - 2) * 7.0f, 43, 1.5f + static_cast<float>((k + f.phase) % 4), 1, Rgb{150, 190, 245});
        img.outline(0.7f);
    });
    set_obstacle(fountain, cube(1, 2, 5));
    fountain.set(flag::animate_always);
    ThingDef& portal = c.item(ids::portal, "portal", Dims{.phases = 4}, [](Image& img, const Frame& f) {
        // Ellipses from large to small, each leaving a band of the previous one visible.
        // Brightness is 0.7 to 1.3, as r is odd: r = 13 gives 1.1 in the first phase. Four phases
        // add 8 in all, the divisor of the remainder, so the bands run on without a jump.
        for (int r = 13; r > 0; r -= 2) img.ellipse(16, 18, static_cast<float>(r), r * 0.7f, Rgb{120, 60, 200}.scaled(0.6f + ((r + f.phase * 2) % 8) * 0.1f));
        for (int k = 0; k < 4; ++k) {
            // A phase turns the sparkles by an eighth of pi. After four phases that is a quarter
            // turn, where each has reached the starting place of the next.
            const float a = k * pi / 2 + f.phase * pi / 8;
            paint_sparkle(img, 16 + std::cos(a) * 9, 18 + std::sin(a) * 6, 2, Rgb{230, 200, 255});
        }
    });
    // Nothing here blocks walking, unlike the fountain, so a player can step onto the square.
    // Light and minimap flags both need the values set on the next line.
    portal.set(flag::not_moveable).set(flag::animate_always).set(flag::top_effect).set(flag::light).set(flag::minimap);
    portal.light_level = 5, portal.light_color = cube(4, 2, 5), portal.minimap_color = cube(5, 0, 5);
    ThingDef& orb = c.item(492, "glowing orb", Dims{.phases = 4}, [](Image& img, const Frame& f) {
        img.rect(10, 22, 12, 8, colors::stone);
        // The radius alternates between 6 and 7 px, which makes the orb pulse, while the sparkle
        // moves from x = 9 to 21.
        paint_ball(img, 16, 15, 6.0f + (f.phase % 2), Rgb{90, 200, 250});
        paint_sparkle(img, 9 + f.phase * 4.0f, 8, 2, colors::white);
        img.outline(0.7f);
    });
    set_obstacle(orb, cube(1, 4, 5));
    orb.set(flag::light).set(flag::animate_always);
    orb.light_level = 4, orb.light_color = cube(1, 4, 5);
    ThingDef& cauldron = c.item(493, "bubbling cauldron", Dims{.phases = 3}, [](Image& img, const Frame& f) {
        // The fire comes first, so that the pot hides the part of it that reaches behind the
        // belly.
        paint_flame(img, 16, 31, 8, f.phase, 493);
        img.ellipse(16, 19, 12, 9, Rgb{50, 50, 56});
        img.ellipse(16, 13, 11, 4, Rgb{80, 200, 60});
        // Each bubble steps through y = 12, 9 and 6, one step ahead of its left neighbour. Three
        // steps fit the 3 phases, so the loop closes.
        for (int k = 0; k < 3; ++k) img.ring(10 + k * 6.0f, 12 - ((k + f.phase) % 3) * 3.0f, 2, 1, Rgb{150, 240, 120});
        img.outline(0.7f);
    });
    set_obstacle(cauldron, cube(1, 4, 1));
    cauldron.set(flag::animate_always).set(flag::fluid_container);
}
}  // namespace

void add_furnishings(Content& c) {
    // The small set gets no furnishings at all, whereas add_effects and add_missiles still give it
    // one entry each.
    if (c.small()) return;
    add_furniture(c);
    add_lights(c);
    add_animated_decor(c);
}

}  // namespace kemu::assetgen
