// How the undo banner opens: a VIP removed from the list. UI thread only.

#include "client/app/dialogs/undo/undo_feature.hpp"

namespace vandel::app::dialogs::undo {

void UndoFeature::window_roots(std::vector<RootOpening>& roots) {
    roots.push_back({"undo", "", false, [this] { offer(RemovedVip{"Marcus Aurelianus"}); }});
}

}  // namespace vandel::app::dialogs::undo
