#pragma once
// Drag and drop: what a dragged thing carries, the hooks of a source and a target, and the drag in progress.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "ui/app.hpp"
#include "ui/tree/node_id.hpp"

namespace kemu::ui::dnd {

struct Payload {
    struct Ref {
        std::uint64_t value = 0;
        std::uint16_t extra = 0;
        bool operator==(const Ref&) const = default;
    };
    struct DockPanel {
        std::uint64_t a = 0, b = 0;
        bool operator==(const DockPanel&) const = default;
    };
    struct Named {
        std::string text;
        bool operator==(const Named&) const = default;
    };
    struct BarCell {
        std::uint8_t bar = 0, cell = 0;
        bool operator==(const BarCell&) const = default;
    };
    struct Spell {
        std::uint16_t index = 0;
        bool operator==(const Spell&) const = default;
    };
    std::variant<Ref, DockPanel, Named, BarCell, Spell> value;
    bool operator==(const Payload&) const = default;
};

// Every hook is optional.
struct Dnd {
    // Asked once when a drag may start; none means no drag.
    std::function<std::optional<Payload>(AppRef)> source;
    std::function<bool(AppRef, const Payload&)> accept;
    std::function<Msg(Payload)> on_drop;
    // On the source: the payload was released where no target accepted it.
    std::function<Msg(Payload)> on_drop_elsewhere;
};

struct Drag {
    // Moves a whole root.
    struct Window {
        std::string key;
        std::pair<float, float> last;  // physical px at the previous step
    };
    struct Carry {
        Payload payload;
        tree::NodeId source;
        bool accepted = false;
        tree::NodeId over;  // meaningful while accepted
    };
    std::variant<Window, Carry> value;
};

}  // namespace kemu::ui::dnd
