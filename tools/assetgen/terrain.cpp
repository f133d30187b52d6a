// Grounds, the borders that soften the edge between two grounds, and walls with their windows and doors.

#include <cmath>

#include "assetgen/ids.hpp"
#include "assetgen/paint.hpp"
#include "dat/things.hpp"

namespace kemu::assetgen {

namespace flag = kemu::dat::flag;

namespace {

// Holds what is chosen by hand for each ground. Variants, animation and light are not columns
// here: add_grounds derives them from the kind.
struct GroundRow {
    std::uint16_t id;
    const char* name;
    Ground kind;
    std::uint16_t speed;
    std::uint16_t minimap;  // index into the 6 x 6 x 6 colour cube
    // Also set for the void. Lava and swamp stay walkable.
    bool blocks;            // water cannot be walked on
};


// Minimap colours are not unique: gravel, cobblestone and rock floor share one, so a colour cannot
// identify its ground.
const GroundRow ground_rows[] = {
    {ids::grass, "grass", Ground::Grass, 150, cube(0, 3, 0), false},
    {ids::dark_grass, "dark grass", Ground::DarkGrass, 150, cube(0, 2, 0), false},
    {ids::dry_grass, "dry grass", Ground::DryGrass, 160, cube(2, 3, 1), false},
    {ids::jungle_grass, "jungle grass", Ground::JungleGrass, 200, cube(0, 3, 1), false},
    {ids::dirt, "dirt", Ground::Dirt, 160, cube(2, 1, 0), false},
    {ids::mud, "mud", Ground::Mud, 250, cube(1, 1, 0), false},
    {ids::sand, "sand", Ground::Sand, 200, cube(5, 4, 3), false},
    {ids::desert_sand, "desert sand", Ground::DesertSand, 220, cube(5, 4, 2), false},
    {ids::gravel, "gravel", Ground::Gravel, 140, cube(2, 2, 2), false},
    {ids::stone_floor, "stone floor", Ground::StoneFloor, 100, cube(3, 3, 3), false},
    {ids::cobblestone, "cobblestone", Ground::Cobblestone, 110, cube(2, 2, 2), false},
    {ids::white_marble_floor, "white marble floor", Ground::WhiteMarble, 100, cube(5, 5, 5), false},
    {ids::black_marble_floor, "black marble floor", Ground::BlackMarble, 100, cube(1, 1, 1), false},
    {ids::wooden_floor, "wooden floor", Ground::Wood, 120, cube(3, 2, 1), false},
    {ids::dark_wooden_floor, "dark wooden floor", Ground::DarkWood, 120, cube(2, 1, 0), false},
    {ids::parquet, "parquet", Ground::Parquet, 120, cube(3, 2, 1), false},
    {ids::red_carpet, "red carpet", Ground::RedCarpet, 100, cube(3, 0, 0), false},
    {ids::blue_carpet, "blue carpet", Ground::BlueCarpet, 100, cube(0, 0, 3), false},
    {ids::green_carpet, "green carpet", Ground::GreenCarpet, 100, cube(0, 2, 0), false},
    {ids::snow, "snow", Ground::Snow, 220, cube(5, 5, 5), false},
    {ids::ice, "ice", Ground::Ice, 130, cube(4, 5, 5), false},
    {ids::cave_floor, "cave floor", Ground::Cave, 150, cube(2, 1, 1), false},
    {ids::rock_floor, "rock floor", Ground::Rock, 140, cube(2, 2, 2), false},
    {ids::swamp, "swamp", Ground::Swamp, 300, cube(1, 2, 0), false},
    {ids::water, "water", Ground::Water, 500, cube(0, 1, 4), true},
    {ids::deep_water, "deep water", Ground::DeepWater, 500, cube(0, 0, 3), true},
    {ids::lava, "lava", Ground::Lava, 400, cube(5, 2, 0), false},
    {ids::void_ground, "void", Ground::Void, 1000, 0, true},
    {ids::flower_meadow, "flower meadow", Ground::Meadow, 150, cube(1, 3, 0), false},
    {ids::tiled_floor, "tiled floor", Ground::Tiles, 100, cube(4, 3, 2), false},
};

// Registers one item per table row, with a painter that draws whichever pattern and phase it is
// asked for.
void add_grounds(Content& c) {
    for (const auto& row : ground_rows) {
        // No kind is both animated and varied, so a ground needs at most four pictures: four
        // phases or a 2 x 2 set of patterns.
        const bool animated = row.kind == Ground::Water || row.kind == Ground::DeepWater || row.kind == Ground::Lava;
        // Grass and floors get four variants so large areas do not look stamped.
        const bool variants = row.kind == Ground::Grass || row.kind == Ground::DarkGrass || row.kind == Ground::Dirt ||
                              row.kind == Ground::Sand || row.kind == Ground::Snow;
        Dims d;
        if (variants) d.px = 2, d.py = 2;
        if (animated) d.phases = 4;
        // The painter copies the kind, so it does not depend on the loop's row. For the varied
        // grounds, y * 2 + x numbers the patterns 0 to 3: x = 1, y = 1 asks for variant 3.
        ThingDef& t = c.item(row.id, row.name, d, [kind = row.kind](Image& img, const Frame& f) {
            paint_ground(img, kind, f.y * 2 + f.x, f.phase);
        });
        t.set(flag::ground).set(flag::minimap).set(flag::not_moveable).set(flag::full_ground);
        t.ground_speed = row.speed;
        t.minimap_color = row.minimap;
        // Both flags go together, so a ground that stops walking is also closed to path finding.
        if (row.blocks) t.set(flag::blocks_walking).set(flag::blocks_path);
        if (animated) t.set(flag::animate_always);
        // Lava is the one ground that gives light, in the same colour as its minimap entry.
        if (row.kind == Ground::Lava) {
            t.set(flag::light);
            t.light_level = 5, t.light_color = cube(5, 2, 0);
        }
    }
}

// Which pixels of an edge shape belong to the border: the band's inner boundary wanders with the noise.
bool in_border(int shape, int x, int y, std::uint32_t seed) {
    // The division by 3 gives neighbouring pixels one shared depth, so the edge moves in small
    // steps instead of single-pixel noise. A noise value of 0.5 gives depth 7, which takes in the
    // pixels 0 to 6 away from the edge.
    const auto depth = [&](int along) {
        return 5.0f + noise01(static_cast<std::uint32_t>(along / 3), 7, seed) * 4.0f;
    };
    // North and south wander with x, east and west with y. For one seed, opposite bands therefore
    // have the same depth at the same position along the edge.
    const bool n = y < depth(x), e = (31 - x) < depth(y), s = (31 - y) < depth(x), w = x < depth(y);
    // A ragged quarter disc around a corner pixel. The radius depends on x + y, so pixels on one
    // anti-diagonal share it. With zero noise it is 9: (6, 6) lies about 8.5 from the north-west
    // corner and is inside, (7, 7) at 9.9 is not.
    const auto corner = [&](int cx, int cy) {
        return std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy)) < 9.0f + noise01(static_cast<std::uint32_t>(x + y), 8, seed) * 3.0f;
    };
    // 0 to 3 are single bands, 4 to 7 outer corners clockwise from the north-west, and 8 to 11 two
    // joined bands. The numbering must match the shape names in add_borders; the default takes 11
    // and also catches any other value.
    switch (shape) {
        case 0: return n;
        case 1: return e;
        case 2: return s;
        case 3: return w;
        case 4: return corner(0, 0);
        case 5: return corner(31, 0);
        case 6: return corner(31, 31);
        case 7: return corner(0, 31);
        case 8: return n || w;
        case 9: return n || e;
        case 10: return s || e;
        default: return s || w;
    }
}

// Registers one border item for every pairing of terrain and shape. Each is a ground texture cut
// to the outline that in_border gives.
void add_borders(Content& c) {
    struct Terrain {
        ids::BorderTerrain id;
        const char* name;
        Ground ground;
    };
    // Shore reuses the sand texture and cave the rock one. Shore still differs from sand, as its
    // id changes the outline seed and it gets foam.
    const Terrain terrains[] = {
        {ids::BorderTerrain::Grass, "grass", Ground::Grass}, {ids::BorderTerrain::Sand, "sand", Ground::Sand},
        {ids::BorderTerrain::Dirt, "dirt", Ground::Dirt},    {ids::BorderTerrain::Snow, "snow", Ground::Snow},
        {ids::BorderTerrain::Shore, "shore", Ground::Sand},  {ids::BorderTerrain::Lava, "lava", Ground::Lava},
        {ids::BorderTerrain::Swamp, "swamp", Ground::Swamp}, {ids::BorderTerrain::Cave, "cave", Ground::Rock},
    };
    // Indexed by shape number, so the order must follow the switch in in_border and there must be
    // a name for each of ids::border_shapes.
    const char* shapes[] = {"north", "east", "south", "west", "north-west corner", "north-east corner",
                            "south-east corner", "south-west corner", "north-west inner corner",
                            "north-east inner corner", "south-east inner corner", "south-west inner corner"};
    for (const auto& terrain : terrains) {
        for (int shape = 0; shape < ids::border_shapes; ++shape) {
            const bool shore = terrain.id == ids::BorderTerrain::Shore;
            ThingDef& t = c.item(ids::border(terrain.id, shape), std::string(terrain.name) + " border " + shapes[shape], {},
                                 [&, shape](Image& img, const Frame&) {
                                     // The texture is painted whole on a scratch image, because
                                     // paint_ground fills everything it is given. Only pixels
                                     // within the outline are then copied, and the rest of img is
                                     // left as it was.
                                     Image tex(32, 32);
                                     // The shape number doubles as the texture variant. The phase
                                     // is fixed at 0, so a lava or swamp border is a still
                                     // picture.
                                     paint_ground(tex, terrain.ground, shape, 0);
                                     // The seed leaves out the shape, so all shapes of a terrain
                                     // share one outline: the north band and the north-west inner
                                     // corner have the same depth at the same x.
                                     const std::uint32_t seed = static_cast<std::uint32_t>(terrain.id) * 31 + 5;
                                     for (int y = 0; y < 32; ++y)
                                         for (int x = 0; x < 32; ++x)
                                             if (in_border(shape, x, y, seed)) img.set(x, y, tex.at(x, y));
                                     // A shore has a line of foam where the sand meets the water.
                                     if (shore) {
                                         // Foam goes on opaque pixels with a clear neighbour.
                                         // Recolouring keeps them opaque, so working in place does
                                         // not change the test for later pixels.
                                         for (int y = 0; y < 32; ++y)
                                             for (int x = 0; x < 32; ++x)
                                                 if (img.opaque(x, y) && (!img.opaque(x - 1, y) || !img.opaque(x + 1, y) ||
                                                                          !img.opaque(x, y - 1) || !img.opaque(x, y + 1)))
                                                     img.set(x, y, colors::white.scaled(0.95f));
                                     }
                                 });
            t.set(flag::border).set(flag::not_moveable).set(flag::ignore_look);
        }
    }
}

// Draws one wall piece, hugging the right and bottom of the square. A horizontal wall fills rows
// 12 to 31 under a cap on rows 10 to 12; a vertical one fills columns 20 to 31 beside a cap on
// columns 18 to 20. Whatever the piece does not cover is left untouched.
void wall_band(Image& img, ids::WallPiece piece, ids::WallMaterial m, std::uint32_t seed) {
    // Fills a rectangle with the wall's material, so the piece shapes below need not know how each
    // material is drawn.
    const auto face = [&](int x, int y, int w, int h) {
        switch (m) {
            case ids::WallMaterial::Stone: paint_masonry(img, x, y, w, h, colors::stone, colors::dark_stone, 10, 6, seed); break;
            case ids::WallMaterial::Brick: paint_masonry(img, x, y, w, h, Rgb{168, 72, 52}, Rgb{200, 190, 170}, 8, 4, seed); break;
            case ids::WallMaterial::Wood: paint_planks(img, x, y, w, h, colors::wood, true, seed); break;
            case ids::WallMaterial::Rock:
                img.rect(x, y, w, h, Rgb{104, 96, 88});
                // The grain works on the flat fill, so it has to come after the rectangle.
                img.grain(x, y, w, h, 0.25f, seed);
                break;
            case ids::WallMaterial::Hedge:
                img.rect(x, y, w, h, colors::leaf);
                img.grain(x, y, w, h, 0.3f, seed);
                break;
            case ids::WallMaterial::Marble: paint_masonry(img, x, y, w, h, Rgb{228, 226, 220}, Rgb{180, 176, 170}, 16, 8, seed); break;
            case ids::WallMaterial::Iron:
                // Bars two pixels wide repeat every four, and the gaps stay unpainted so a fence
                // can be seen through. For a horizontal fence the two rails fall on rows 14 and 15
                // and rows 28 and 29.
                for (int i = x; i < x + w; i += 4) img.rect(i + 1, y, 2, h, colors::iron.scaled(0.7f));
                img.rect(x, y + 2, w, 2, colors::iron.scaled(0.6f));
                img.rect(x, y + h - 4, w, 2, colors::iron.scaled(0.6f));
                break;
        }
    };
    const Rgb cap = m == ids::WallMaterial::Hedge ? colors::leaf.scaled(1.3f) : Rgb{190, 186, 178};
    // A corner sets both h and v, so it is drawn as the two straight walls together.
    const bool h = piece == ids::WallPiece::Horizontal || piece == ids::WallPiece::Corner;
    const bool v = piece == ids::WallPiece::Vertical || piece == ids::WallPiece::Corner;
    if (h) {
        face(0, 12, 32, 20);
        if (m != ids::WallMaterial::Iron) img.rect(0, 10, 32, 3, cap);
    }
    // Drawn after the horizontal part, so on a corner the vertical face and its cap win where the
    // two overlap.
    if (v) {
        face(20, 0, 12, 32);
        if (m != ids::WallMaterial::Iron) img.rect(18, 0, 3, 32, cap);
    }
    // A pole covers just the area where the two straight walls would cross, with a cap 14 wide to
    // span both cap and face columns.
    if (piece == ids::WallPiece::Pole) {
        face(20, 12, 12, 20);
        if (m != ids::WallMaterial::Iron) img.rect(18, 10, 14, 3, cap);
    }
}

// Flags shared by solid walls and closed openings. Callers that let missiles through clear that
// one flag afterwards, so this must run first.
void set_wall_flags(ThingDef& t, bool horizontal, bool vertical) {
    t.set(flag::on_bottom).set(flag::blocks_walking).set(flag::not_moveable).set(flag::blocks_missiles)
        .set(flag::blocks_path).set(flag::minimap);
    t.minimap_color = cube(2, 2, 2);
    // The hook side follows the wall's direction; a corner gets both hooks and a pole neither.
    if (horizontal) t.set(flag::hook_south);
    if (vertical) t.set(flag::hook_east);
}

// Registers the plain walls, one per material and piece, and then the windows, archways, doors and
// gates that are cut into a wall.
void add_walls(Content& c) {
    const char* materials[] = {"stone", "brick", "wooden", "rock", "hedge", "marble", "iron fence"};
    const char* pieces[] = {"wall", "wall", "wall corner", "wall pole"};
    // The loop counters index the name arrays and are also cast to the enums, so the names must
    // stay in enum order and the limits must match the array lengths.
    for (int m = 0; m < 7; ++m) {
        for (int p = 0; p < 4; ++p) {
            const auto material = static_cast<ids::WallMaterial>(m);
            const auto piece = static_cast<ids::WallPiece>(p);
            std::string name = std::string(materials[m]) + " " + pieces[p];
            if (p == 0) name += " (horizontal)";
            if (p == 1) name += " (vertical)";
            ThingDef& t = c.item(ids::wall(material, piece), name, {}, [=](Image& img, const Frame&) {
                // Tens hold the material and units the piece, so no two walls share a seed: m = 1
                // with p = 2 gives 12.
                wall_band(img, piece, material, static_cast<std::uint32_t>(m * 10 + p));
            });
            set_wall_flags(t, p == 0 || p == 2, p == 1 || p == 2);
            // An iron fence still stops walking and path finding, but missiles pass. Flags are bit
            // positions in a 64-bit word, so the shifted 1 has to be 64 bits wide.
            if (material == ids::WallMaterial::Iron) t.flags &= ~(std::uint64_t{1} << flag::blocks_missiles);
        }
    }

    // The kind picks both the picture and the flags. The material affects only the surrounding
    // wall, as door leaves are always wood and gate bars iron.
    struct Opening {
        std::uint16_t id;
        const char* name;
        ids::WallMaterial material;
        bool vertical;
        int kind;  // 0 window, 1 archway, 2 closed door, 3 open door, 4 closed gate, 5 open gate, 6 locked door
    };
    const Opening openings[] = {
        {ids::stone_window_h, "stone wall with window (horizontal)", ids::WallMaterial::Stone, false, 0},
        {ids::stone_window_v, "stone wall with window (vertical)", ids::WallMaterial::Stone, true, 0},
        {ids::brick_window_h, "brick wall with window (horizontal)", ids::WallMaterial::Brick, false, 0},
        {ids::brick_window_v, "brick wall with window (vertical)", ids::WallMaterial::Brick, true, 0},
        {ids::wood_window_h, "wooden wall with window (horizontal)", ids::WallMaterial::Wood, false, 0},
        {ids::wood_window_v, "wooden wall with window (vertical)", ids::WallMaterial::Wood, true, 0},
        {ids::stone_archway_h, "stone archway (horizontal)", ids::WallMaterial::Stone, false, 1},
        {ids::stone_archway_v, "stone archway (vertical)", ids::WallMaterial::Stone, true, 1},
        {ids::door_closed_h, "closed door (horizontal)", ids::WallMaterial::Stone, false, 2},
        {ids::door_open_h, "open door (horizontal)", ids::WallMaterial::Stone, false, 3},
        {ids::door_closed_v, "closed door (vertical)", ids::WallMaterial::Stone, true, 2},
        {ids::door_open_v, "open door (vertical)", ids::WallMaterial::Stone, true, 3},
        {ids::gate_closed_h, "closed gate (horizontal)", ids::WallMaterial::Stone, false, 4},
        {ids::gate_open_h, "open gate (horizontal)", ids::WallMaterial::Stone, false, 5},
        {ids::gate_closed_v, "closed gate (vertical)", ids::WallMaterial::Stone, true, 4},
        {ids::gate_open_v, "open gate (vertical)", ids::WallMaterial::Stone, true, 5},
        {ids::locked_door_h, "locked door (horizontal)", ids::WallMaterial::Stone, false, 6},
        {ids::locked_door_v, "locked door (vertical)", ids::WallMaterial::Stone, true, 6},
    };
    for (const auto& o : openings) {
        // The painter copies the row, so it needs nothing from the table later.
        ThingDef& t = c.item(o.id, o.name, {}, [o](Image& img, const Frame&) {
            const auto piece = o.vertical ? ids::WallPiece::Vertical : ids::WallPiece::Horizontal;
            // The full wall comes first, since the opening is then painted over it or cut out of
            // it.
            wall_band(img, piece, o.material, o.id);
            // The opening: x along the wall, 10 to 22 across a horizontal wall or rows 8 to 28 of a vertical one.
            const int ox = o.vertical ? 21 : 10, oy = o.vertical ? 8 : 14, ow = o.vertical ? 11 : 12, oh = o.vertical ? 18 : 18;
            // The opening covers columns 10 to 21 and rows 14 to 31 of a horizontal wall, or
            // columns 21 to 31 and rows 8 to 25 of a vertical one. Both start beyond the cap,
            // which therefore stays whole.
            switch (o.kind) {
                case 0:
                    // A dark frame, a pane inset by one pixel, then a centre bar. The height is
                    // cut by 6, so a horizontal window ends at row 25 with wall below it.
                    img.rect(ox, oy, ow, oh - 6, Rgb{60, 40, 24});
                    img.rect(ox + 1, oy + 1, ow - 2, oh - 8, Rgb{150, 200, 230});
                    img.rect(ox + ow / 2, oy + 1, 1, oh - 8, Rgb{60, 40, 24});
                    break;
                case 1:
                    // Clearing rather than painting leaves a real hole in the sprite.
                    for (int y = oy; y < oy + oh; ++y)
                        for (int x = ox; x < ox + ow; ++x) img.clear(x, y);
                    break;
                case 2:
                case 6:
                    // The planks run across the wall's direction. The knob lands at (19, 23) on a
                    // horizontal door and at (26.5, 22) on a vertical one; a locked door adds an
                    // iron plate in the middle.
                    paint_planks(img, ox, oy, ow, oh, colors::wood, !o.vertical, o.id);
                    img.disc(o.vertical ? ox + ow / 2.0f : ox + ow - 3.0f, o.vertical ? oy + oh - 4.0f : oy + oh / 2.0f, 1.2f, colors::gold);
                    if (o.kind == 6) img.rect(ox + ow / 2 - 1, oy + oh / 2 - 1, 3, 4, colors::iron.scaled(0.5f));
                    break;
                case 3:
                    // Unlike an archway, an open door is filled with a dark colour. Its leaf shows
                    // as a strip three pixels thick, at the left of a horizontal opening or the
                    // bottom of a vertical one.
                    img.rect(ox, oy, ow, oh, Rgb{30, 24, 20});
                    if (o.vertical) paint_planks(img, ox, oy + oh - 3, ow, 3, colors::wood, false, o.id);
                    else paint_planks(img, ox, oy, 3, oh, colors::wood, true, o.id);
                    break;
                case 4:
                case 5:
                    // Both gates start as a hole, and the closed one then draws bars over it, so
                    // the gaps between the bars stay clear.
                    for (int y = oy; y < oy + oh; ++y)
                        for (int x = ox; x < ox + ow; ++x) img.clear(x, y);
                    if (o.kind == 4) {
                        // Bars are spaced three apart: columns 10, 13, 16 and 19 in a horizontal
                        // gate, rows 8 to 23 in a vertical one.
                        for (int i = 0; i < (o.vertical ? oh : ow); i += 3) {
                            if (o.vertical) img.rect(ox, oy + i, ow, 1, colors::iron.scaled(0.7f));
                            else img.rect(ox + i, oy, 1, oh, colors::iron.scaled(0.7f));
                        }
                    }
                    break;
            }
        });
        // Archways, open doors and open gates skip set_wall_flags, so they get no blocking flags
        // and no hooks.
        const bool passable = o.kind == 1 || o.kind == 3 || o.kind == 5;
        if (passable) {
            t.set(flag::on_bottom).set(flag::not_moveable).set(flag::minimap);
            t.minimap_color = cube(3, 2, 1);
            if (o.kind == 1) t.set(flag::on_top);
        } else {
            set_wall_flags(t, !o.vertical, o.vertical);
            if (o.kind == 0) t.set(flag::translucent);
            // Like the iron fence, a closed gate blocks the way but lets missiles through.
            if (o.kind == 4) t.flags &= ~(std::uint64_t{1} << flag::blocks_missiles);
        }
        // Covers every door and gate, open, closed or locked; windows and archways are left out.
        if (o.kind >= 2) t.set(flag::force_use);
    }
}

}  // namespace

// Entry point for this group of items. Small content gets the grounds alone, without borders or
// walls.
void add_terrain(Content& c) {
    add_grounds(c);
    if (c.small()) return;
    add_borders(c);
    add_walls(c);
}

}  // namespace kemu::assetgen
