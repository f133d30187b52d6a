// The world pass: every visible item, creature, magic effect and missile in painter's order, the skull auras
// above each floor's ground, the hover highlight and the use-with crosshair. UI thread only.

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "client/app/client_app.hpp"
#include "client/app/render/overhead_colours.hpp"
#include "client/app/render/world.hpp"
#include "client/frame/creature_overhead.hpp"
#include "client/frame/frame_ctx.hpp"
#include "client/frame/map_marks.hpp"
#include "client/frame/sprite_cells.hpp"
#include "dat/spr.hpp"
#include "game/ambient_timing.hpp"
#include "game/game_state.hpp"
#include "game/motion.hpp"
#include "game/view.hpp"

namespace vandel::app::render {

namespace {

using kemu::dat::ThingCategory;
using kemu::dat::ThingType;
using kemu::game::view::VisibleThing;
using kemu::game::world::Creature;
using kemu::game::world::Position;
using kemu::graphics::Color;
using kemu::graphics::Rect;


// Creature ids below this count as players when the auras are built, ids from here up as monsters.
constexpr std::uint32_t monster_ids = 0x40000000u;
// The crosshair setting is added to this, so each crosshair has a sprite key of its own and
// changing the setting does not show the image uploaded for another one.
constexpr std::uint64_t crosshair_key_base = 0xF0040000u;

// Searches one tile from its first thing on and returns the first creature with this id, or null
// when the tile is unknown or does not hold it. The pointer leads into the map's own data, so it
// is good only while the map stays unchanged; the pass uses it within the frame.
const Creature* creature_on(const kemu::game::world::WorldMap& map, Position p, std::uint32_t id) {
    const auto* tile = map.tile(p);
    if (!tile) return nullptr;
    for (const auto& thing : *tile) {
        if (const auto* c = std::get_if<Creature>(&thing); c && c->id == id) return c;
    }
    return nullptr;
}

// Accepts a null type and a type without a displacement, both giving no shift. The result is in
// sprite pixels, 32 to a square; cell_rect and overhead scale it to the screen.
std::pair<float, float> displacement(const ThingType* type) {
    if (!type || !type->displacement) return {0.0f, 0.0f};
    return {static_cast<float>(type->displacement->x), static_cast<float>(type->displacement->y)};
}

// Divides each channel by 255 and nothing more, so 51 becomes 0.2. Alpha starts at 1, and callers
// then work the floor's opacity into it.
kemu::graphics::Color unit_colour(kemu::ui::tokens::Srgb8 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
}

// max must not be 0; overhead checks that before each call. 1 of 3 gives 33. A value far above its
// maximum is held at 255, since a larger float would not fit the returned byte: 300 of 100 gives
// 255, not 300.
std::uint8_t percent_of(std::uint16_t value, std::uint16_t max) {
    const float p = std::round(static_cast<float>(value) / static_cast<float>(max) * 100.0f);
    return static_cast<std::uint8_t>(std::clamp(p, 0.0f, 255.0f));
}

// One frame's walk over the draw list; holds what every step reads.
struct WorldPass {
    // Dereferences game.world, so the caller has to make sure it is set. The object keeps
    // references to everything it is given and is meant to live for one call of run().
    WorldPass(ClientApp& app, frame::FrameCtx& ctx, frame::SpriteTarget& target, kemu::base::SteadyTime now,
              const kemu::game::GameState& game, const kemu::dat::Things& types,
              const kemu::dat::spr::Sprites& sprites)
        : app(app), ctx(ctx), target(target), now(now), game(game), map(*game.world), types(types), sprites(sprites) {}

    ClientApp& app;
    frame::FrameCtx& ctx;
    frame::SpriteTarget& target;
    kemu::base::SteadyTime now;
    const kemu::game::GameState& game;
    const kemu::game::world::WorldMap& map;
    const kemu::dat::Things& types;
    const kemu::dat::spr::Sprites& sprites;
    // The initialisers from here on read members declared above them, and members are initialised
    // in order of declaration: scene needs app, player_pos needs map, and list needs scene. Moving
    // one of these up would make it read a reference that is not bound yet.
    WorldScene& scene = app.scene;
    std::uint32_t player_id = game.player_id;
    Position player_pos = map.centre;
    float tile = ctx.tile;
    float scale = ctx.tile / 32.0f;
    float highlight = 0;

    // Whole squares by which the walking player is moved in the draw list. It stays empty while
    // the player has no running step, which is not the same as an offset of (0, 0) to the
    // comparison in update_draw_list.
    std::optional<std::pair<std::int32_t, std::int32_t>> player_offset;
    kemu::game::view::CreatureOffsets offsets;
    // Refers to the remembered list itself, not to a copy, so after update_draw_list has assigned
    // a new one the later steps see it without further work.
    const std::vector<VisibleThing>& list = scene.draw_list.list;
    std::vector<world::SkullAura> auras;
    // Index into list of the thing under the pointer, empty when there is none. It is valid only
    // for the list it was worked out from, so run() sets it after update_draw_list.
    std::optional<std::size_t> marked;

    // Turns a column and row of the visible grid into screen pixels. With a tile of 64, a grid
    // origin of 10 and a scroll of -5, column 8 starts at 8 * 64 + 10 - 5 = 517.
    Rect square_at(std::int64_t column, std::int64_t row) const {
        return {static_cast<float>(column) * tile + ctx.grid_origin.x + ctx.scroll.x,
                static_cast<float>(row) * tile + ctx.grid_origin.y + ctx.scroll.y, tile, tile};
    }
    // Things larger than one square grow left and up from their own square, so cell (1, 0) lies
    // one tile to the left of cell (0, 0). Displacement and elevation also move the cell left and
    // up: at a tile of 64 the scale is 2, so a displacement of 8 and an elevation of 4 shift it by
    // 24 pixels.
    Rect cell_rect(float x, float y, std::uint32_t cx, std::uint32_t cy, std::pair<float, float> d, float e) const {
        return {x - static_cast<float>(cx) * tile - (d.first + e) * scale,
                y - static_cast<float>(cy) * tile - (d.second + e) * scale, tile, tile};
    }
    // Floors above 15 share the last entry, which keeps the index inside the table.
    float opacity(std::uint8_t floor) const { return scene.floor_fade.opacities[std::min<std::uint8_t>(floor, 15)]; }

    // The direction the player's creature is drawn facing: the way the player turned, or toward a step the
    // server refused, while the creature still shows the facing it had then.
    std::uint8_t player_facing(std::uint8_t shown) const { return app.features.player_facing(shown); }

    // The yellow outline that follows each cell of the hovered thing.
    void highlight_cell(const ThingType& type, frame::CellRef cell, frame::Pattern pattern, std::uint32_t phase,
                        const Rect& rect, float o) {
        const auto id = frame::cell_sprite(type, cell, pattern, phase);
        if (!id) return;
        // The silhouette is made from the plain sprite. A coloured outfit is held under a
        // different key, so its plain sprite may not be in the atlas although the creature has
        // just been drawn, and has to be uploaded here. When that fails, the cell goes without its
        // outline.
        if (!target.has_sprite(*id)) {
            const auto pixels = sprites.sprite(*id);
            if (!pixels || !*pixels || !target.upload_sprite(*id, **pixels)) return;
        }
        target.show_sprite_silhouette(*id, rect, Color{1, 1, 0, o * highlight});
    }

    // 1. The player's outfit cells for its direction and foot frame are put into the atlas before anything
    // else, so a nearly full atlas never leaves the player out.
    void prepare_player() {
        const Creature* me = creature_on(map, player_pos, player_id);
        if (!me) return;
        const ThingType* type = types.get(ThingCategory::Outfit, me->outfit.look_type);
        // A type without phases would make the modulo below divide by zero.
        if (!type || type->phases == 0) return;
        const std::uint32_t phase =
            world::creature_draw_phase(scene.foot_clocks, scene.walk, player_id, *type, now) % type->phases;
        // Uses the same facing rule as draw_creature. With the raw direction, a turned player's
        // cells could be missing from the atlas when they are needed.
        const std::uint32_t facing = world::facing_pattern(*type, player_facing(me->direction));
        for (const std::size_t row : kemu::game::view::outfit_addon_rows(type->pattern_y, me->outfit.addons)) {
            for (std::uint32_t cy = 0; cy < type->height; ++cy) {
                for (std::uint32_t cx = 0; cx < type->width; ++cx) {
                    const frame::Pattern pattern{facing, static_cast<std::uint32_t>(row), 0};
                    const auto base_id = frame::cell_sprite(*type, {cx, cy, 0}, pattern, phase);
                    if (!base_id) continue;
                    // With fewer than two layers there is no colour mask, so the sprite goes in
                    // under its plain id and one copy serves all outfit colours.
                    if (type->layers < 2) {
                        if (target.has_sprite(*base_id)) continue;
                        const auto pixels = sprites.sprite(*base_id);
                        if (pixels && *pixels) target.upload_sprite(*base_id, **pixels);
                        continue;
                    }
                    const auto& o = me->outfit;
                    // The key joins the sprite id with the four colours, so two creatures with the
                    // same outfit but different colours do not share an image. The upload must use
                    // the key that drawing looks up, or this preparation would have no effect.
                    const std::uint64_t key = frame::outfit_key(*base_id, o.head, o.body, o.legs, o.feet);
                    if (target.has_sprite(key)) continue;
                    const auto mask_id = frame::cell_sprite(*type, {cx, cy, 1}, pattern, phase);
                    const auto base = sprites.sprite(*base_id);
                    const auto mask = mask_id ? sprites.sprite(*mask_id) : decltype(base){};
                    // Base and mask are both needed to colour the cell. If either cannot be read,
                    // this cell is left out and the loop goes on with the next.
                    if (!base || !*base || !mask || !*mask) continue;
                    target.upload_sprite(key,
                                         kemu::dat::spr::colorize_outfit(**base, **mask, o.head, o.body, o.legs, o.feet));
                }
            }
        }
    }

    // 3. Where walking creatures are drawn: the player's own offset and every other walker's.
    void walking_cells() {
        // An outfit whose type is unknown or has no displacement counts as shifted by 8 pixels
        // both ways when its draw cell is worked out. This fallback belongs to the cell choice
        // alone; displacement() gives 0 in the same case.
        auto outfit_displacement = [&](const Creature& c) -> std::pair<std::uint16_t, std::uint16_t> {
            const ThingType* t = types.get(ThingCategory::Outfit, c.outfit.look_type);
            if (!t || !t->displacement) return {8, 8};
            return {t->displacement->x, t->displacement->y};
        };
        map.for_each_tile([&](Position, const kemu::game::world::TileView& tile_things) {
            for (const auto& thing : tile_things) {
                const auto* c = std::get_if<Creature>(&thing);
                if (!c) continue;
                // No sample means no running step. Such a creature gets no entry in offsets.
                const auto sample = scene.walk.sample(c->id, now);
                if (!sample) continue;
                const auto [dx, dy] = outfit_displacement(*c);
                auto cell = kemu::game::motion::walking_draw_cell(sample->direction, sample->progress, dx, dy);
                if (c->id == player_id) {
                    // Only the first record found for the player sets the offset. A predicted step
                    // is added to the walking cell: a cell of (0, 0) with a prediction of (1, 0)
                    // gives (1, 0).
                    if (!player_offset) {
                        if (scene.predicted_step) {
                            cell.first += scene.predicted_step->first;
                            cell.second += scene.predicted_step->second;
                        }
                        player_offset = cell;
                    }
                    // The player never enters offsets, because the draw list takes its offset as a
                    // separate argument.
                    continue;
                }
                // The trail is added to the walking cell, so a creature's entry holds the sum of
                // both shifts in squares.
                const auto [tx, ty] = scene.walk.trail(c->id, now);
                offsets[c->id] = {cell.first + tx, cell.second + ty};
            }
        });
    }

    // 8. One aura per creature with a skull glyph, built before the loop and drawn above its floor's ground.
    void build_auras(std::uint64_t elapsed_ms) {
        if (!app.settings.show_skulls_shields || list.empty()) return;
        // One pulse value serves all auras of the frame, so they grow and brighten together. a is
        // the pulse moved to 0..1, and the size follows it from 0.94 to 1.06.
        const float p = world::aura_pulse(static_cast<double>(elapsed_ms) / 1000.0);
        const float a = p * 0.5f + 0.5f;
        const float size = 1.0f + 0.06f * (2.0f * a - 1.0f);
        for (const VisibleThing& entry : list) {
            const auto* vc = std::get_if<kemu::game::view::VisibleCreature>(&entry.what);
            // Ids with the top bit set, 0x80000000 and up, are negative as signed numbers and get
            // no aura.
            if (!vc || static_cast<std::int32_t>(vc->id) < 0) continue;
            const float o = opacity(entry.floor);
            if (o <= 0.01f) continue;
            const Creature* c = creature_on(map, entry.position, vc->id);
            const std::uint8_t skull = c ? c->skull : 0;
            const bool player = vc->id < monster_ids;
            // This skull value is passed over for players only; a monster with the same value goes
            // on to the glyph test below.
            if (player && skull == 2) continue;
            const auto glyph = skull_glyph(skull);
            const ThingType* type = types.get(ThingCategory::Outfit, vc->look_type);
            if (!glyph || !type) continue;
            const float w = std::max<float>(type->width, 1.0f), h = std::max<float>(type->height, 1.0f);
            // One square wider than the creature's longer side: a 1 by 1 creature at a tile of 64
            // gets about 128 pixels, and a 2 by 2 creature about 192, each varied by the pulse.
            const float diameter = (std::max(w, h) + 1.0f) * tile * size;
            // The player's square is fixed at column 8, row 6, whatever its list entry says.
            // draw_creature does the same, and the two must agree or the aura would come away from
            // the player.
            const Rect sq = vc->id == player_id ? square_at(8, 6) : square_at(entry.column, entry.row);
            const auto [ox, oy] = scene.walk.draw_offset(vc->id, now);
            // Starts from the middle of the square, then moves back half a tile for each extra
            // column, since wide creatures reach to the left. With w = 2 the centre falls on the
            // edge between the two squares. The next line does the same for the height.
            const float cx = sq.x + ox * tile + tile / 2 - (w - 1) * tile / 2;
            const float cy = sq.y + oy * tile + tile / 2 - (h - 1) * tile / 2;
            auras.push_back({{cx - diameter / 2, cy - diameter / 2, diameter, diameter},
                             entry.floor,
                             world::aura_colour(unit_colour(glyph->colour), p, o, player)});
        }
    }

    void draw_item(const VisibleThing& entry, const kemu::game::view::VisibleItem& item, float o, const Rect& sq,
                   bool hovered) {
        const ThingType* type = types.get(ThingCategory::Item, item.id);
        if (!type) return;
        const std::uint32_t phase = world::item_draw_phase(scene.walk, *type, now);
        // The hook flags are gathered from all items on the tile, not from the drawn item alone,
        // because something hanging on a wall takes its pattern from the wall it shares the square
        // with.
        bool south = false, east = false;
        if (const auto* tile_things = map.tile(entry.position)) {
            for (const auto& thing : *tile_things) {
                const auto* it = std::get_if<kemu::game::world::Item>(&thing);
                const ThingType* t = it ? types.get(ThingCategory::Item, it->id) : nullptr;
                if (!t) continue;
                south |= t->has_flag(kemu::dat::flag::hook_south);
                east |= t->has_flag(kemu::dat::flag::hook_east);
            }
        }
        const auto [px, py, pz] = kemu::game::view::item_pattern(entry.position, item.count, *type, south, east);
        const frame::Pattern pattern{static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py),
                                     static_cast<std::uint32_t>(pz)};
        const auto d = displacement(type);
        // A type that states no layers is still drawn with its first one.
        const std::uint32_t layers = std::max<std::uint32_t>(type->layers, 1);
        for (std::uint32_t cy = 0; cy < type->height; ++cy) {
            for (std::uint32_t cx = 0; cx < type->width; ++cx) {
                const Rect rect = cell_rect(sq.x, sq.y, cx, cy, d, entry.elevation);
                for (std::uint32_t layer = 0; layer < layers; ++layer) {
                    // The 0 before the rectangle is the colour key: items are not recoloured, so
                    // each layer is drawn as it is, lower layers first.
                    frame::place_outfit_cell(target, sprites, *type, {cx, cy, layer}, pattern, phase, o, 0, rect,
                                             false);
                    if (hovered) highlight_cell(*type, {cx, cy, layer}, pattern, phase, rect, o);
                }
            }
        }
    }

    // Draws one creature and also records what later steps need: an overhead entry for its name
    // and bars, and its cells for finding the creature under the pointer. Nothing is drawn or
    // recorded when the type is unknown.
    void draw_creature(const VisibleThing& entry, const kemu::game::view::VisibleCreature& vc, float o, bool hovered) {
        // 1-2. Mode, type and phase.
        world::CreatureMode mode = world::CreatureMode::Outfit;
        const ThingType* type = nullptr;
        std::uint32_t phase = 0;
        if (vc.look_type != 0) {
            type = types.get(ThingCategory::Outfit, vc.look_type);
            if (type) phase = world::creature_draw_phase(scene.foot_clocks, scene.walk, vc.id, *type, now);
        } else if (vc.look_item != 0) {
            mode = world::CreatureMode::ItemLook;
            // The phase stays 0 here, so a creature that looks like an item does not animate.
            type = types.get(ThingCategory::Item, vc.look_item);
        } else {
            mode = world::CreatureMode::Invisible;
            type = types.get(ThingCategory::Effect, world::invisible_effect);
            if (type) phase = scene.walk.item_phase(type->phases, now);
        }
        if (!type) return;

        // 3-5. Offset, facing and the square it is drawn on.
        const auto [ox, oy] = scene.walk.draw_offset(vc.id, now);
        // Only the player's own direction can be replaced by a local turn; other creatures are
        // drawn with the direction in their list entry.
        const std::uint8_t direction = vc.id == player_id ? player_facing(vc.direction) : vc.direction;
        const std::uint32_t facing = mode == world::CreatureMode::Outfit ? world::facing_pattern(*type, direction) : 0;
        Rect sq = vc.id == player_id ? square_at(8, 6) : square_at(entry.column, entry.row);
        // The walk offset is in fractions of a square. It is added to the square itself, so the
        // overhead entry, the picking cells and the drawn cells all move together.
        sq.x += ox * tile;
        sq.y += oy * tile;
        const auto d = displacement(type);
        const bool on_player_floor = entry.floor == player_pos.z;
        // Can be null when the map no longer holds this creature at the entry's position. It is
        // then still drawn from the list entry, but without an overhead, and its skull and shield
        // count as 0 for the ring.
        const Creature* thing = creature_on(map, entry.position, vc.id);

        // 6. What the overhead passes place the name and bars from.
        if (on_player_floor && thing) ctx.overheads.push_back(overhead(entry, *thing, *type, sq, o));

        // 7-9. Ring, colouring and rows.
        std::optional<Color> ring;
        if (const auto c = creature_ring_color(vc.id, thing ? thing->skull : 0, thing ? thing->shield : 0)) {
            ring = unit_colour(*c);
            // Fades the ring with its floor, so it does not stay bright around a creature that is
            // nearly gone.
            ring->a *= o;
        }
        // 0 stands for no recolouring and is used for types without a mask layer.
        const std::uint64_t colours = type->layers >= 2 ? frame::outfit_colours(vc.head, vc.body, vc.legs, vc.feet) : 0;
        const auto rows = world::outfit_rows(mode, *type, vc.addons);

        // 10. The cells as drawn, for picking the creature under the pointer.
        if (on_player_floor) {
            frame::CreatureHit hit{vc.id, {}};
            for (const std::size_t row : rows) {
                for (std::uint32_t cy = 0; cy < type->height; ++cy) {
                    for (std::uint32_t cx = 0; cx < type->width; ++cx) {
                        const auto id = frame::cell_sprite(*type, {cx, cy, 0}, {facing, std::uint32_t(row), 0}, phase);
                        // A cell without a sprite is recorded with id 0 rather than dropped, so
                        // the hit list keeps one entry per cell in drawing order.
                        hit.cells.push_back({cell_rect(sq.x, sq.y, cx, cy, d, entry.elevation), id.value_or(0)});
                    }
                }
            }
            ctx.creature_hits.push_back(std::move(hit));
        }

        // 11-12. The ring under every cell, then the cells, each followed by its highlight when hovered.
        for (const std::size_t row : rows) {
            const frame::Pattern pattern{facing, static_cast<std::uint32_t>(row), 0};
            for (std::uint32_t cy = 0; cy < type->height; ++cy) {
                for (std::uint32_t cx = 0; cx < type->width; ++cx) {
                    // The rectangle does not depend on the row, so addon rows land exactly on top
                    // of the base outfit.
                    const Rect rect = cell_rect(sq.x, sq.y, cx, cy, d, entry.elevation);
                    if (ring) frame::place_silhouette_cell(target, sprites, *type, cx, cy, pattern, phase, rect, *ring);
                    frame::place_outfit_cell(target, sprites, *type, {cx, cy, 0}, pattern, phase, o, colours, rect,
                                             false);
                    if (hovered) highlight_cell(*type, {cx, cy, 0}, pattern, phase, rect, o);
                }
            }
        }
    }

    // Collects one creature's name, marks and bar values in screen pixels. It changes nothing in
    // the scene; draw_creature calls it only for creatures on the player's floor that the map
    // still holds.
    frame::CreatureOverhead overhead(const VisibleThing& entry, const Creature& c, const ThingType& type,
                                           const Rect& sq, float o) const {
        frame::CreatureOverhead r;
        r.name = c.name;
        if (const auto mark = scene.creature_marks.find(c.id); mark != scene.creature_marks.end()) {
            const auto age = std::chrono::duration<float, std::milli>(now - mark->second.start).count();
            // Progress runs from 0 to 1 and a start in the future counts as 0. A duration of 0 is
            // finished at once, which also avoids the division. With 1000 ms, an age of 250 gives
            // 0.25 and state 1 or 0 by the flag; from 1000 ms on the state is 2.
            r.mark_progress = mark->second.duration_ms == 0
                                  ? 1.0f
                                  : std::min(std::max(age, 0.0f) / static_cast<float>(mark->second.duration_ms), 1.0f);
            r.mark_state = r.mark_progress < 1.0f ? (mark->second.flag ? 1 : 0) : 2;
        }
        r.x = sq.x;
        r.y = sq.y;
        const auto d = displacement(&type);
        r.displacement_x = d.first * scale;
        r.displacement_y = d.second * scale;
        r.elevation = static_cast<float>(entry.elevation) * scale;
        r.width = std::max<float>(type.width, 1.0f);
        r.opacity = o;
        r.id = c.id;
        r.health_percent = c.health;
        // For the player, the exact points replace the health percentage stored with the creature,
        // and only the player gets a mana bar. A maximum of 0 leaves the stored health in place
        // and shows no mana.
        if (c.id == player_id && game.stats) {
            const auto& s = *game.stats;
            if (s.max_hp != 0) r.health_percent = percent_of(s.hp, s.max_hp);
            if (s.max_mana != 0) {
                r.has_mana = true;
                r.mana_percent = percent_of(s.mana, s.max_mana);
            }
        }
        r.skull = c.skull;
        r.shield = c.shield;
        if (const auto e = game.social->emblems.find(c.id); e != game.social->emblems.end()) r.emblem = e->second;
        return r;
    }

    void draw_effect(const VisibleThing& entry, std::size_t index, float o, const Rect& sq) {
        // The list entry holds only an index into the live effects; id, start and lifetime are
        // read from there each frame. That is how an effect can animate while the draw list stays
        // the same.
        if (index >= scene.ambient.effects.size()) return;
        const frame::LiveEffect& effect = scene.ambient.effects[index];
        const ThingType* type = types.get(ThingCategory::Effect, effect.id);
        if (!type) return;
        const float alpha = o * app.settings.magic_effect_opacity;
        if (alpha <= 0.01f) return;
        const std::uint32_t n = std::max<std::uint32_t>(type->phases, 1);
        // Cut to 32 bits before the multiplication below, so a very old effect does not wrap round
        // to a small age.
        const auto m = static_cast<std::uint32_t>(std::min<std::uint64_t>(frame::age_ms(effect.start, now), UINT32_MAX));
        std::uint32_t phase = 0;
        // Spreads the phases evenly over the lifetime: with 4 phases and 400 ms, an age of 250
        // gives 1000 / 400 = 2, and an age of 500 gives 5, held at the last phase, 3. The phase
        // stays 0 when the lifetime is 0 or when m * n would not fit into 32 bits.
        if (effect.lifetime_ms != 0 && (n == 0 || m <= std::numeric_limits<std::uint32_t>::max() / n)) {
            phase = std::min(n - 1, m * n / effect.lifetime_ms);
        }
        const auto [px, py] = kemu::game::ambient::effect_pattern(effect.position, *type);
        frame::place_overlay_cells(target, sprites, *type, static_cast<std::uint32_t>(px),
                                   static_cast<std::uint32_t>(py), phase, sq.x, sq.y, alpha, tile, entry.elevation);
    }

    void draw_missile(std::size_t index, float o) {
        if (index >= scene.ambient.missiles.size()) return;
        const frame::LiveMissile& missile = scene.ambient.missiles[index];
        const ThingType* type = types.get(ThingCategory::Missile, missile.id);
        if (!type) return;
        const float alpha = o * app.settings.magic_effect_opacity;
        if (alpha <= 0.01f) return;
        // A lifetime of 0 counts as 1 ms to avoid dividing by zero, so such a missile is at its
        // target from the first millisecond on.
        const float life = missile.lifetime_ms == 0 ? 1.0f : static_cast<float>(missile.lifetime_ms);
        const float q = std::min(1.0f, static_cast<float>(frame::age_ms(missile.start, now)) / life);
        const auto& from = missile.from;
        const auto& to = missile.to;
        // Each floor of difference from the view's centre moves the place by one square on both
        // axes: a start one floor up, with z smaller by 1, is drawn one square further left and
        // up. The shift comes from the start alone and stays the same for the whole flight.
        const float dz = static_cast<float>(from.z) - static_cast<float>(ctx.centre.z);
        const float sx = static_cast<float>(from.x) - static_cast<float>(ctx.centre.x) + dz + 8.0f;
        const float sy = static_cast<float>(from.y) - static_cast<float>(ctx.centre.y) + dz + 6.0f;
        // Moves in a straight line from start to target. A missile from x = 100 to x = 104, seen
        // from a centre at 100, starts at column 8 and is at column 10 when q is 0.5.
        const float x = sx + (static_cast<float>(to.x) - static_cast<float>(from.x)) * q;
        const float y = sy + (static_cast<float>(to.y) - static_cast<float>(from.y)) * q;
        // Outside these bounds the missile is skipped for this frame only; it is tested again in
        // the next one and can fly into view.
        if (!(x >= -1.0f && x < 19.0f && y >= -1.0f && y < 15.0f)) return;
        // Picks the flight picture by comparing start with target on each axis: 0 toward smaller
        // coordinates, 1 for no change, 2 toward larger ones. From (100, 50) to (104, 50) gives
        // column 2, row 1.
        auto pattern = [](std::uint16_t a, std::uint16_t b) -> std::uint32_t { return b < a ? 0 : b > a ? 2 : 1; };
        frame::place_overlay_cells(target, sprites, *type, pattern(from.x, to.x), pattern(from.y, to.y), 0,
                                   x * tile + ctx.grid_origin.x + ctx.scroll.x,
                                   y * tile + ctx.grid_origin.y + ctx.scroll.y, alpha, tile, 0);
    }

    void draw_crosshair(const frame::CrosshairPlace& place, std::uint8_t floor) {
        const Rect rect = square_at(place.column, place.row);
        const float o = opacity(floor);
        const std::uint64_t key = crosshair_key_base + app.settings.crosshair;
        // The image is made only when the atlas does not hold it. If it cannot be made or
        // uploaded, no crosshair is shown in this frame and the next one tries again.
        if (!target.has_sprite(key)) {
            const auto image = frame::crosshair_rgba(app.settings.crosshair);
            if (!image || !target.upload_sprite(key, *image)) return;
        }
        target.show_sprite(key, rect, o);
    }

    // 4-6. The draw list, with the live effects and missiles placed among the things; made again only when
    // something it is made from differs from the last frame's.
    void update_draw_list() {
        auto& memo = scene.draw_list;
        std::vector<Position> effect_at, missile_at;
        for (const auto& e : scene.ambient.effects) effect_at.push_back(e.position);
        for (const auto& m : scene.ambient.missiles) missile_at.push_back(m.from);
        // Compares results of walking_cells, which therefore has to run first. Effects and
        // missiles are compared by position and order, because the list refers to them by index;
        // their ids and ages are not part of it, so a change in those alone does not cause a
        // rebuild.
        if (memo.source.matches(app.game, app.things) && memo.player_offset == player_offset &&
            memo.offsets == offsets && memo.centre == ctx.centre && memo.first_floor == ctx.draw_from_floor &&
            memo.effects == effect_at && memo.missiles == missile_at) {
            return;
        }
        auto list = kemu::game::view::visible_things_with_overlays(map, types, player_id, player_offset, offsets,
                                                                  ctx.centre, ctx.draw_from_floor, effect_at,
                                                                  missile_at);

        // 6. A walking player stands at the height of the square it walks onto.
        if (player_offset && *player_offset != std::pair<std::int32_t, std::int32_t>{0, 0}) {
            for (VisibleThing& entry : list) {
                const auto* vc = std::get_if<kemu::game::view::VisibleCreature>(&entry.what);
                if (!vc || vc->id != player_id) continue;
                // Widened to 64 bits and clamped, so a step over the map's edge does not wrap
                // round: x = 65535 with an offset of 1 stays 65535 instead of becoming 0.
                const Position to{static_cast<std::uint16_t>(std::clamp<std::int64_t>(
                                      std::int64_t{entry.position.x} + player_offset->first, 0, 65535)),
                                  static_cast<std::uint16_t>(std::clamp<std::int64_t>(
                                      std::int64_t{entry.position.y} + player_offset->second, 0, 65535)),
                                  entry.position.z};
                const auto* t = map.tile(to);
                // Worked out once and kept with the list. That holds because a new player offset
                // makes a new list. A target square the map does not know counts as flat.
                entry.elevation = t ? kemu::game::view::tile_elevation(*t, types) : 0;
            }
        }
        memo = {{app.game, app.things}, player_offset, offsets, ctx.centre, ctx.draw_from_floor,
                std::move(effect_at), std::move(missile_at), std::move(list), memo.builds + 1};
    }

    // The order matters: the highlight strength is set before anything is drawn with it,
    // walking_cells supplies the offsets for the draw list, and the auras, the hovered index and
    // the crosshair's place all come from the finished list.
    void run() {
        const std::uint64_t elapsed = scene.walk.elapsed_ms(now);
        prepare_player();
        highlight = world::highlight_pulse(elapsed);
        walking_cells();

        update_draw_list();
        build_auras(elapsed);

        marked = frame::marked_draw_index(list, scene.hover_mark, map, types);
        std::optional<frame::CrosshairPlace> crosshair;
        if (scene.crosshair_square) crosshair = frame::crosshair_draw_after(list, *scene.crosshair_square, types);
        bool crosshair_drawn = false;
        std::vector<std::uint8_t> floors_seen;

        for (std::size_t i = 0; i < list.size(); ++i) {
            const VisibleThing& entry = list[i];
            // The crosshair goes in just before the first entry behind its place. This stands
            // ahead of the opacity test, so an entry that is skipped for being faded out cannot
            // hold it back.
            if (crosshair && !crosshair_drawn && i > crosshair->after) {
                draw_crosshair(*crosshair, scene.crosshair_square->z);
                crosshair_drawn = true;
            }
            // A floor's auras go above its ground and below everything else on it.
            const auto* item = std::get_if<kemu::game::view::VisibleItem>(&entry.what);
            const ThingType* item_type = item ? types.get(ThingCategory::Item, item->id) : nullptr;
            const bool grounding = item_type && (item_type->has_flag(kemu::dat::flag::ground) ||
                                                 item_type->has_flag(kemu::dat::flag::border));
            // The first entry of a floor that is neither ground nor border brings out all auras of
            // that floor, once. Each aura comes from a creature in this same list, which is such
            // an entry itself, so no aura is left over at the end.
            if (!grounding && std::ranges::find(floors_seen, entry.floor) == floors_seen.end()) {
                for (const auto& aura : auras) {
                    if (aura.floor == entry.floor) target.show_aura(aura.rect, aura.colour);
                }
                floors_seen.push_back(entry.floor);
            }
            const float o = opacity(entry.floor);
            // Comes after the crosshair and aura steps, which must happen at their place in the
            // order even if this entry is not drawn.
            if (o <= 0.01f) continue;
            const Rect sq = square_at(entry.column, entry.row);
            // An empty marked compares unequal to every index, so nothing is highlighted when
            // nothing is hovered.
            const bool hovered = marked == i;
            std::visit(
                [&](const auto& what) {
                    using T = std::decay_t<decltype(what)>;
                    if constexpr (std::is_same_v<T, kemu::game::view::VisibleItem>) {
                        draw_item(entry, what, o, sq, hovered);
                    } else if constexpr (std::is_same_v<T, kemu::game::view::VisibleCreature>) {
                        draw_creature(entry, what, o, hovered);
                    } else if constexpr (std::is_same_v<T, kemu::game::view::VisibleEffect>) {
                        draw_effect(entry, what.index, o, sq);
                    } else {
                        draw_missile(what.index, o);
                    }
                },
                entry.what);
        }
        // Needed when the crosshair belongs after the last entry, as the loop then never reaches
        // an index beyond its place.
        if (crosshair && !crosshair_drawn) draw_crosshair(*crosshair, scene.crosshair_square->z);

        // Done after drawing, so clocks made in this frame for creatures the map does not hold are
        // dropped again at once.
        world::prune_foot_clocks(scene.foot_clocks, map);
        scene.creature_hits = std::move(ctx.creature_hits);
        // A moved-from vector has no promised content, so it is cleared to leave the context with
        // an empty list.
        ctx.creature_hits.clear();
    }
};

}  // namespace

}  // namespace vandel::app::render

namespace vandel {

void ClientApp::render_world(frame::FrameCtx& ctx, kemu::base::SteadyTime now, frame::SpriteTarget& target) {
    // The local copy is tested and then used for the whole pass. All of these checks have to come
    // before WorldPass is built, because its constructor already follows game.world. Before a game
    // is running, or without things or sprites, nothing is drawn and the scene stays as it was.
    const auto game = this->game;
    if (!game || !game->world || !things || !sprites) return;
    app::render::WorldPass(*this, ctx, target, now, *game, *things, *sprites).run();
}

}  // namespace vandel
