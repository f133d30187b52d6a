#pragma once
// Modals: a window opened as a modal root that dims what lies below it, the whole viewport or one root.

#include <optional>
#include <string>
#include <utility>

#include "ui/tree/tree.hpp"
#include "ui/widgets/window.hpp"

namespace kemu::ui::widgets::modal {

struct Modal {
    window::Window window;
    std::optional<std::string> dim_root;  // the root whose rectangle is dimmed; none dims the viewport
    std::optional<Msg> message;           // the root's close message (Escape)
    std::optional<std::pair<float, float>> position;
    bool flag = false;  // the root's modal flag: keys stop at it

    static tree::RootSpec root(Modal modal);
};

}  // namespace kemu::ui::widgets::modal
