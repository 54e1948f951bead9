#pragma once

#include "utils/Geometry.h"

#include <cstdint>

// Places a picture of w x h into a target of tw x th and returns the rectangle in target
// coordinates. The size changes when AlwaysResize is set, or when Proportional is set and the
// picture is larger than the target; Proportional keeps the aspect ratio (for pictures with both
// sides positive), otherwise a changed picture takes the whole target. Center moves the result to
// the middle of the target (a negative offset when a kept picture is larger than the target).
//
// The arithmetic is x87 extended precision with the ratio held as a double: this decides the last
// pixel in common cases (800 x 600 into 1920 x 1080 is 1439 wide, not 1440).
TRect FitRect(std::int32_t w, std::int32_t h, std::int32_t tw, std::int32_t th, bool AlwaysResize,
              bool Proportional, bool Center);
