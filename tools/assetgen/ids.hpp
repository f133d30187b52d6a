#pragma once
// Ids of the generated things that other tools and tests refer to (the test server's world, the item
// catalogue). Every type the generator writes is also listed, with its name and flag bits, in
// things/800/catalog.txt of the generated assets directory.

#include <cstdint>

namespace kemu::assetgen::ids {

// Items: grounds (flag 0, each with a ground speed).
inline constexpr std::uint16_t grass = 100;
inline constexpr std::uint16_t dark_grass = 101;
inline constexpr std::uint16_t dry_grass = 102;
inline constexpr std::uint16_t jungle_grass = 103;
inline constexpr std::uint16_t dirt = 104;
inline constexpr std::uint16_t mud = 105;
inline constexpr std::uint16_t sand = 106;
inline constexpr std::uint16_t desert_sand = 107;
inline constexpr std::uint16_t gravel = 108;
inline constexpr std::uint16_t stone_floor = 109;
inline constexpr std::uint16_t cobblestone = 110;
inline constexpr std::uint16_t white_marble_floor = 111;
inline constexpr std::uint16_t black_marble_floor = 112;
inline constexpr std::uint16_t wooden_floor = 113;
inline constexpr std::uint16_t dark_wooden_floor = 114;
inline constexpr std::uint16_t parquet = 115;
inline constexpr std::uint16_t red_carpet = 116;
inline constexpr std::uint16_t blue_carpet = 117;
inline constexpr std::uint16_t green_carpet = 118;
inline constexpr std::uint16_t snow = 119;
inline constexpr std::uint16_t ice = 120;
inline constexpr std::uint16_t cave_floor = 121;
inline constexpr std::uint16_t rock_floor = 122;
inline constexpr std::uint16_t swamp = 123;
inline constexpr std::uint16_t water = 124;       // animated, blocks walking
inline constexpr std::uint16_t deep_water = 125;  // animated, blocks walking
inline constexpr std::uint16_t lava = 126;        // animated, gives light
inline constexpr std::uint16_t void_ground = 127;
inline constexpr std::uint16_t flower_meadow = 128;
inline constexpr std::uint16_t tiled_floor = 129;
inline constexpr std::uint16_t ground_last = 129;

// Borders (flag 1): 8 terrains x 12 shapes from border_first; shape order north, east, south, west,
// outer corners north-west, north-east, south-east, south-west, inner corners in the same order.
inline constexpr std::uint16_t border_first = 140;
inline constexpr int border_shapes = 12;
enum class BorderTerrain : std::uint16_t { Grass, Sand, Dirt, Snow, Shore, Lava, Swamp, Cave };
constexpr std::uint16_t border(BorderTerrain terrain, int shape) {
    return static_cast<std::uint16_t>(border_first + static_cast<int>(terrain) * border_shapes + shape);
}
inline constexpr std::uint16_t border_last = border_first + 8 * border_shapes - 1;  // 235

// Walls (flags 2, 12, 13, 14, 15): per material horizontal, vertical, corner, pole.
inline constexpr std::uint16_t wall_first = 240;
enum class WallMaterial : std::uint16_t { Stone, Brick, Wood, Rock, Hedge, Marble, Iron };
enum class WallPiece : std::uint16_t { Horizontal, Vertical, Corner, Pole };
constexpr std::uint16_t wall(WallMaterial m, WallPiece p) {
    return static_cast<std::uint16_t>(wall_first + static_cast<int>(m) * 4 + static_cast<int>(p));
}
inline constexpr std::uint16_t stone_window_h = 268;
inline constexpr std::uint16_t stone_window_v = 269;
inline constexpr std::uint16_t brick_window_h = 270;
inline constexpr std::uint16_t brick_window_v = 271;
inline constexpr std::uint16_t wood_window_h = 272;
inline constexpr std::uint16_t wood_window_v = 273;
inline constexpr std::uint16_t stone_archway_h = 274;
inline constexpr std::uint16_t stone_archway_v = 275;
inline constexpr std::uint16_t door_closed_h = 276;
inline constexpr std::uint16_t door_open_h = 277;
inline constexpr std::uint16_t door_closed_v = 278;
inline constexpr std::uint16_t door_open_v = 279;
inline constexpr std::uint16_t gate_closed_h = 280;
inline constexpr std::uint16_t gate_open_h = 281;
inline constexpr std::uint16_t gate_closed_v = 282;
inline constexpr std::uint16_t gate_open_v = 283;
inline constexpr std::uint16_t locked_door_h = 284;
inline constexpr std::uint16_t locked_door_v = 285;
inline constexpr std::uint16_t wall_last = 285;

// Nature and furniture.
inline constexpr std::uint16_t oak_tree = 300;     // 2 x 2
inline constexpr std::uint16_t pine_tree = 301;    // 2 x 2
inline constexpr std::uint16_t birch_tree = 302;   // 2 x 2
inline constexpr std::uint16_t palm_tree = 303;    // 2 x 2
inline constexpr std::uint16_t small_tree = 304;
inline constexpr std::uint16_t dead_tree = 305;
inline constexpr std::uint16_t bush = 307;
inline constexpr std::uint16_t berry_bush = 308;
inline constexpr std::uint16_t rock = 320;
inline constexpr std::uint16_t boulder = 321;  // 2 x 2
inline constexpr std::uint16_t stairs_down = 340;
inline constexpr std::uint16_t ladder = 341;
inline constexpr std::uint16_t hole = 342;
inline constexpr std::uint16_t small_table = 380;
inline constexpr std::uint16_t large_table = 381;  // 2 x 1
inline constexpr std::uint16_t chair_north = 382;   // the four chairs rotate into one another
inline constexpr std::uint16_t bed = 390;           // 2 x 1
inline constexpr std::uint16_t barrel = 392;
inline constexpr std::uint16_t crate = 393;
inline constexpr std::uint16_t lever = 410;
inline constexpr std::uint16_t pulled_lever = 419;

// Light sources and things that hang on walls.
inline constexpr std::uint16_t torch = 440;
inline constexpr std::uint16_t lit_torch = 441;
inline constexpr std::uint16_t candle = 442;
inline constexpr std::uint16_t lit_candle = 443;
inline constexpr std::uint16_t candelabrum = 444;
inline constexpr std::uint16_t oil_lamp = 445;
inline constexpr std::uint16_t campfire = 446;
inline constexpr std::uint16_t brazier = 447;
inline constexpr std::uint16_t wall_torch = 450;
inline constexpr std::uint16_t painting_first = 453;
inline constexpr std::uint16_t fountain = 490;  // 2 x 2, animated
inline constexpr std::uint16_t portal = 491;    // animated, gives light

// Corpses (containers) sit at the item catalogue's corpse ids; the four a player leaves are the
// catalogue's player corpses.
inline constexpr std::uint16_t dead_rat = 3987;
inline constexpr std::uint16_t dead_wolf = 3988;
inline constexpr std::uint16_t skeleton_remains = 3989;
inline constexpr std::uint16_t dead_dragon = 3990;  // 2 x 2, spreads over its neighbours
inline constexpr std::uint16_t dead_human = 4240;
inline constexpr std::uint16_t dead_human_red = 4241;
inline constexpr std::uint16_t decaying_human = 4247;
inline constexpr std::uint16_t human_skeleton = 4248;
inline constexpr std::uint16_t corpses[] = {dead_rat,   dead_wolf,      skeleton_remains, dead_dragon,
                                            dead_human, dead_human_red, decaying_human,   human_skeleton};
inline constexpr std::uint16_t player_corpses[] = {dead_human, dead_human_red, decaying_human, human_skeleton};

// Fields the type file leaves without a flag (2120 and 2125 are not fields).
inline constexpr std::uint16_t big_fire_field = 2118;
inline constexpr std::uint16_t fire_field = 2119;
inline constexpr std::uint16_t ashes = 2120;
inline constexpr std::uint16_t poison_field = 2121;
inline constexpr std::uint16_t energy_field = 2122;
inline constexpr std::uint16_t small_fire_field = 2123;
inline constexpr std::uint16_t smoke_field = 2124;
inline constexpr std::uint16_t rubble = 2125;
inline constexpr std::uint16_t big_energy_field = 2126;
inline constexpr std::uint16_t poison_gas = 2127;

// Stackables (flag 5; patterns 4 x 2 chosen by the count).
inline constexpr std::uint16_t copper_coin = 2130;
inline constexpr std::uint16_t silver_coin = 2131;
inline constexpr std::uint16_t gold_coin = 2132;
inline constexpr std::uint16_t arrow = 2133;
inline constexpr std::uint16_t bolt = 2134;
inline constexpr std::uint16_t small_stone = 2136;
inline constexpr std::uint16_t ruby = 2137;
inline constexpr std::uint16_t apple = 2150;
inline constexpr std::uint16_t bread = 2152;
inline constexpr std::uint16_t meat = 2154;
inline constexpr std::uint16_t fish = 2156;

// Containers (flag 4).
inline constexpr std::uint16_t backpack = 2854;
inline constexpr std::uint16_t bag = 2870;
inline constexpr std::uint16_t wooden_chest = 2862;
inline constexpr std::uint16_t depot_chest = 2869;
inline constexpr std::uint16_t pouch = 2872;

// Fluid containers (flag 10; the fluid kind picks the pattern) and splashes (flag 11).
inline constexpr std::uint16_t vial = 2874;
inline constexpr std::uint16_t bucket = 2877;
inline constexpr std::uint16_t flask = 2885;
inline constexpr std::uint16_t cask = 5552;
inline constexpr std::uint16_t pool = 2890;
inline constexpr std::uint16_t splash = 2891;

// Equipment (market names), runes (flags 7 and 39) and tools.
inline constexpr std::uint16_t equipment_first = 2900;
inline constexpr std::uint16_t short_sword = 2900;
inline constexpr std::uint16_t wooden_shield = 2920;
inline constexpr std::uint16_t leather_armor = 2935;
inline constexpr std::uint16_t blank_rune = 3150;
inline constexpr std::uint16_t energy_rune = 3153;
inline constexpr std::uint16_t fire_rune = 3156;
inline constexpr std::uint16_t healing_rune = 3180;
inline constexpr std::uint16_t rope = 3470;
inline constexpr std::uint16_t shovel = 3471;
inline constexpr std::uint16_t pick = 3472;
inline constexpr std::uint16_t fishing_rod = 3483;
inline constexpr std::uint16_t letter = 3490;  // writable
inline constexpr std::uint16_t book = 3491;    // writable
inline constexpr std::uint16_t scroll = 3492;  // writable once

// Outfits (1 and up): coloured human outfits with two addon rows, then creatures.
inline constexpr std::uint16_t outfit_citizen = 1;
inline constexpr std::uint16_t outfit_hunter = 2;
inline constexpr std::uint16_t outfit_mage = 3;
inline constexpr std::uint16_t outfit_knight = 4;
inline constexpr std::uint16_t outfit_noble = 5;
inline constexpr std::uint16_t outfit_summoner = 6;
inline constexpr std::uint16_t outfit_warrior = 7;
inline constexpr std::uint16_t outfit_barbarian = 8;
inline constexpr std::uint16_t outfit_rat = 9;
inline constexpr std::uint16_t outfit_wolf = 10;
inline constexpr std::uint16_t outfit_spider = 11;
inline constexpr std::uint16_t outfit_skeleton = 12;
inline constexpr std::uint16_t outfit_slime = 13;
inline constexpr std::uint16_t outfit_bat = 14;  // animates all the time
inline constexpr std::uint16_t outfit_orc = 15;
inline constexpr std::uint16_t outfit_troll = 16;
inline constexpr std::uint16_t outfit_ghost = 17;
inline constexpr std::uint16_t outfit_snake = 18;
inline constexpr std::uint16_t outfit_bear = 19;
inline constexpr std::uint16_t outfit_deer = 20;
inline constexpr std::uint16_t outfit_chicken = 21;
inline constexpr std::uint16_t outfit_sheep = 22;
inline constexpr std::uint16_t outfit_dragon = 23;  // 2 x 2
inline constexpr std::uint16_t outfit_golem = 24;
// More coloured human outfits with two addon rows.
inline constexpr std::uint16_t outfit_druid = 25;
inline constexpr std::uint16_t outfit_pirate = 26;
inline constexpr std::uint16_t outfit_monk = 27;
inline constexpr std::uint16_t outfit_ranger = 28;
inline constexpr std::uint16_t outfit_paladin = 29;
inline constexpr std::uint16_t outfit_merchant = 30;
inline constexpr std::uint16_t outfit_nomad = 31;

// Effects (1 to 30) and missiles (1 to 10); see catalog.txt for every name.
inline constexpr std::uint16_t effect_first = 1;
inline constexpr std::uint16_t effect_count = 30;
inline constexpr std::uint16_t missile_first = 1;
inline constexpr std::uint16_t missile_count = 10;

}  // namespace kemu::assetgen::ids
