// The overlays laid over the map after the world pass, in this order: names, bars and marks; animated
// texts; speech; a second pass of bars when they are to be on top; the light map; the health and mana
// circles. Also the "Clear map texts" shortcut's operation.

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "client/app/client_app.hpp"
#include "client/app/render/ambient.hpp"
#include "client/app/render/overhead.hpp"
#include "client/chrome/vital_arc/vital_arc.hpp"
#include "client/chrome/vital_circles.hpp"
#include "client/frame/frame_ctx.hpp"
#include "client/frame/overlay_target.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"
#include "graphics/light_map.hpp"
#include "graphics/renderer.hpp"

namespace vandel::app::render {

namespace {

// Whether a ground of a floor above hides the square: looking up from it, one floor and one square
// south-east further at a time, up to the first floor drawn.
bool covered_at(const kemu::game::world::WorldMap& map, const kemu::dat::Things& types,
                kemu::game::world::Position square, std::uint8_t first_visible) {
    // Held in 32 bits so that the step past 65535 can be clamped instead of wrapping to 0.
    std::uint32_t x = square.x, y = square.y;
    // From (100, 100, 7) with first_visible 5 this tests (101, 101, 6), then (102, 102, 5), the
    // squares drawn in the same cell. The signed z lets the loop end when first_visible is 0.
    for (int z = int{square.z} - 1; z >= int{first_visible}; --z) {
        x = std::min<std::uint32_t>(x + 1, 65535);
        y = std::min<std::uint32_t>(y + 1, 65535);
        const kemu::game::world::TileView* tile =
            map.tile({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), static_cast<std::uint8_t>(z)});
        // A gap on one floor does not end the search; a higher floor may still cover the square.
        if (tile == nullptr || tile->empty()) continue;
        const auto* item = std::get_if<kemu::game::world::Item>(&tile->front());
        if (item != nullptr && kemu::game::item_has_flag(types, item->id, kemu::dat::flag::ground)) return true;
    }
    return false;
}

}  // namespace

}  // namespace vandel::app::render

namespace vandel {

namespace world = kemu::game::world;
using frame::FrameCtx;
using frame::OverlayTarget;

void ClientApp::overlay_passes(FrameCtx& ctx, kemu::base::SteadyTime now) {
    if (!renderer) return;
    frame::RendererOverlay target(*renderer);
    overlay_passes_on(target, ctx, now);
}

// Holds the whole sequence independent of the renderer, which overlay_passes only wraps as a
// target. The overhead and circle passes test the game state themselves, so they are called even
// when no world is known.
void ClientApp::overlay_passes_on(OverlayTarget& target, FrameCtx& ctx, kemu::base::SteadyTime now) {
    const auto* game = this->game.get();
    const bool world_known = game != nullptr && game->world.has_value();

    // 1. Names, bars and marks.
    overhead_pass_on(target, ctx, now, false);

    // 2. Animated texts rise and fade over their last sixth; speech sits above its speaker.
    if (world_known) {
        for (const auto& text : scene.ambient.texts) {
            if (text.position.z != ctx.centre.z) continue;
            const auto cell = world::screen_tile_at(ctx.centre, text.position);
            if (!cell) continue;
            // Capped at 1000 ms, where the opacity formula reaches 0, so an older text is skipped
            // below.
            const float age = static_cast<float>(std::min<std::uint64_t>(frame::age_ms(text.start, now), 1000));
            const float rise = age * 48 / 1000;
            // Full until 833 ms, then linear down to 0: at about 917 ms the opacity is 0.5, before
            // the setting scales it.
            float opacity = age <= 833.333f ? 1.0f : std::max(0.0f, (age - 833.333f) / -166.667f + 1);
            opacity *= settings.animated_text_opacity;
            if (opacity <= 0.01f) continue;
            const float x = static_cast<float>(cell->column) * ctx.tile + ctx.grid_origin.x + ctx.scroll.x + ctx.tile / 2;
            const float y = static_cast<float>(cell->row) * ctx.tile + ctx.grid_origin.y + ctx.scroll.y + ctx.tile / 4;
            app::render::ambient::queue_animated_text(target, text.text,
                                                      kemu::graphics::Color::from_text8(text.colour, opacity), ctx.view,
                                                      x, y, text.offset - rise, 12.0f);
        }
        const auto blocks =
            app::render::ambient::speech_blocks(target, scene.ambient.talk, *game->world, settings.display_text, 12.0f);
        for (const auto& block : blocks) {
            const auto cell = world::screen_tile_at(ctx.centre, block.position);
            if (!cell) continue;
            const float x = static_cast<float>(cell->column) * ctx.tile + ctx.grid_origin.x + ctx.scroll.x + ctx.tile / 2;
            const float y = static_cast<float>(cell->row) * ctx.tile + ctx.grid_origin.y + ctx.scroll.y;
            app::render::ambient::queue_speech_block(target, block.lines, ctx.view, x, y, 12.0f);
        }
    }

    // 3. Bars over everything else, when asked for.
    if (settings.display_health_on_top) overhead_pass_on(target, ctx, now, true);

    // 4. The light map, unless the player wants full light.
    if (world_known && things && sprites && game->world_light && settings.ambient_light_min < 100) {
        const world::WorldMap& map = *game->world;
        const std::uint8_t player_floor = map.centre.z;
        const std::uint8_t first_visible = scene.floor_fade.first_visible_floor;
        // Sampled underground as well, where the result is dropped, so the fade keeps following
        // the server's level and is current when the player comes up.
        std::uint8_t level = scene.light_fade.sample(game->world_light->level, clock.now());
        // A percentage turned into 0 to 255 and truncated: 25 gives 63. The clamp comes before the
        // cast, so a setting out of range cannot wrap.
        const auto min_level = static_cast<std::uint8_t>(
            std::clamp(static_cast<float>(settings.ambient_light_min) / 100.0f * 255.0f, 0.0f, 255.0f));
        std::uint8_t colour = app::render::light::default_light_colour;
        if (player_floor <= 7) {
            colour = game->world_light->colour;
            level = std::max(level, min_level);
        } else {
            // Below ground the server's level and colour are both ignored; the setting alone gives
            // the brightness.
            level = min_level;
        }
        // The sources come from the snapshot alone: gathered again only for another snapshot, type table,
        // centre or first floor.
        auto& memo = scene.lights;
        // The player's floor needs no key of its own because it is read from the snapshot. Any
        // input added to the gathering that does not come from the snapshot must be compared here
        // too, or the memo goes stale.
        if (!memo.source.matches(this->game, things) || !(memo.centre == ctx.centre) ||
            memo.first_visible != first_visible) {
            auto tiles = app::render::light::lit_tiles(map, first_visible, ctx.centre, game->player_id, *things);
            // Far lights go after the tiles; the stable sort in gather_lights keeps that order
            // within a floor.
            auto far = app::render::light::far_lit_tiles(game->marks->far_lights, first_visible, ctx.centre, &map);
            tiles.insert(tiles.end(), std::make_move_iterator(far.begin()), std::make_move_iterator(far.end()));
            std::vector<app::render::TurningLight> turning;
            map.for_each_tile([&](world::Position p, const world::TileView& tile) {
                if (p.z < first_visible) return;
                const auto cell = world::screen_tile_at(ctx.centre, p);
                if (!cell) return;
                for (const world::Thing& thing : tile) {
                    const auto* c = std::get_if<world::Creature>(&thing);
                    // tile_lights leaves rainbow light out, or reduces it to level 2 for the
                    // player. Its bearers are collected here by position only, since the lights
                    // around them move with time and cannot be kept in the memo.
                    if (c == nullptr || c->light.colour != app::render::light::rainbow_colour) continue;
                    turning.push_back({c->light.level, static_cast<float>(cell->column) + 0.5f,
                                       static_cast<float>(cell->row) + 0.5f});
                }
            });
            memo = {{this->game, things}, ctx.centre, first_visible,
                    app::render::light::gather_lights(tiles, 18, 14, player_floor), std::move(turning), memo.builds + 1};
        }
        const float t = static_cast<float>(scene.walk.elapsed_ms(now)) / 1000.0f;
        std::vector<app::render::light::PointLight> turned;
        if (!memo.turning.empty()) {
            // Copied, because the memo must stay free of lights that differ on the next frame.
            // Appended at the end, the turning lights leave the start indexes valid and lie past
            // every cell's start, so no floor's ground cuts them off.
            turned = memo.gathered.lights;
            for (const auto& light : memo.turning) {
                const auto lights = app::render::light::rainbow_lights(light.level, light.x, light.y, t);
                turned.insert(turned.end(), lights.begin(), lights.end());
            }
        }
        // Without rainbow bearers the memo's own list is passed and no copy is made.
        const auto& grid = scene.light_grid.grid(18, 14, kemu::graphics::global_light_srgb8(colour, level),
                                                 memo.turning.empty() ? memo.gathered.lights : turned,
                                                 memo.gathered.cover_start, memo.gathered.player_floor_start);
        // 72 x 56 is four steps per cell each way over the 18 x 14 grid; the rectangle moves with
        // the map's scroll.
        target.queue_lightmap(72, 56, grid,
                              {ctx.grid_origin.x + ctx.scroll.x, ctx.grid_origin.y + ctx.scroll.y, 18 * ctx.tile,
                               14 * ctx.tile},
                              ctx.view);
    }
    // 5. The health and mana circles around the player.
    health_mana_circles_on(target, ctx);
}

void ClientApp::health_mana_circles_on(OverlayTarget& target, const FrameCtx& ctx) {
    const auto* game = this->game.get();
    if (!settings.health_mana_circles || game == nullptr || game->player_id == 0 || !game->stats) return;
    const auto& stats = *game->stats;
    const auto look = chrome::CircleLook::from_settings(settings);

    // 1. The masks follow the drawn size in eighths; they are rasterised again only when that step changes.
    const float s = chrome::circle_mask_scale(ctx.tile, look.size, target.max_image_side());
    // The tag is the scale in eighths, so 1.5 gives 12; comparing it with the target's stored tag
    // tells whether the image is current without keeping state here.
    const auto tag = static_cast<std::uint64_t>(std::lround(s * 8.0f));
    if (target.image_tag(chrome::circle_image_key) != tag) {
        const auto masks = chrome::vital_arc::arc_masks(s);
        target.set_image(chrome::circle_image_key, tag, masks.width, masks.height, masks.pixels);
    }

    // 2. Each piece from its mask column: health body, health frame, mana body, mana frame.
    const float column_width = static_cast<float>(chrome::vital_arc::mask_width(s));
    for (const auto& quad : chrome::health_mana_circles(ctx.view, stats, look, ctx.tile)) {
        // Mana adds 2 and a frame adds 1, matching the order above: a mana frame takes column 3.
        const int column = (quad.arc == chrome::ArcQuad::Mana ? 2 : 0) + (quad.layer == chrome::ArcQuad::Frame ? 1 : 0);
        // The 2 is added after scaling and so stays 2 image pixels at any mask scale.
        const kemu::graphics::Rect source{quad.source.x * s + static_cast<float>(column) * column_width + 2,
                                          quad.source.y * s + 2, quad.source.w * s, quad.source.h * s};
        target.queue_world_image(chrome::circle_image_key, quad.dest, source, quad.colour);
    }
}

// Works in two steps, first the options of all creatures and then the drawing, because names can
// be spread apart only once every box is known. The first pass handles names, marks, squares and
// ordinary bars; the second handles only bars that go on top.
void ClientApp::overhead_pass_on(OverlayTarget& target, const FrameCtx& ctx, kemu::base::SteadyTime now,
                                 bool second) {
    const auto* game = this->game.get();
    if (!things || !in_world || game == nullptr || !game->world) return;
    const world::WorldMap& map = *game->world;
    const world::Position player_at = map.centre;

    // 1. The blink clock of the flashing shields.
    if (!overhead_blink_start) overhead_blink_start = now;
    // Half a second shown, half a second hidden: 700 ms gives 1 and hides, 1200 ms gives 2 and
    // shows.
    const auto blink_ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - *overhead_blink_start).count();
    const bool blink = (blink_ms / 500) % 2 == 1;

    // 2. Where each creature of the player's floor stands: read again only from another snapshot.
    auto& memo = scene.creature_squares;
    if (!memo.source.matches(this->game, things)) {
        memo.squares.clear();
        map.for_each_tile([&](world::Position p, const world::TileView& tile) {
            // Creatures on other floors get no entry and thus count as uncovered below.
            if (p.z != player_at.z) return;
            for (const world::Thing& thing : tile) {
                if (const auto* c = std::get_if<world::Creature>(&thing)) memo.squares.emplace(c->id, p);
            }
        });
        memo.source = {this->game, things};
    }
    const auto& positions = memo.squares;

    // 3. The creature of the HUD panel row under the pointer.
    std::optional<std::uint32_t> hovered;
    // The first row hit wins when rectangles overlap.
    for (const auto& [rect, id] : panel_hits) {
        if (rect.contains(pointer.first, pointer.second)) {
            hovered = id;
            break;
        }
    }

    // 4. Each creature as the settings want it.
    const auto& s = settings;
    // Entry i belongs to ctx.overheads[i]; the name and draw loops index both with the same
    // number.
    std::vector<app::render::OverheadOptions> options;
    options.reserve(ctx.overheads.size());
    for (const auto& entry : ctx.overheads) {
        const bool is_player = entry.id == game->player_id;
        app::render::OverheadOptions o;
        if (!second) {
            o.show_name = s.show_names;
            if (!is_player || s.show_player_bars) {
                // Bars that go on top are left to the second pass, or they would be drawn twice.
                // The mana bar is drawn only beneath a shown health bar, so display_mana alone
                // shows nothing.
                o.show_health_bar = s.show_health_bars && !s.display_health_on_top;
                o.show_mana_bar = s.display_mana && !s.display_health_on_top;
            }
            o.show_marks = s.show_skulls_shields;
            o.show_squares = true;
        } else {
            // The setting is the same for the whole loop, so this skips every entry or none and
            // the indexes still match.
            if (!s.display_health_on_top) continue;
            o.on_top = true;
            if (!is_player || s.show_player_bars) {
                o.show_health_bar = s.show_health_bars;
                o.show_mana_bar = s.display_mana;
            }
        }
        std::optional<world::Position> square = is_player ? std::optional(player_at) : std::nullopt;
        if (!is_player) {
            if (const auto found = positions.find(entry.id); found != positions.end()) square = found->second;
        }
        // Without a known square the name keeps its usual colour.
        o.covered = square && app::render::covered_at(map, *things, *square, scene.floor_fade.first_visible_floor);
        o.hide_shield = (entry.shield == 7 || entry.shield == 8) && blink;
        o.square = game->creature_square(entry.id, now);
        o.view = ctx.view;
        o.is_player = is_player;
        o.attack_target = attack_target;
        o.follow_target = follow_target;
        o.hovered = hovered;
        o.text_scale = 1.0f;
        options.push_back(std::move(o));
    }
    // 5. Names that would run into each other step apart, the player's keeping its place; then each is drawn.
    if (!second && s.show_names) {
        // Indexes are reordered rather than the options, which must stay aligned with
        // ctx.overheads. name_lifts serves boxes in the order given, so the player's, coming
        // first, gets a lift of 0.
        std::vector<std::size_t> order(options.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::ranges::stable_partition(order, [&](std::size_t i) { return options[i].is_player; });
        std::vector<std::optional<kemu::graphics::Rect>> boxes;
        boxes.reserve(order.size());
        // The box depends on the view, is_player, show_name and text_scale, so these must be set
        // before this point.
        for (const std::size_t i : order) boxes.push_back(app::render::name_box(target, ctx.overheads[i], options[i], ctx.tile));
        const auto lifts = app::render::name_lifts(boxes, ctx.view);
        // lifts[k] belongs to the creature at order[k], not to the k-th creature.
        for (std::size_t k = 0; k < order.size(); ++k) options[order[k]].name_lift = lifts[k];
    }
    // Drawn in the order of ctx.overheads; the order with the player first serves only the lifts.
    for (std::size_t i = 0; i < options.size(); ++i) {
        app::render::draw_creature_overhead_with(target, ctx.overheads[i], options[i], skull_icons, shield_icons, ctx.tile);
    }
}

// Map texts live in three places, the scene's ambient texts, the features and the screen messages,
// and each has to be emptied separately.
void ClientApp::clear_map_texts() {
    scene.ambient.clear_texts();
    // What the features show as map texts goes too (the emerging overlays): none may stay on screen after the
    // player cleared them.
    features.map_texts_cleared();
    // Zones are cleared one by one; a zone not named in this list keeps its messages.
    for (const auto zone : {chat_model::ScreenZone::Zone0, chat_model::ScreenZone::Zone1, chat_model::ScreenZone::Zone2,
                            chat_model::ScreenZone::StatusLine, chat_model::ScreenZone::Zone5, chat_model::ScreenZone::Zone6}) {
        screen_messages.clear(zone);
    }
}

}  // namespace vandel
