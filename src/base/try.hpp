#pragma once
// The one propagation form for std::expected: yields the value, or returns the error from the caller.
// Uses a GNU statement expression so the happy path reads straight down.

#include <expected>
#include <utility>

#define KEMU_TRY(expr)                                                        \
    ({                                                                        \
        auto&& kemu_try_result_ = (expr);                                     \
        if (!kemu_try_result_) return std::unexpected(std::move(kemu_try_result_).error()); \
        std::move(kemu_try_result_).value();                                  \
    })

// Like KEMU_TRY, but maps the error through `map` (a callable) before returning it.
#define KEMU_TRY_MAP(expr, map)                                               \
    ({                                                                        \
        auto&& kemu_try_result_ = (expr);                                     \
        if (!kemu_try_result_) return std::unexpected((map)(std::move(kemu_try_result_).error())); \
        std::move(kemu_try_result_).value();                                  \
    })
