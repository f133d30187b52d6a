#pragma once
// The builders of the login side's connection-state windows and the asset error window.
// The root synchronisation decides which are open and calls these to build them. Sizes are logical pixels
// before the text zoom; px(n) is the height of text size n under it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.hpp"
#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/label.hpp"

namespace kemu::ui::text {
class TextMetrics;
}

namespace vandel::app::login {

struct LoginScreen;
struct WaitingList;

// ---- Shared by the login-side windows (login_windows.cpp)

// A window's body column and its height in pixels, which sizes the window.
struct ModalBody {
    kemu::ui::tree::Element column;
    float height = 0;
};

// A column keyed "message" of one label per line (keyed 0, 1, ...; text size 12, `tone`), 16 px a line and
// never less than 16 px high, even for no lines.
ModalBody modal_lines(const std::vector<std::string>& lines, kemu::ui::widgets::label::Tone tone);

// A modal window of `width` whose height is the body's + 70 (title bar 22, 12, the button 30, 6): the title
// from the string table, a close control and Escape sending `close_message`, one button set to the large
// height, and Enter pressing `default_key` (a static name), else the button's own fixed name.
kemu::ui::tree::RootSpec login_modal(std::string_view key, kemu::ui::strings::Str title, kemu::ui::Msg close_message,
                                     ModalBody body, float width, kemu::ui::widgets::button::Button button,
                                     std::optional<std::string_view> default_key);

// The waiting list's bar: empty when the wait starts, full when it is over (and at once for a wait of no
// length); 0 without a waiting list.
float waiting_progress(const std::optional<WaitingList>& waiting, kemu::base::SteadyTime now);

// The title of the connect window: "Connection Lost" for exactly the connection-lost error, else "Connection".
kemu::ui::strings::Str connect_title(const std::optional<std::string>& error);

// ---- The windows

kemu::ui::tree::RootSpec reconnect_root(std::uint32_t attempt);
kemu::ui::tree::RootSpec connect_root(const LoginScreen& form, const kemu::ui::text::TextMetrics& metrics);
kemu::ui::tree::RootSpec rejection_root(std::string_view text, const kemu::ui::text::TextMetrics& metrics);
kemu::ui::tree::RootSpec waiting_root(std::string_view message, const kemu::ui::text::TextMetrics& metrics);

// ---- The asset error window (asset_window.cpp)

// One failure line as the window shows it: a sentence, and the path the file belongs at when the line named one.
struct AssetErrorRow {
    kemu::ui::strings::Text text;
    std::optional<std::string> path;
    bool operator==(const AssetErrorRow&) const = default;
};

// One row per line of the failure text: "Unable to load {kind} file, please place a valid {...} in '{path}'"
// becomes the sentence naming the kind and the file (the path's last segment, '/' or '\' separated) with the
// path below it; any other line is shown as it is.
std::vector<AssetErrorRow> asset_error_rows(std::string_view text);

kemu::ui::tree::RootSpec asset_root(std::string_view text, const kemu::ui::text::TextMetrics& metrics);

}  // namespace vandel::app::login
