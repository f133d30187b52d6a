#pragma once
// The cascade of overlay texts over the game view ("... emerging!"): three at most are shown, the rest wait
// in order for a free place; each stays as long as its text asks.

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "client/chat_model/routing.hpp"
#include "graphics/color.hpp"

namespace vandel::app::emerging {

inline constexpr std::size_t kVisibleLimit = 3;
// A server could queue texts without end; past this many waiting, the oldest waiting one is dropped.
inline constexpr std::size_t kQueueLimit = 32;

struct EmergingCascade {
    std::vector<chat_model::routing::OverlayMessage> visible;  // oldest first
    std::deque<std::pair<std::string, kemu::graphics::Color>> queue;

    // Shows the text, or queues it while three are shown. The zone is not kept.
    void push(std::string text, chat_model::routing::Placement placement, kemu::base::SteadyTime now);
    // Drops the texts whose time is over and moves waiting ones up, starting now.
    void expire(kemu::base::SteadyTime now);
    void clear();
};

}  // namespace vandel::app::emerging
