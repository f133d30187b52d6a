// The tooltips of two of the console's buttons, the say mode and the stay-on toggle, found where the widget tree
// laid them out. UI thread only.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/map_pick/map_pick.hpp"
#include "ui/layout.hpp"
#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::chat {

namespace {

// The rectangle of a mounted widget in physical pixels holds the point (edges included), and nothing painted over
// the console (a panel floating there) stands at it.
bool on_widget(const Core& core, std::string_view path, float x, float y) {
    const auto& slot = core.ui;
    if (slot.state != ui_bridge::UiSlot::State::Ready || !slot.tree) return false;
    const auto logical = slot.tree->logical_rect(path);
    if (!logical) return false;
    return kemu::ui::layout::physical(*logical, slot.tree->scale).contains(x, y) && core.ui_uncovered_at(path, x, y);
}

}  // namespace

std::optional<std::string> ChatFeature::say_mode_tooltip_at(float x, float y) const {
    if (!on_widget(core, "hud/chat/say_mode", x, y)) return std::nullopt;
    // The button's own labels: "Whisper", "Say", "Yell".
    constexpr kemu::ui::strings::Str names[3] = {23, 22, 24};
    return std::string(kemu::ui::strings::en(names[std::min<std::uint8_t>(state.say_mode, 2)]));
}

std::optional<std::string> ChatFeature::chat_toggle_tooltip_at(float x, float y) const {
    if (!on_widget(core, "hud/chat/toggle", x, y)) return std::nullopt;
    return std::string(map_pick::chat_toggle_tooltip);
}

bool ChatFeature::say_mode_tooltip(float x, float y, std::optional<std::pair<std::string, bool>>& tooltip) const {
    return answer_tooltip(say_mode_tooltip_at(x, y), tooltip);
}

bool ChatFeature::chat_toggle_tooltip(float x, float y, std::optional<std::pair<std::string, bool>>& tooltip) const {
    return answer_tooltip(chat_toggle_tooltip_at(x, y), tooltip);
}

bool ChatFeature::slow_tooltip_at(float x, float y) const {
    return say_mode_tooltip_at(x, y) || chat_toggle_tooltip_at(x, y);
}

}  // namespace vandel::app::chat
