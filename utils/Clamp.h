#pragma once

#include <cstdint>

// Bounds value to lower .. upper. The lower bound is tested first, so it wins when lower > upper.
std::int32_t Clamp(std::int32_t value, std::int32_t lower, std::int32_t upper);
