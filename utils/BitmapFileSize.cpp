#include "utils/BitmapFileSize.h"

std::int32_t BitmapFileSize(TPoint size, bool flag)
{
    if (flag)
        return 0;
    // Unsigned arithmetic wraps modulo 2^32 without undefined behaviour; the conversion back is
    // two's complement in C++20.
    const auto x = static_cast<std::uint32_t>(size.X);
    const auto y = static_cast<std::uint32_t>(size.Y);
    return static_cast<std::int32_t>(x * y * 4u + 1024u);
}
