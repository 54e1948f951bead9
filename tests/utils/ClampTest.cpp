/*
 * Checks Clamp by a table that includes reversed bounds: with lower 20 and upper 10, 15 is below
 * 20 and gives 20, while 25 passes that test and is cut to 10.
 */
#include "utils/Clamp.h"

#include <gtest/gtest.h>

#include <tuple>

TEST(Clamp, BoundsTheValueWithTheLowerBoundTestedFirst)
{
    // value, lower, upper, result
    const std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t> cases[] = {
        {5, 10, 20, 10},
        {25, 10, 20, 20},
        {15, 10, 20, 15},
        {10, 10, 20, 10},
        {20, 10, 20, 20},
        {15, 20, 10, 20},
        {25, 20, 10, 10},
        {INT32_MIN, 30000, 21600000, 30000},
        {INT32_MAX, 30000, 21600000, 21600000},
    };
    for (const auto& [value, lower, upper, result] : cases)
        EXPECT_EQ(Clamp(value, lower, upper), result) << value << " in " << lower << " .. " << upper;
}
