#pragma once
// Which of the renderer's layers each open root draws in, from its kind and the order of the open roots.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/layers.hpp"
#include "ui/tree/root_kind.hpp"

namespace kemu::ui::band {

// Roots that take a window layer of their own; past it the rest share the top window layer.
inline constexpr std::size_t STACKED_BANDS = 31;

struct RootBand {
    std::string_view key;
    tree::RootKind kind;
};

// One layer per root, in input order. `stacked`, when given, receives how many roots are stacked.
std::vector<std::pair<std::string_view, graphics::Layer>> allocate(const std::vector<RootBand>& roots,
                                                                   std::size_t* stacked = nullptr);
// Appends the dialogs of `parent` (and theirs after each) to the stacking order.
void push_dialogs(std::string_view parent, const std::vector<RootBand>& roots, std::vector<std::string_view>& order);

}  // namespace kemu::ui::band
