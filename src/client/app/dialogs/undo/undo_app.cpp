// The undo banner in the application: a removal made through a context menu (a VIP, an ignored name, a map
// mark) is offered back for 5 seconds in the banner "undo"; the banner of a removed map mark sits over the
// map it came from. Only removals that were carried out are offered. UI thread only.

#include "client/app/core.hpp"

#include <spdlog/spdlog.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/dialogs/undo/undo_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/keyed_root.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/shown_log.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/banner.hpp"

namespace vandel::app::dialogs::undo {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;

constexpr std::string_view undo_root_name = "undo";

ku::Msg undo_msg(UndoMsg::Kind kind) { return ku::Msg(ui_bridge::UiMsg{UndoMsg{kind}}); }

// GCC 12 at -O3 reports the std::function members of a brace-initialised builder's base as maybe used
// uninitialised; they are value-initialised. Clang has no such warning.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Without a place the banner is centred along the top, 8 px down; with one it sits there at that size.
ku::tree::RootSpec undo_root(const Undo& undo, std::optional<BannerPlace> place) {
    const auto text = undo_text(undo.removed);
    auto message = text.emphasis ? ku::strings::Text::fmt(text.key, {{"name", *text.emphasis}}) : ku::strings::Text(text.key);
    kw::banner::UndoBanner banner{{}, text.emphasis, std::move(message), undo_msg(UndoMsg::Kind::Undo),
                                  undo_msg(UndoMsg::Kind::Dismiss), undo.at};
    ku::tree::Element element = std::move(banner).named(undo_root_name);
    ku::layout::RootPlacement placement;
    if (place) {
        element.common.layout.width = ku::layout::Size::fixed(place->w);
        element.common.layout.height = ku::layout::Size::fixed(place->h);
        placement = ku::layout::RootPlacement::at({place->x, place->y, place->w, place->h});
    } else {
        placement.tag = ku::layout::RootPlacement::Tag::TopCenter;
        placement.p.x = 8;
    }
    return ku::tree::RootSpec{
        .element = std::move(element),
        .backdrop = std::nullopt,
        .kind = ku::tree::RootKind::overlay(),
        .on_close = std::nullopt,
        .enter_target = std::nullopt,
        .owner = std::nullopt,
        .placement = placement,
    };
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace

void UndoFeature::offer(Undone removed) { state.pending = Undo{std::move(removed), core.clock.now()}; }

void UndoFeature::delete_map_mark(const kemu::game::world::Position& at) {
    auto& minimap = core.feature<app::minimap::MinimapFeature>();
    auto& marks = minimap.marks;
    const auto mark = std::ranges::find_if(marks.marks, [&](const mapmarks::MapMark& m) {
        return m.x == at.x && m.y == at.y && m.z == at.z;
    });
    if (mark == marks.marks.end()) return;
    RemovedMark removed{mark->description, at, mark->icon};
    if (marks.remove(at) == 0) return;
    minimap.save_map_marks();
    offer(std::move(removed));
}

void UndoFeature::routes(MessageRoutes& routes) { routes.add(*this, &UndoFeature::apply_undo_msg); }

void UndoFeature::apply_undo_msg(const UndoMsg& msg) {
    // A press counts by when it was made: one made in time acts though a slow frame reads it after the chance.
    auto taken = std::exchange(state.pending, std::nullopt);
    if (!taken || msg.kind == UndoMsg::Kind::Dismiss || undo_expired(*taken, core.input_time())) return;
    struct Reverse {
        app::Core& core;
        void operator()(const RemovedVip& v) const {
            if (core.net) core.send_game_command(net::cmd::AddVip{v.name});
        }
        void operator()(const RemovedIgnored& v) const {
            auto& ignore = core.feature<app::chat::ChatFeature>().panel.ignore;
            if (!ignore.is_ignored(v.name)) ignore.add_ignored(v.name);
            if (const auto saved = core.char_blob_save("ignore", ignore.encode()); !saved) {
                spdlog::error("ignore list: save failed e={}", saved.error().message());
            }
        }
        void operator()(const RemovedMark& v) const {
            auto& minimap = core.feature<app::minimap::MinimapFeature>();
            minimap.marks.add(v.position, v.icon, v.description);
            if (minimap.marks_path) minimap.save_map_marks();
        }
    };
    std::visit(Reverse{core}, taken->removed);
}

void UndoFeature::sync_undo_root(bool frame) {
    // 1. The chance ends 5 s after the removal, whether or not a banner shows it. Only a frame ends it: the
    //    events read before it may hold a press the player made on the banner in time.
    if (frame && state.pending && undo_expired(*state.pending, core.clock.now())) state.pending.reset();
    if (!state.pending && !state.shown) return;
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        const auto& key = state.pending;
        if (!key) {
            tree.close(undo_root_name);
            state.shown.reset();
            return;
        }
        if (key == state.shown && tree.is_open(undo_root_name)) return;
        state.shown = key;
        tree.open(undo_root(*key, std::nullopt));
        tree.frame_root(undo_root_name, kemu::ui::AppRef(std::as_const(core)), core.clock.now());
        app::log_window_shown(tree, undo_root_name);
        // 2. A removed map mark's banner moves over the map: the full map when it is open, else the map view
        //    panel; without either it stays where it opened.
        if (!std::holds_alternative<RemovedMark>(key->removed)) return;
        float area_w = 0, area_h = 0, left = 0, bottom = 0;
        const auto& minimap = core.feature<app::minimap::MinimapFeature>();
        if (!minimap.view.fullmap_open) {
            const auto& docked = core.feature<app::dock::DockFeature>();
            const auto panel = docked.header_panel_rect(dock_model::map_view_panel);
            if (!panel) return;
            const float s = docked.dock_ui_scale() > 0 ? docked.dock_ui_scale() : 1.0f;
            const kemu::graphics::Rect p{panel->x / s, panel->y / s, panel->w / s, panel->h / s};
            area_w = p.w - 16;
            area_h = p.h - 46;
            left = p.x + 8;
            bottom = p.y + p.h - 24;
        } else {
            if (!minimap.view.fullmap_centre && !(core.game && core.game->world)) return;
            std::tie(area_w, area_h) = core.window_size();
            bottom = area_h;
        }
        const auto laid = tree.logical_rect(undo_root_name);
        if (!laid) return;
        tree.close(undo_root_name);
        const auto place = place_over_map(area_w, area_h, left, bottom, laid->w, laid->h);
        tree.open(undo_root(*key, place));
        tree.frame_root(undo_root_name, kemu::ui::AppRef(std::as_const(core)), core.clock.now());
        app::log_window_shown(tree, undo_root_name);
    });
}

void UndoFeature::sync_roots(const SyncPass& pass) {
    sync_undo_root(pass.kind == SyncPass::Kind::Frame);
    // No key of its own: keys and typed text pass the banner.
    set_root_inert(core, undo_root_name, pass.keyboard);
}

void UndoFeature::leave_game() { state.pending.reset(); }

}  // namespace vandel::app::dialogs::undo
