#pragma once
// ClientApp's names for the entries of the container windows. The record inherits them; each forwards to the
// feature method of the same name (containers_feature.hpp), which the feature host owns. UI thread only.

#include <cstdint>
#include <utility>

#include "base/clock.hpp"
#include "client/app/entries.hpp"
#include "platform/keys.hpp"

namespace vandel::app::containers {

class ContainersEntries : public EntriesBase {
public:
    void draw_container_windows(kemu::base::SteadyTime now);
    std::uint8_t next_container_id() const;
    void use_container_slot(std::uint8_t container, std::uint8_t slot);
    void seek_container(std::uint8_t container, std::uint16_t index);
    std::pair<float, float> container_scroll_extent(std::uint8_t container) const;
    bool container_window_click_as(float x, float y, bool use);
    void mouse_back_container_window(float x, float y);
    void mouse_forward_container_window(float x, float y);
};

}  // namespace vandel::app::containers
