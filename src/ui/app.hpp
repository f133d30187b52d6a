#pragma once
// What the toolkit knows of the application: a borrowed reference it hands to widgets' bindings, and the
// messages widgets produce. Both are opaque here, so trees are built and tested without the client.

#include <any>
#include <cassert>
#include <concepts>
#include <type_traits>
#include <typeinfo>

namespace kemu::ui {

// A message of the application; the toolkit only stores, copies and returns it.
using Msg = std::any;

// The application state, read-only, as a reference of a type only the widgets and the host know.
class AppRef {
public:
    template <class A>
        requires(!std::same_as<std::remove_cvref_t<A>, AppRef>)
    AppRef(const A& app) : m_ptr(&app), m_type(&typeid(A)) {}  // NOLINT: implicit on purpose

    template <class A>
    const A& get() const {
        assert(*m_type == typeid(A));
        return *static_cast<const A*>(m_ptr);
    }

private:
    const void* m_ptr;
    const std::type_info* m_type;
};

// The stand-in application for code paths that never reach a binding.
struct NoApp {};

}  // namespace kemu::ui
