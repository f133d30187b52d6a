// The HUD frame pass: once per in-game frame, after the UI host's pass and the action bars, it draws what no
// UI root draws (strips, shadow, top strip, column frames, Big Slot placeholders, labels, the invitation
// banner and the resize grips) and paints the HUD's roots at their fixed places: the console, the side
// panels with the dock's root over them, the trackers and the docked containers. UI thread only.

#include <algorithm>
#include <cmath>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hud_frame/frag_counter.hpp"
#include "client/app/hud_frame/hud_frame.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/hud_frame/invite_banner.hpp"
#include "client/app/hud_frame/ring_arrows.hpp"
#include "client/app/hud_frame/topmenu.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/app/party/party_feature.hpp"
#include "client/chat_model/screen_expiry.hpp"
#include "client/chrome/chrome.hpp"
#include "client/chrome/item_sprites.hpp"
#include "client/chrome/torch.hpp"
#include "client/frame/frame_ctx.hpp"
#include "client/frame/walk_animator.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "ui/paint.hpp"
#include "ui/tokens.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::hud_frame {

namespace {

using kemu::graphics::Rect;

bool in_side_big_slot(std::uint64_t column, bool left_side) {
    return left_side ? column >= dock_model::left_big_slot_first && column < dock_model::unplaced_column
                     : column >= dock_model::right_big_slot_first && column < dock_model::left_big_slot_first;
}

}  // namespace

std::optional<Rect> HudFrameFeature::empty_big_slot(bool left_side) const {
    const auto& docking = core.feature<dock::DockFeature>();
    const auto rect = docking.extra_big_side_rect(left_side);
    if (!rect) return std::nullopt;
    const bool taken = std::ranges::any_of(docking.dock.items, [&](const dock_model::DockItem& item) {
        return !item.floating && in_side_big_slot(item.column, left_side) && docking.dock_kind_visible(item.kind);
    });
    return taken ? std::nullopt : rect;
}

void HudFrameFeature::render_hud(frame::FrameCtx& frame, const kemu::ui::tokens::PanelStyle& style,
                                 kemu::base::SteadyTime now) {
    const auto& settings = core.settings;
    // 1. Preparation: the top bar's rows, the labels the hidden top menu leaves to the map, the empty Big Slots.
    const auto prefs = settings.topbar ? current_topbar_prefs() : std::nullopt;
    std::vector<app::hud_frame::StatLabel> labels;
    if (top_menu_hidden) {
        const auto ping = settings.show_ping ? std::optional{core.last_ping} : std::nullopt;
        labels = app::hud_frame::stat_labels(settings.show_fps, core.frame_loop.frame_rate.rate, ping,
                                           frame.view.x + 3.0f, frame.view.y + 2.0f);
    }
    const std::array<std::optional<Rect>, 2> big_slots{empty_big_slot(true), empty_big_slot(false)};
    const auto& game = core.game;
    if (!core.renderer || !game) return;
    auto& r = *core.renderer;

    // 2. The directly drawn frame.
    const auto& condition_icons = core.feature<panels::PanelsFeature>().condition_icons;
    hud_frame::draw_hud(r, *game,
                 {frame.hud, frame.view, style, condition_icons, prefs, big_slots, frame.window.x, frame.window.y});

    // 3. The console, with item pictures when the tables are loaded; where its scrollbar went is what a press
    //    on its thumb finds.
    {
        chrome::ItemPainter painter(core.things.get(), core.sprites.get(), chrome::torch_none);
        core.with_ui([&](kemu::ui::tree::Ui& tree) {
            kemu::ui::paint::RendererCanvas canvas(r);
            tree.paint_root("hud/chat", canvas, painter.get());
            core.feature<chat::ChatFeature>().note_scrollbar(tree);
        });
    }
    core.feature<chat::ChatFeature>().draw_chat_selection();

    // 4-5. The side-panel roots, floating ones in their own band.
    paint_hud_panel_roots();

    // 7. The screen zones' messages whose time is up.
    chat_model::expire_screen_messages(core.screen_messages, now);

    // 8. The labels of the hidden top menu.
    for (const auto& label : labels) r.queue_text(label.text, label.colour, label.x, label.y, label.size);

    // 9. The frag counter, below those labels.
    hud_frame::draw_frags(r, hud_frame::frag_area(frame.hud.map, labels.empty() ? std::nullopt : std::optional{labels.back().y}),
                   hud_frame::frame_style(style), game->frags);

    // 10-11. The trackers; the quest tracker's step leaves the bestiary tracker's row hits empty.
    draw_quest_tracker(now);
    draw_bestiary_tracker(now);

    // 12. The ring of arrows towards far party members.
    hud_frame::draw_ring_arrows(r, frame.view, frame.tile, core.feature<party::PartyFeature>().ring_arrows(),
                         static_cast<double>(frame::item_cell_clock_ms()) / 1000.0);

    // 13. Invitations to a party, over the top of the map view.
    draw_party_invite_banner(frame.view);

    // 14. The docked containers.
    core.feature<containers::ContainersFeature>().draw_container_windows(now);

    // 15. The resize grips.
    draw_resize_grips();
}

void HudFrameFeature::paint_hud_panel_roots() {
    if (!core.renderer) return;
    const auto roots = core.feature<dock::DockFeature>().paint_panel_roots();
    auto& minimap = core.feature<minimap::MinimapFeature>();
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        kemu::ui::paint::RendererCanvas canvas(*core.renderer);
        for (const auto& [id, band] : roots) minimap.paint_panel_root(tree, id, canvas, band);
        // Over them the dock's root: its grips lie over the titles just drawn (they paint nothing), beside
        // the map its column buttons, and a dragged panel's drop outline.
        core.feature<dock::DockFeature>().paint_dock_root(tree, canvas);
    });
}

void HudFrameFeature::draw_party_invite_banner(const Rect& map_view) {
    const auto& game = core.game;
    if (!core.renderer || !game) return;
    hud_frame::draw_invite_banner(*core.renderer, hud_frame::invite_banner_lines(*game, game->player_id), map_view);
}

void HudFrameFeature::draw_resize_grips() {
    const auto& pointer = core.pointer;
    const auto& docking = core.feature<dock::DockFeature>();
    const auto& dock = docking.dock;
    const auto hovered = docking.dock_resize_at(pointer.first, pointer.second);
    const auto dragged = dock.resize;

    // 1. The panels that draw their own grip here: trade, and those numbered past the fixed set.
    std::vector<std::pair<dock_model::DockKind, dock_model::ItemFrame>> grips;
    for (const auto& item : dock.items) {
        if (item.collapsed || item.kind.is_container() || !docking.dock_kind_visible(item.kind)) continue;
        if (item.kind.number != dock_model::trade_panel && item.kind.number <= dock_model::vitals_panel) continue;
        if (const auto frame = docking.dock_item_frame(item.kind)) grips.emplace_back(item.kind, *frame);
    }

    // 2. The Big Slots' grips: the one being resized, else the one under the pointer (the left one first).
    const auto left = docking.extra_big_side_rect(true), right = docking.extra_big_side_rect(false);
    const auto in_band = [&](const std::optional<Rect>& r) {
        const auto [x, y] = pointer;
        return r && x >= r->x && x <= r->x + r->w && y >= r->y + r->h - 5 && y <= r->y + r->h + 1;
    };
    const bool left_hot = dock.big_slot_resize == true || (!dragged && in_band(left));
    const bool right_hot = dock.big_slot_resize == false || (!dragged && in_band(right) && !in_band(left));

    if (!core.renderer) return;
    auto& r = *core.renderer;
    if (left) chrome::draw_resize_bar(r, *left, left_hot);
    if (right) chrome::draw_resize_bar(r, *right, right_hot);
    for (const auto& [kind, frame] : grips) {
        const bool hot = dragged ? *dragged == kind : hovered == kind;
        r.push_clip(frame.clip);
        const Rect& f = frame.frame;
        if (f.w - 6 > 0) r.queue_fill({f.x + 3, f.y + f.h - 3, f.w - 6, 3}, {1, 1, 1, hot ? 0.53f : 0.16f});
        r.pop_clip();
    }
}

void HudFrameFeature::hud_pass(frame::FrameCtx& ctx, kemu::base::SteadyTime now) {
    render_hud(ctx, kemu::ui::tokens::client_theme().panel_style(), now);
}

}  // namespace vandel::app::hud_frame
