/*
 * Steps the Tab focus round a ring by modulo; n is added first so 0 - 1 cannot wrap.
 */
#include "ui/input.hpp"

namespace kemu::ui::input {

std::optional<std::size_t> tab_step(std::size_t n, std::optional<std::size_t> at, bool back) {
    if (n == 0) return std::nullopt;
    if (!at || *at >= n) return back ? n - 1 : 0;
    return back ? (*at + n - 1) % n : (*at + 1) % n;
}

}  // namespace kemu::ui::input
