// The frame build: one frame of the game view, composed into the renderer's queues from the UI copy of the
// game state. Four stages, always in this order: setup, the world pass, the overlay passes, the hand-over to
// the UI, whose steps (the features' and the core's) follow their declared order (app/features.cpp). UI
// thread only.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "client/app/render/frame_steps.hpp"
#include "client/frame/frame_ctx.hpp"
#include "client/frame/map_marks.hpp"
#include "client/frame/player_view.hpp"
#include "client/frame/sprite_cells.hpp"
#include "game/game_state.hpp"
#include "game/view.hpp"
#include "graphics/renderer.hpp"
#include "platform/window.hpp"

namespace vandel::app::render {

namespace {

constexpr auto hover_refresh = std::chrono::milliseconds(100);

}  // namespace

}  // namespace vandel::app::render

namespace vandel {

void ClientApp::build_frame(kemu::base::SteadyTime now) {
    auto ctx = frame_setup(now);
    if (!ctx) return;
    std::optional<frame::RendererTarget> renderer_target;
    frame::SpriteTarget* target = world_target;
    if (!target) target = &renderer_target.emplace(*renderer);
    render_world(*ctx, now, *target);
    if (overlay_target) {
        overlay_passes_on(*overlay_target, *ctx, now);
    } else {
        overlay_passes(*ctx, now);
    }
    hand_over_to_ui(*ctx, now);
}

std::optional<frame::FrameCtx> ClientApp::frame_setup(kemu::base::SteadyTime now) {
    // 1. Housekeeping runs on every frame, drawn or not.
    frame_housekeeping(now);

    // 2. Nothing is drawn without a world, a player, somewhere to draw and the types and sprites.
    const auto game = this->game;
    if (!game || !game->world || game->player_id == 0 || !(renderer || world_target) || !things || !sprites) {
        return std::nullopt;
    }
    const auto& map = *game->world;

    // 3. The centre moves with a predicted step; the floors above it fade in and out.
    const auto centre = frame::effective_player_pos(map.centre, scene.predicted_step);
    const std::uint8_t first_visible = kemu::game::view::first_visible_floor(map, *things, centre);
    const std::uint8_t draw_from = scene.floor_fade.advance(centre, first_visible, settings.floor_fading_ms, now);

    // 4. HUD layout, view geometry and camera.
    frame::FrameCtx ctx;
    const auto [width, height] = window_size();
    ctx.hud = hud(width, height);
    const auto geometry = frame::view_geometry(ctx.hud.map, scene.map_zoom_level);
    if (const auto walk = scene.walk.sample(game->player_id, now)) {
        const auto camera = frame::camera_offset(walk->direction, walk->progress, geometry.tile);
        ctx.scroll = {-camera.x, -camera.y};
    }

    // 5-6. A sprite that found no room last frame empties the atlas: this frame's sprites fill it again as
    // they are drawn. No login picture behind the world; last frame's queues go.
    if (renderer) {
        if (renderer->sprite_atlas_full()) {
            spdlog::debug("sprite atlas full — clearing and refilling");
            renderer->clear_sprite_atlas();
        }
        renderer->show_background = false;
        renderer->world_scroll = {ctx.scroll.x, ctx.scroll.y};
        renderer->clear_sprites();
        renderer->clear_texts();
        renderer->clear_fills();
    }

    // 7. The frame context.
    ctx.view = geometry.view;
    ctx.window = {width, height};
    ctx.tile = geometry.tile;
    ctx.grid_origin = geometry.grid_origin;
    ctx.centre = centre;
    ctx.draw_from_floor = draw_from;

    // 8. Effects, missiles, texts and talk whose time is up go.
    scene.ambient.prune(now);

    // 9. The hover mark, at most every 100 ms: it asks the windows over the map, then the map's picking. A
    //    pointer that left the window marks nothing, from the first frame after it left: the square it crossed
    //    the edge from is not under it.
    const auto [px, py] = pointer;
    const bool pointer_in = !routing.pointer_outside;
    if (!pointer_in) {
        scene.hover_mark.reset();
    } else if (!scene.hover_refreshed || now - *scene.hover_refreshed >= app::render::hover_refresh) {
        scene.hover_refreshed = now;
        scene.hover_mark.reset();
        if (settings.highlight_under_cursor && !features.hides_map_marks(px, py)) {
            scene.hover_mark = features.hover_mark_at(px, py);
        }
    }

    // 10. The crosshair square, when the setting picks a crosshair, under a pointer in the window.
    scene.crosshair_square.reset();
    if (pointer_in && frame::crosshair_rgba(settings.crosshair) && !features.hides_map_marks(px, py)) {
        scene.crosshair_square = tile_at_screen(px, py);
    }
    return ctx;
}

void ClientApp::hand_over_to_ui(frame::FrameCtx& ctx, kemu::base::SteadyTime now) { ui_hand_over.run(ctx, now); }

}  // namespace vandel

namespace vandel::app::render {

void ui_pass(ClientApp& app, frame::FrameCtx&, kemu::base::SteadyTime now) { app.frame_ui(now); }

void modal_band(ClientApp& app, frame::FrameCtx&, kemu::base::SteadyTime now) {
    app.render_modal_band(now);
}

void paint_ui(ClientApp& app, frame::FrameCtx&, kemu::base::SteadyTime now) {
    if (app.screen == Screen::InGame) app.render_ui(now);
}

}  // namespace vandel::app::render
