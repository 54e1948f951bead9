#pragma once

#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

// The blocks the decoder keeps of a component for a whole image (read by rows of MCUs): whole
// blocks, rounded up to whole MCUs. A block is 64 coefficients of 2 bytes.
inline std::int64_t JpegArrayWidth(const jpeg_component_info& component)
{
    const std::int64_t h = component.h_samp_factor;
    return (std::int64_t{component.width_in_blocks} + h - 1) / h * h;
}

inline std::int64_t JpegArrayHeight(const jpeg_component_info& component)
{
    const std::int64_t v = component.v_samp_factor;
    return (std::int64_t{component.height_in_blocks} + v - 1) / v * v;
}
