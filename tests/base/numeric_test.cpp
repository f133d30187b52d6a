/*
 * Checks number conversions that clamp to the target type instead of wrapping, and addition and
 * range checks that report overflow.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "base/numeric.hpp"

namespace kemu::base {
namespace {

TEST(SaturatingCast, ClampsAtTheTargetRangeAndMapsNanToZero) {
    struct Case {
        double in;
        std::int32_t out;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {1.9, 1},
        {-1.9, -1},
        {3e9, std::numeric_limits<std::int32_t>::max()},
        {-3e9, std::numeric_limits<std::int32_t>::min()},
        {inf, std::numeric_limits<std::int32_t>::max()},
        {-inf, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    // The fraction is cut toward zero, so -1.9 gives -1, and the streamed input tells which row
    // failed.
    for (const auto& c : cases) EXPECT_EQ(saturating_cast<std::int32_t>(c.in), c.out) << c.in;
    EXPECT_EQ(saturating_cast<std::uint8_t>(300.0f), 255);
    EXPECT_EQ(saturating_cast<std::uint8_t>(-5.0f), 0);
}

TEST(CheckedArithmetic, DetectsOverflowAndRangesNeverWrap) {
    EXPECT_EQ(checked_add<std::uint32_t>(1, 2), 3u);
    EXPECT_FALSE(checked_add<std::uint32_t>(0xFFFFFFFFu, 1).has_value());
    EXPECT_TRUE(range_fits(2, 3, 5));
    EXPECT_FALSE(range_fits(2, 4, 5));
    // An offset past the end fails even for an empty range.
    EXPECT_FALSE(range_fits(6, 0, 5));
    // Here 1 plus the largest size would wrap to 0 and seem to fit, so a plain sum cannot decide
    // this.
    EXPECT_FALSE(range_fits(1, std::numeric_limits<std::size_t>::max(), 5));
    EXPECT_EQ(clamp_cast<std::uint8_t>(-3), 0);
    EXPECT_EQ(clamp_cast<std::int8_t>(1000), 127);
}

}  // namespace
}  // namespace kemu::base
