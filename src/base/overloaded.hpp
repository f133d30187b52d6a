#pragma once
// Visiting a variant with one lambda per alternative: `std::visit(Overloaded{[](A&) {...}, [](B&) {...}}, v)`.

namespace kemu::base {

template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Spelled out for compilers that do not deduce an aggregate's arguments by themselves.
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace kemu::base
