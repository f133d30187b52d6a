/*
 * Walks UTF-8 text forward with next_char, which moves the position past the scalar it reads; the
 * trimming functions return views into the caller's bytes, not copies.
 */
#include "ui/scalars.hpp"

namespace kemu::ui {

std::vector<std::size_t> scalar_starts(std::string_view text) {
    std::vector<std::size_t> starts;
    starts.reserve(text.size() + 1);
    for (std::size_t pos = 0; pos < text.size();) {
        starts.push_back(pos);
        next_char(text, pos);
    }
    starts.push_back(text.size());
    return starts;
}

std::string_view trim_white_space_end(std::string_view text) {
    std::size_t end = 0;  // just past the last scalar that is not white space
    for (std::size_t pos = 0; pos < text.size();) {
        // pos is already past the scalar here, so end includes it: "a b  " ends at 3.
        if (!is_white_space(next_char(text, pos))) end = pos;
    }
    return text.substr(0, end);
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t after = begin;
        if (!is_white_space(next_char(text, after))) break;
        begin = after;
    }
    return trim_white_space_end(text.substr(begin));
}

}  // namespace kemu::ui
