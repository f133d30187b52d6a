#pragma once
// The memo keys of the charms page and of its confirm dialog: what each shows, so that each is rebuilt only when
// that changes. UI thread.

#include <optional>
#include <string>

#include "client/app/cyclopedia/charms/charms.hpp"
#include "client/app/cyclopedia/page_keys.hpp"

namespace kemu::ui::text {
class TextMetrics;
}

namespace vandel::app::cyclopedia::charms {

// The page's key, its `lines` empty (`wrap` fills them).
cyclopedia::CharmsKey charms_key(const CharmsUi& ui, const kemu::game::cyclopedia::CyclopediaCache& cache);
// The selected grade's description (or the charm's own when the row has no such grade) wrapped to 271 px at
// text size 10, each line trimmed, empty lines dropped.
void wrap(cyclopedia::CharmsKey& key, const kemu::ui::text::TextMetrics& metrics);

// The confirm dialog's key: none while no quote is held.
std::optional<CharmConfirmKey> confirm_key(const CharmsUi& ui, const kemu::game::cyclopedia::CyclopediaCache& cache,
                                           std::optional<kemu::graphics::Rect> rect);

}  // namespace vandel::app::cyclopedia::charms
