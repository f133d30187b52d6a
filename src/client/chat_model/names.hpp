#pragma once
// Player names as the console compares them: equal when their bytes match after folding 'A'-'Z' onto
// 'a'-'z'; every other byte, non-ASCII letters included, must match exactly.

#include <string_view>

namespace vandel::chat_model {

constexpr bool names_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

}  // namespace vandel::chat_model
