#pragma once
// What a widget sends to the application, as the toolkit carries it: one `UiMsg` holds one message of any type
// that declares itself a UI message, without this header naming the type. A window's messages are declared
// beside the widgets that send them; the feature that applies them says so to the host of features, which hands
// each message to it. UI thread only.
//
// A message is made once and then only copied: widgets keep a prototype and hand out copies, the toolkit
// stores them in `std::any`. So the value is one pointer to an immutable, reference-counted payload: a copy
// is a count going up, and `std::any` keeps the pointer in place without an allocation of its own.

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace vandel::ui_bridge {

// The six groups of messages; a group's number is stable and names it in log lines.
enum class Group : std::uint8_t { Session = 0, Hud = 1, Panel = 2, Window = 3, Dialog = 4, Cyclopedia = 5 };

// "Session", "Hud", "Panel", "Window", "Dialog", "Cyclopedia".
const char* group_name(Group group);

// What a message type says of itself: its group and a short name for log lines.
struct MsgKind {
    Group group;
    const char* name;
};

// A UI message type: a plain value, copied freely, that declares `static constexpr MsgKind ui_message`.
template <class M>
concept Message = std::is_nothrow_destructible_v<M> && std::copy_constructible<M> && requires {
    { M::ui_message } -> std::convertible_to<MsgKind>;
};

// The number of a message type, the same for the whole run; numbers are dense from 0, in first-use order, so
// the host's table of who applies a type is a vector.
std::size_t next_message_type();
template <Message M>
std::size_t message_type() {
    static const std::size_t number = next_message_type();
    return number;
}

class UiMsg {
public:
    // A widget writes `UiMsg{TradeMsg{...}}`. A UiMsg itself is no candidate: asking whether it is a message
    // would ask whether it can be copied, which asks this constructor again.
    template <class M>
        requires(!std::same_as<std::remove_cvref_t<M>, UiMsg>) && Message<M>
    UiMsg(M msg)  // NOLINT: implicit on purpose
        : m_box(new Held<M>(message_type<M>(), M::ui_message, std::move(msg))) {}

    UiMsg(const UiMsg& other) noexcept : m_box(other.m_box) {
        if (m_box) m_box->refs.fetch_add(1, std::memory_order_relaxed);
    }
    UiMsg(UiMsg&& other) noexcept : m_box(std::exchange(other.m_box, nullptr)) {}
    UiMsg& operator=(UiMsg other) noexcept {
        std::swap(m_box, other.m_box);
        return *this;
    }
    ~UiMsg() { release(); }

    // The message when it is an M; null otherwise.
    template <Message M>
    const M* get() const {
        if (!m_box || m_box->type != message_type<M>()) return nullptr;
        return &static_cast<const Held<M>*>(m_box)->value;
    }
    // The carried type's number (message_type<M>()); a moved-from message carries none.
    std::size_t type() const { return m_box ? m_box->type : static_cast<std::size_t>(-1); }
    Group group() const { return m_box ? m_box->kind.group : Group::Session; }
    const char* name() const { return m_box ? m_box->kind.name : ""; }

private:
    struct Box {
        Box(std::size_t type, MsgKind kind) : type(type), kind(kind) {}
        virtual ~Box() = default;
        const std::size_t type;
        const MsgKind kind;
        mutable std::atomic<std::uint32_t> refs{1};
    };
    template <class M>
    struct Held final : Box {
        Held(std::size_t type, MsgKind kind, M&& msg) : Box(type, kind), value(std::move(msg)) {}
        const M value;
    };

    void release() noexcept {
        if (m_box && m_box->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete m_box;
    }

    const Box* m_box;
};

// The group of the message it carries, for log lines.
inline const char* group_name(const UiMsg& msg) { return group_name(msg.group()); }

}  // namespace vandel::ui_bridge
