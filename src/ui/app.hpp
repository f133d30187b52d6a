#pragma once
// What the toolkit knows of the application: a borrowed reference it hands to widgets' bindings, and the
// messages widgets produce. Both are opaque here, so trees are built and tested without the client.

#include <any>
#include <concepts>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace kemu::ui {

// A message of the application; the toolkit only stores, copies and returns it.
using Msg = std::any;

// A part of an application (a feature of the client): a type that keeps its own state, which bindings read.
struct Part {};

// Every part type that some code of this program asks for, noted before main runs: an application checks at
// start that it has each of them, so a missing part stops it there with its name, not at a first use.
const std::vector<const std::type_info*>& asked_parts();
const std::type_info* note_asked_part(const std::type_info& type);
template <class P>
    requires std::is_base_of_v<Part, P>
inline const std::type_info* const asked_part = note_asked_part(typeid(P));

// Ends the program: `what` of the type was asked for and is not there. In every build: going on would read
// through a null reference.
[[noreturn]] void missing_part(const std::type_info& type, const char* what);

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

    // The application itself when it is an A, else its part of that type; a part it does not have ends the
    // program with the part's name.
    template <class A>
    const A& get() const {
        if constexpr (std::is_base_of_v<Part, A>) (void)asked_part<A>;
        if (*m_type == typeid(A)) return *static_cast<const A*>(m_ptr);
        const void* part = m_parts ? m_parts->part(typeid(A)) : nullptr;
        if (!part) missing_part(typeid(A), "a part read by a binding");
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
