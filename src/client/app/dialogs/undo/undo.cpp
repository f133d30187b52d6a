/*
 * Stateless helpers for the undo banner: one judges a removal's age, one picks the message by the
 * kind of removal, one fits the laid-out banner over the map.
 */
#include "client/app/dialogs/undo/undo.hpp"

#include <algorithm>

namespace vandel::app::dialogs::undo {

bool undo_expired(const Undo& undo, kemu::base::SteadyTime now) {
    // A press stamped before the removal counts as in time; the cast drops fractions, so 4.9 s
    // gives 4 and has not expired.
    return now >= undo.at && std::chrono::duration_cast<std::chrono::seconds>(now - undo.at) >= undo_lifetime;
}

UndoText undo_text(const Undone& removed) {
    struct Visit {
        UndoText operator()(const RemovedVip& v) const { return {607, v.name}; }
        UndoText operator()(const RemovedIgnored& v) const { return {608, v.name}; }
        UndoText operator()(const RemovedMark& v) const {
            if (v.description.empty()) return {610, std::nullopt};
            return {609, v.description};
        }
    };
    return std::visit(Visit{}, removed);
}

BannerPlace place_over_map(float area_w, float area_h, float left, float bottom, float banner_w, float banner_h) {
    BannerPlace place;
    // The inner max stops a tiny area giving a negative size: width 5 gives 0, not -3.
    place.w = std::min(banner_w, std::max(area_w - 8.0f, 0.0f));
    place.h = std::min(banner_h, std::max(area_h - 8.0f, 0.0f));
    place.x = left + (area_w - place.w) * 0.5f;
    place.y = bottom - 4.0f - place.h;
    return place;
}

}  // namespace vandel::app::dialogs::undo
