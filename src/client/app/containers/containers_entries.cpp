// ClientApp's container entries, each forwarded to the feature. UI thread only.

#include "client/app/containers/containers_entries.hpp"

#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"

namespace vandel::app::containers {

void ContainersEntries::draw_container_windows(kemu::base::SteadyTime now) {
    entries_core().feature<ContainersFeature>().draw_container_windows(now);
}

// Nothing is reserved: until a world update shows the new container, a second call returns the
// same id.
std::uint8_t ContainersEntries::next_container_id() const {
    return entries_core().feature<ContainersFeature>().next_container_id();
}

// Does nothing outside the world, for a container that is not open or for a slot past its items.
void ContainersEntries::use_container_slot(std::uint8_t container, std::uint8_t slot) {
    entries_core().feature<ContainersFeature>().use_container_slot(container, slot);
}

// The index need not start a page: 25 with capacity 20 asks for 20.
void ContainersEntries::seek_container(std::uint8_t container, std::uint16_t index) {
    entries_core().feature<ContainersFeature>().seek_container(container, index);
}

// The offset comes first and can lie outside the range for a moment, since the wheel changes it
// unclamped.
std::pair<float, float> ContainersEntries::container_scroll_extent(std::uint8_t container) const {
    return entries_core().feature<ContainersFeature>().container_scroll_extent(container);
}

// True means the window took the click, even between cells; its buttons work with `use` false too.
bool ContainersEntries::container_window_click_as(float x, float y, bool use) {
    return entries_core().feature<ContainersFeature>().container_window_click_as(x, y, use);
}

void ContainersEntries::mouse_back_container_window(float x, float y) {
    entries_core().feature<ContainersFeature>().mouse_back_container_window(x, y);
}

void ContainersEntries::mouse_forward_container_window(float x, float y) {
    entries_core().feature<ContainersFeature>().mouse_forward_container_window(x, y);
}

}  // namespace vandel::app::containers
