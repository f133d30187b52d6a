#pragma once
// A byte vector whose growth leaves the new bytes unset, for buffers that are filled at once after they grow (a
// file read into place, an image decoded into place): zeroing them first would write every byte twice.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace kemu::base {

// Default-initialises where std::allocator value-initialises: resize(n) leaves a byte as it was, while resize(n, v),
// copies and every other way of giving a value still set it.
template <class T>
struct FillLaterAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = FillLaterAllocator<U>;
    };
    FillLaterAllocator() = default;
    template <class U>
    FillLaterAllocator(const FillLaterAllocator<U>&) noexcept {}

    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using ByteBuffer = std::vector<std::uint8_t, FillLaterAllocator<std::uint8_t>>;

}  // namespace kemu::base
