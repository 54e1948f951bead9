/*
 * Limits an integer to a range with two plain comparisons.
 */
#include "utils/Clamp.h"

std::int32_t Clamp(std::int32_t value, std::int32_t lower, std::int32_t upper)
{
    if (value < lower)
        return lower;
    if (value > upper)
        return upper;
    return value;
}
