#pragma once
// The Options window as the application keeps it: whether it is open, its tab, the memo key of its root and
// the key of the defaults question. The window's rows come from app/options/setting_rows.hpp; its root is built by
// `options_root` (the design's app::options::options_root, here beside the state its bindings read).

#include <cstdint>
#include <optional>

#include "ui/text.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::options {

// What rebuilds the window: the tab, the circles switch (the circle sliders come and go) and, on the
// Hotkeys tab, the sub-page and whether the error line shows.
struct OptionsKey {
    // A zoom note that no rule ever asks for: always 0.
    std::uint8_t note = 0;
    float note_scale = 0, note_chosen = 0;
    std::optional<bool> keys_in_use;
    std::optional<bool> error_line;
    std::uint8_t circles = 0;
    std::uint8_t tab = 0;
    // The hotkeys page's key column: 96 px, or as wide as the widest key it lists at the text size in use.
    float key_column = 96;
    // The text zoom the window is built at: its width follows the tab strip's labels as they measure at it.
    float text_zoom = 1;
    bool operator==(const OptionsKey&) const = default;
};

struct State {
    bool open = false;
    std::uint8_t tab = 0;
    // The key of the open root; none while it is closed.
    std::optional<OptionsKey> key;
};

inline constexpr std::string_view kRootName = "options";
inline constexpr std::string_view kDefaultsRootName = "hotkey_defaults";

// The window's root for a key; the rows read the application through bound properties.
kemu::ui::tree::RootSpec options_root(const OptionsKey& key, const kemu::ui::text::TextMetrics& metrics);
// The question "Default Keys", sized to its wrapped text.
kemu::ui::tree::RootSpec hotkey_defaults_root(const kemu::ui::text::TextMetrics& metrics);

}  // namespace vandel::app::options
