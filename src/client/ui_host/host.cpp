// The widget tree's slot and the window positions it starts from.

#include "client/ui_host/host.hpp"

#include "client/settings/settings.hpp"
#include "ui/tree.hpp"

namespace vandel::ui_host {

void UiDeleter::operator()(kemu::ui::tree::Ui* ui) const { delete ui; }

std::map<std::string, std::pair<float, float>> window_positions(const settings::Settings& settings) {
    std::map<std::string, std::pair<float, float>> out;
    for (const auto& [key, at] : settings.window_positions) out.emplace(key, std::pair{at.x, at.y});
    return out;
}

}  // namespace vandel::ui_host
