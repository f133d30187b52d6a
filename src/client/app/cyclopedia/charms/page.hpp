#pragma once
// The charms tab's page, its footer buttons and the confirm dialog, built from their keys and the cyclopedia's
// art; what follows live state (selection looks, enabled buttons, the search text, the scrolled lists, the
// notice) is bound to the application and evaluated every frame. UI thread.

#include <vector>

#include "client/app/cyclopedia/charms/keys.hpp"
#include "client/app/cyclopedia/cyclopedia_art.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app {
class Core;
}

namespace vandel::app::cyclopedia::charms {

// The 688 x 434 page "charms": category tabs, counters, the detail and assign groups, the card grid.
kemu::ui::tree::Element charms_page(const cyclopedia::CharmsKey& key,
                                    const cyclopedia::CyclopediaArt& art);
// The footer's charm items: the notice line, 480 px wide, at its start; "Retry Same" while a mutation is
// pending, and "Refresh", at its end.
kemu::ui::tree::Element notice_label();
std::vector<kemu::ui::tree::Element> footer_buttons(const cyclopedia::CharmsKey& key);

// Logs where the Charms tab, the first card, the purchase and Retry Same buttons stand ("-" for a part not shown),
// for whoever drives the window from outside.
void log_window_parts(const kemu::ui::tree::Ui& tree);

kemu::ui::tree::RootSpec charm_confirm_root(const CharmConfirmKey& key);
// The width the dialog of `key` needs: 340 px, or more where its question or note at the text size is wider.
float charm_confirm_width(const CharmConfirmKey& key, const kemu::ui::text::TextMetrics& metrics);
// Opens, rebuilds or closes "cyc_charm_confirm" by its key (none while the window is closed), by the memo rule of
// app/keyed_root.hpp, which takes the whole application.
void sync_charm_confirm(Core& app, kemu::ui::tree::Ui& tree, bool window_open);

}  // namespace vandel::app::cyclopedia::charms
