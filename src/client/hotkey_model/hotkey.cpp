/*
 * Translates item modes to and from their file keywords and picks the hotkey line for a key press,
 * trying the pressed combination before the one without Ctrl.
 */
#include "client/hotkey_model/hotkey.hpp"

#include <array>

namespace vandel::hotkey_model {
namespace {

// Indexed by the enum's value in both directions, so the order must follow ItemUseMode: Use,
// OnSelf, OnTarget, WithCrosshair.
constexpr std::array<std::string_view, 4> kModeKeywords = {"item", "item-self", "item-target", "item-with"};

}  // namespace

std::string_view item_mode_keyword(ItemUseMode mode) {
    // at() throws std::out_of_range for a value outside the enum's four modes.
    return kModeKeywords.at(static_cast<std::size_t>(mode));
}

std::optional<ItemUseMode> item_mode_from_keyword(std::string_view keyword) {
    for (std::size_t i = 0; i < kModeKeywords.size(); ++i) {
        if (kModeKeywords[i] == keyword) return static_cast<ItemUseMode>(i);
    }
    return std::nullopt;
}

const Hotkey* HotkeyConfig::matching(kemu::platform::Key key, kemu::platform::Modifiers mods) const {
    const auto find = [&](std::uint8_t ctrl) -> const Hotkey* {
        const KeyCombo wanted{ctrl, static_cast<std::uint8_t>(mods.shift), static_cast<std::uint8_t>(mods.alt), key};
        for (const Hotkey& line : lines) {
            if (line.combo == wanted) return &line;
        }
        return nullptr;
    };
    if (const Hotkey* exact = find(mods.ctrl ? 1 : 0)) return exact;
    // Ctrl with a key falls back to the plain line for it when no line takes the Ctrl form.
    return mods.ctrl ? find(0) : nullptr;
}

}  // namespace vandel::hotkey_model
