#include "client/chat_model/console/console_key.hpp"

#include <algorithm>
#include <cmath>

#include "ui/scale.hpp"

namespace vandel::chat_model::console {

float row_height() { return std::max(12.0f, std::ceil(kemu::ui::scale::TextSize{10}.px()) + 2); }

bool owner_strip_fits(float h) { return std::max(0.0f, h - 68.0f) - kStripHeight >= 2 * row_height(); }

std::vector<ShownTab> chat_tab_strip(const std::vector<float>& widths, std::optional<std::size_t> active, float left,
                                     float right, float gap) {
    const std::size_t count = widths.size();
    // 1. The first tab: walk back from the active one while the tabs up to it still fit.
    std::size_t first = 0;
    if (active && *active > 0 && *active < count) {
        float acc = widths[*active];
        std::size_t k = *active;
        while (k > 0 && (right - left) >= gap + acc + widths[k - 1]) {
            acc += widths[k - 1] + gap;
            --k;
        }
        first = k;
    }
    // 2. From there on every tab that fits; the first that does not ends the strip (clipped when active).
    std::vector<ShownTab> shown;
    float x = left;
    for (std::size_t i = first; i < count; ++i) {
        if (x + widths[i] > right) {
            if (active == i) shown.push_back({i, x, std::max(0.0f, right - x)});
            break;
        }
        shown.push_back({i, x, widths[i]});
        x += widths[i] + gap;
    }
    return shown;
}

float plus_tab_x(const std::vector<ShownTab>& shown, float left) {
    if (shown.empty()) return left;
    return shown.back().x + shown.back().width + 2.0f;
}

std::string member_text(std::string_view name, bool invited) {
    std::string out(name);
    if (invited) out += " (invited)";
    return out;
}

StripView owner_strip_view(const std::vector<StripMember>& members, float w,
                           const std::function<float(std::string_view)>& measure,
                           const std::function<std::string(std::string_view, bool)>& label_of, float members_label) {
    StripView view;
    view.invite_width = std::max(0.0f, w - 188.0f);
    const float limit = w - 6.0f;
    const float comma_width = measure(", ");
    // The names start at 58, or past the "Members" label where a larger text size makes it wider.
    float x = std::max(58.0f, 6.0f + members_label + 4.0f);
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto& m = members[i];
        const bool last = i + 1 == members.size();
        const float width = measure(label_of(m.name, !m.confirmed));
        const float comma = last ? 0.0f : comma_width;
        if (x + width + comma > limit) {
            view.overflow = true;
            view.more_x = x;
            view.more_count = members.size() - i;
            return view;
        }
        view.members.push_back({m.name, x, width, !m.confirmed, !last});
        x += width + comma;
    }
    view.more_x = x;
    return view;
}

}  // namespace vandel::chat_model::console
