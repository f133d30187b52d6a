// The top bar's rows of the character in play: read once per character from the record "topbar", flipped
// from the bar's context menu and saved. A save that failed is written again on the next frame. UI thread.

#include <spdlog/spdlog.h>

#include "client/app/containers/containers.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/context_menu/rows.hpp"
#include "client/app/core.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/frame/frame_ctx.hpp"

namespace vandel::app::hud_frame {

void HudFrameFeature::ensure_topbar_prefs() {
    const auto& character = core.character;
    if (!character) {
        topbar_prefs.reset();
        topbar_prefs_owner.reset();
        topbar_save_pending = false;
        return;
    }
    if (topbar_prefs && topbar_prefs_owner == character) {
        if (topbar_save_pending) save_topbar_prefs();
        return;
    }
    const auto record = core.char_blob_load("topbar");
    kemu::base::Decoded lines;
    topbar_prefs = record ? TopbarPrefs::decode(*record, &lines) : TopbarPrefs{};
    // The next flip saves over the record: one that did not decode whole is kept aside first. Its writer
    // writes all nine rows.
    if (record) core.char_blob_decoded("topbar", *record, lines, {.empty_valid = false});
    topbar_prefs_owner = character;
    topbar_save_pending = false;
}

std::optional<TopbarPrefs> HudFrameFeature::current_topbar_prefs() const {
    if (!core.character || topbar_prefs_owner == core.character) return topbar_prefs;
    return std::nullopt;
}

void HudFrameFeature::toggle_topbar_row(std::size_t row) {
    ensure_topbar_prefs();
    if (!topbar_prefs) return;
    if (row < hud_frame::row_count) topbar_prefs->items[row] = !topbar_prefs->items[row];
    topbar_save_pending = true;
    save_topbar_prefs();
}

void HudFrameFeature::save_topbar_prefs() {
    if (!topbar_prefs) return;
    const auto saved = core.char_blob_save("topbar", topbar_prefs->encode());
    // The cache keeps the new rows either way; a failed save stays pending and is logged once.
    if (saved) {
        topbar_save_pending = false;
        topbar_save_failed_logged = false;
    } else if (!topbar_save_failed_logged) {
        spdlog::error("top bar: saving the rows failed e={}", saved.error().message());
        topbar_save_failed_logged = true;
    }
}

void HudFrameFeature::place_topbar(frame::FrameCtx& ctx, kemu::base::SteadyTime) {
    ensure_topbar_prefs();
    topbar_rect.reset();
    if (core.settings.topbar && current_topbar_prefs()) topbar_rect = ctx.hud.top_bar;
}

bool HudFrameFeature::right_click_topbar_menu(kemu::platform::Modifiers, float x, float y) {
    if (!core.settings.topbar || core.modal_open() || !topbar_rect || !topbar_rect->contains(x, y) ||
        containers::point_in_any(core.feature<containers::ContainersFeature>().windows, x, y)) {
        return false;
    }
    ensure_topbar_prefs();
    if (!topbar_prefs) return false;
    core.feature<context_menu::ContextMenuFeature>().open_context_menu_rows(
        context_menu::topbar_menu_entries(topbar_prefs->items), x, y);
    return true;
}

}  // namespace vandel::app::hud_frame
