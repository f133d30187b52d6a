#pragma once
// The generator's content: every type of the type file together with the sprites painted for it.
// Each family of things (terrain, objects, carried items, outfits, effects) adds itself through
// `Content`, which paints each animation cell, slices it into 32 x 32 sprites and records the ids.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "assetgen/dat_writer.hpp"
#include "assetgen/image.hpp"
#include "assetgen/spr_writer.hpp"

namespace kemu::assetgen {

// The counts of a type's frame group.
struct Dims {
    std::uint8_t w = 1, h = 1, layers = 1, px = 1, py = 1, pz = 1, phases = 1;
};

// Which cell is being painted. The painter draws the whole thing into a (w x 32) x (h x 32) image;
// the cell at width index 0 and height index 0 is its bottom-right 32 x 32 square, since things
// grow to the left and upwards from their square.
struct Frame {
    int layer = 0, x = 0, y = 0, z = 0, phase = 0;
};

using Painter = std::function<void(Image&, const Frame&)>;

class Content {
public:
    // A small content set paints only the first few things of each family (for tests and quick runs).
    Content(SpriteSheet& sheet, bool small) : m_sheet(sheet), m_small(small) {}

    bool small() const { return m_small; }

    // Adds an item at a fixed id; ids left free become types without sprites.
    ThingDef& item(std::uint16_t id, std::string name, Dims dims, const Painter& paint);
    ThingDef& outfit(std::string name, Dims dims, const Painter& paint);
    ThingDef& effect(std::string name, Dims dims, const Painter& paint);
    ThingDef& missile(std::string name, Dims dims, const Painter& paint);

    // The next outfit, effect and missile ids (ids are handed out in order from 1).
    std::uint16_t next_outfit_id() const { return static_cast<std::uint16_t>(m_outfits.size() + 1); }
    std::uint16_t next_effect_id() const { return static_cast<std::uint16_t>(m_effects.size() + 1); }
    std::uint16_t next_missile_id() const { return static_cast<std::uint16_t>(m_missiles.size() + 1); }
    bool has_item(std::uint16_t id) const { return m_items.contains(id); }
    bool sheet_full() const { return m_sheet.full(); }

    DatContent finish(std::uint32_t signature) const;

    // One line per named type: category, id, name and its flag bits (the id table other tools read).
    std::string id_table() const;

private:
    ThingDef make(std::string name, Dims dims, const Painter& paint);

    SpriteSheet& m_sheet;
    bool m_small;
    std::map<std::uint16_t, ThingDef> m_items;
    std::vector<ThingDef> m_outfits, m_effects, m_missiles;
};

// A minimap colour: an index into the 6 x 6 x 6 colour cube, each channel 0 to 5.
constexpr std::uint16_t minimap_cube(int r, int g, int b) { return static_cast<std::uint16_t>(r * 36 + g * 6 + b); }
constexpr auto cube = minimap_cube;

// Marks a thing that nobody walks through or moves, shown on the minimap in the given colour.
ThingDef& set_obstacle(ThingDef& t, std::uint16_t minimap_color);

// The families, each in its own source file.
void add_terrain(Content& c);
void add_nature(Content& c);
void add_furnishings(Content& c);
void add_carried_items(Content& c);
void add_outfits(Content& c);
void add_effects(Content& c);
void add_missiles(Content& c);

}  // namespace kemu::assetgen
