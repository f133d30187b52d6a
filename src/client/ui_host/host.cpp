// The widget tree's slot.

#include "client/ui_host/host.hpp"

#include "ui/tree.hpp"

namespace vandel::ui_host {

void UiDeleter::operator()(kemu::ui::tree::Ui* ui) const { delete ui; }

}  // namespace vandel::ui_host
