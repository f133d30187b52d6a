// ClientApp's container entries, each forwarded to the feature. UI thread only.

#include "client/app/containers/containers_entries.hpp"

#include "client/app/containers/containers_feature.hpp"

namespace vandel::app::containers {

void ContainersEntries::sync_container_panels() { containers->sync_container_panels(); }

void ContainersEntries::draw_container_windows(kemu::base::SteadyTime now) { containers->draw_container_windows(now); }

std::uint8_t ContainersEntries::next_container_id() const { return containers->next_container_id(); }

void ContainersEntries::use_container_slot(std::uint8_t container, std::uint8_t slot) {
    containers->use_container_slot(container, slot);
}

void ContainersEntries::seek_container(std::uint8_t container, std::uint16_t index) {
    containers->seek_container(container, index);
}

void ContainersEntries::page_container(std::uint8_t container, int step) {
    containers->page_container(container, step);
}

void ContainersEntries::close_container(std::uint8_t container) { containers->close_container(container); }

void ContainersEntries::open_parent_container(std::uint8_t container) { containers->open_parent_container(container); }

void ContainersEntries::toggle_container_collapsed(std::uint8_t container) {
    containers->toggle_container_collapsed(container);
}

std::pair<float, float> ContainersEntries::container_scroll_extent(std::uint8_t container) const {
    return containers->container_scroll_extent(container);
}

bool ContainersEntries::container_window_click_as(float x, float y, bool use) {
    return containers->container_window_click_as(x, y, use);
}

bool ContainersEntries::wheel_container_window(float x, float y, float step) {
    return containers->wheel_container_window(x, y, step);
}

void ContainersEntries::tree_container_windows() { containers->tree_container_windows(); }

std::uint32_t ContainersEntries::torch_value(kemu::base::SteadyTime now) const { return containers->torch_value(now); }

}  // namespace vandel::app::containers
