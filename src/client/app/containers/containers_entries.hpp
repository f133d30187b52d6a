#pragma once
// ClientApp's names for the entries of the container windows. The record inherits them; each forwards to the
// feature (containers_feature.hpp), which the feature host owns. UI thread only.

#include <cstdint>
#include <utility>

#include "base/clock.hpp"

namespace vandel::app::containers {

class ContainersFeature;

class ContainersEntries {
public:
    void sync_container_panels();
    void draw_container_windows(kemu::base::SteadyTime now);
    std::uint8_t next_container_id() const;
    void use_container_slot(std::uint8_t container, std::uint8_t slot);
    void seek_container(std::uint8_t container, std::uint16_t index);
    void page_container(std::uint8_t container, int step);
    void close_container(std::uint8_t container);
    void open_parent_container(std::uint8_t container);
    void toggle_container_collapsed(std::uint8_t container);
    std::pair<float, float> container_scroll_extent(std::uint8_t container) const;
    bool container_window_click_as(float x, float y, bool use);
    bool wheel_container_window(float x, float y, float step);
    void tree_container_windows();
    std::uint32_t torch_value(kemu::base::SteadyTime now) const;

    // Set once when the features are declared.
    ContainersFeature* containers = nullptr;
};

}  // namespace vandel::app::containers
