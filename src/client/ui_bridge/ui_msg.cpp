#include "client/ui_bridge/ui_msg.hpp"

#include <type_traits>

namespace vandel::ui_bridge {

// The toolkit stores messages in std::any, which keeps a value in place only when it is one pointer wide and
// moves without throwing; otherwise every copy of a widget's prototype would allocate.
static_assert(sizeof(UiMsg) == sizeof(void*) && std::is_nothrow_move_constructible_v<UiMsg>);

const char* group_name(Group group) {
    static constexpr const char* names[] = {"Session", "Hud", "Panel", "Window", "Dialog", "Cyclopedia"};
    const auto index = static_cast<std::size_t>(group);
    return index < std::size(names) ? names[index] : "?";
}

std::size_t next_message_type() {
    // Types are numbered on the UI thread when first made or asked for; the count is atomic all the same, as a
    // function-local static of another thread may take its number first.
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace vandel::ui_bridge
