#pragma once
// The console panel's memo key: only the laid-out geometry and the few texts that shape the layout, so that a
// steady console compares equal frame after frame and its root is rebuilt only when the layout changes.
// Rows, the input text, the highlight of the selected tab and the invite field bind to the application.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "client/chat_model/tabs/tab.hpp"
#include "graphics/color.hpp"

namespace vandel::chat_model::console {

// One tab shown in the strip, x relative to the panel.
struct TabView {
    std::string label;
    tabs::ChatTab tab;
    float x = 0, width = 0;
    bool closable = false, unread = false, attention = false;
    bool operator==(const TabView&) const = default;
};

// One member of the own channel on the owner strip's member line.
struct MemberView {
    std::string name;
    float x = 0, width = 0;
    bool invited = false;  // not confirmed by the server yet
    bool comma = false;    // a ", " follows
    bool operator==(const MemberView&) const = default;
};

// The owner strip of the own private channel.
struct StripView {
    bool overflow = false;
    float more_x = 0;
    std::size_t more_count = 0;  // members not shown
    std::vector<MemberView> members;
    float invite_width = 0;
    bool operator==(const StripView&) const = default;
};

// The rule-violation pane, while the Rule Violations tab is active.
struct RvrView {
    std::vector<std::pair<std::string, std::string>> rows;  // (reporter, text) that fit
    std::optional<std::string> note;
    std::optional<std::pair<std::string, std::vector<std::string>>> selected;  // reporter, wrapped text
    bool empty = true;
    bool buttons = false;
    bool operator==(const RvrView&) const = default;
};

struct ChatKey {
    std::optional<StripView> strip;
    std::vector<TabView> tabs;
    std::optional<RvrView> rvr;
    kemu::graphics::Rect rect;
    float line_y = 0;
    std::pair<float, float> history_origin, history_size;
    bool strip_shown = false;
    std::size_t line_count = 0;
    float row_height = 12;  // the rows' pitch at the text size
    float plus_x = 0;
    bool stay_on = false;
    std::uint8_t say_mode = 1;
    bool operator==(const ChatKey&) const = default;
};

// Height of the owner strip.
inline constexpr float kStripHeight = 36.0f;
// The pitch of the console's rows: 12 px at 100 %, and 2 px more than the rows' text at a larger text size, so
// that lines stand apart as they do at 100 %.
float row_height();

// Whether the owner strip fits a console `h` high: two rows must remain below it.
bool owner_strip_fits(float h);

// Which tabs the strip shows: (tab index, x, width). It starts at the earliest tab from which the tabs up to
// the active one still fit between `left` and `right`; an active tab that does not fit is still shown,
// clipped (never to a negative width).
struct ShownTab {
    std::size_t index = 0;
    float x = 0, width = 0;
    bool operator==(const ShownTab&) const = default;
};
std::vector<ShownTab> chat_tab_strip(const std::vector<float>& widths, std::optional<std::size_t> active, float left,
                                     float right, float gap);
// Where the "+" tab goes after the shown tabs: 2 px after the last one, or at `left` when none is shown.
float plus_tab_x(const std::vector<ShownTab>& shown, float left);

// The owner strip of a console `w` wide: members laid out from x 58 to w - 6, then "+N" for those that do
// not fit. `measure` gives a text's width at size 10; `member_text` the label of (name, invited).
struct StripMember {
    std::string name;
    bool confirmed = false;
};
StripView owner_strip_view(const std::vector<StripMember>& members, float w,
                           const std::function<float(std::string_view)>& measure,
                           const std::function<std::string(std::string_view, bool)>& member_text,
                           float members_label = 0);
// A member's label: the name, or "{name} (invited)" while not confirmed.
std::string member_text(std::string_view name, bool invited);

}  // namespace vandel::chat_model::console
