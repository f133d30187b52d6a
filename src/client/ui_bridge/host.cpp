// The widget tree's slot.

#include "client/ui_bridge/host.hpp"

#include "ui/tree/tree.hpp"

namespace vandel::ui_bridge {

void UiDeleter::operator()(kemu::ui::tree::Ui* ui) const { delete ui; }

}  // namespace vandel::ui_bridge
