// How the context menu opens: Ctrl and a click on a square, the rows of what stands there. UI thread only.

#include "client/app/context_menu/menu_window.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"

namespace vandel::app::context_menu {

void ContextMenuFeature::window_roots(std::vector<RootOpening>& roots) {
    roots.push_back({std::string(root_name), "", false, [this] {
                         open_context_menu_rows({MenuRow{"Look", {}}, MenuRow{"Use", {}}, MenuRow{"Open in new window", {}},
                                                 MenuRow{"Trade with Marcus Aurelianus", {}}, MenuRow{"Copy Name", {}}},
                                                400, 300);
                     }});
}

}  // namespace vandel::app::context_menu
