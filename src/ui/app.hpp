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

// An application made of parts that keep their own state (the client's features). A binding names the part
// it reads by the part's own type, so a widget reads its feature without knowing the whole application.
class AppParts {
public:
    // The part of exactly this type; null when there is none.
    virtual const void* part(const std::type_info& type) const = 0;

protected:
    ~AppParts() = default;
};

// The application state, read-only, as a reference of a type only the widgets and the host know.
class AppRef {
public:
    template <class A>
        requires(!std::same_as<std::remove_cvref_t<A>, AppRef>)
    AppRef(const A& app) : m_ptr(&app), m_type(&typeid(A)) {  // NOLINT: implicit on purpose
        if constexpr (std::is_base_of_v<AppParts, A>) m_parts = &static_cast<const AppParts&>(app);
    }

    // The application itself when it is an A, else its part of that type.
    template <class A>
    const A& get() const {
        if (*m_type == typeid(A)) return *static_cast<const A*>(m_ptr);
        assert(m_parts);
        const void* part = m_parts->part(typeid(A));
        assert(part);
        return *static_cast<const A*>(part);
    }

private:
    const void* m_ptr;
    const std::type_info* m_type;
    const AppParts* m_parts = nullptr;
};

// The stand-in application for code paths that never reach a binding.
struct NoApp {};

}  // namespace kemu::ui
