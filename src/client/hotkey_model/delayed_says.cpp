#include "client/hotkey_model/delayed_says.hpp"

#include <algorithm>

namespace vandel::hotkey_model {

bool DelayedSays::push(kemu::base::SteadyTime due, std::string text) {
    if (m_lines.size() >= kCapacity) return false;
    // The delay can change between presses, so a later press may be due earlier.
    const auto at = std::ranges::upper_bound(m_lines, due, {}, &Line::due);
    m_lines.insert(at, Line{due, std::move(text)});
    return true;
}

std::size_t DelayedSays::take_due(kemu::base::SteadyTime now, std::vector<std::string>& out) {
    std::size_t taken = 0;
    while (!m_lines.empty() && m_lines.front().due <= now) {
        out.push_back(std::move(m_lines.front().text));
        m_lines.pop_front();
        ++taken;
    }
    return taken;
}

}  // namespace vandel::hotkey_model
