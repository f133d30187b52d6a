#include "client/app/reports/rule_violations.hpp"

#include <vector>

namespace vandel::app::reports {

std::string ellipsize_with(std::string_view text, float max_width,
                           const std::function<float(std::string_view)>& measure) {
    if (measure(text) <= max_width) return std::string(text);
    constexpr std::string_view dots = "...";
    if (measure(dots) > max_width) return {};
    // The byte offsets where a character starts: a cut never splits a UTF-8 sequence.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    const auto with_dots = [&](std::size_t chars) {
        std::string out(text.substr(0, chars < starts.size() ? starts[chars] : text.size()));
        out += dots;
        return out;
    };
    // The largest count of whole characters whose prefix with "..." fits; 0 always does.
    std::size_t lo = 0, hi = starts.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo + 1) / 2;
        if (measure(with_dots(mid)) <= max_width) lo = mid;
        else hi = mid - 1;
    }
    return with_dots(lo);
}

}  // namespace vandel::app::reports
