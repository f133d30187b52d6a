#pragma once
// The window and HUD roots the features declare (Feature::window_roots), each with what opens it as the player
// or the server opens it: tests open a window by its root's name and view instead of keeping a list of their own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "client/app/client_app.hpp"

namespace vandel::testing {

// What opens `root` in `view` on this application; a test failure, and nothing, when no feature declares it.
inline std::function<void()> declared_opening(ClientApp& app, std::string_view root, std::string_view view = "") {
    for (auto& opening : app.features.window_roots()) {
        if (opening.root == root && opening.view == view) return opening.open;
    }
    ADD_FAILURE() << "no feature declares the root " << root << " (" << view << ")";
    return [] {};
}

// The same as a step on an application handed later.
inline std::function<void(ClientApp&)> opens(std::string root, std::string view = "") {
    return [root = std::move(root), view = std::move(view)](ClientApp& app) { declared_opening(app, root, view)(); };
}

}  // namespace vandel::testing
