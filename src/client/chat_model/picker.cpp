/*
 * Remembers the last clicked id and its time, so that click_row returns true for another click on
 * it within kDoubleClick, until close forgets both.
 */
#include "client/chat_model/picker.hpp"

namespace vandel::chat_model::picker {

bool ChannelPicker::click_row(std::uint16_t id, kemu::base::SteadyTime now) {
    if (last_click && last_click->second == id && now >= last_click->first && now - last_click->first < kDoubleClick) {
        return true;
    }
    selection = id;
    last_click = std::pair{now, id};
    return false;
}

void ChannelPicker::close() {
    open = false;
    name.clear();
    selection.reset();
    last_click.reset();
}

}  // namespace vandel::chat_model::picker
