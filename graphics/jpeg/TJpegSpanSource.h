#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include <jpeglib.h>

// A decoder's input read from pieces of memory one after the other, as if they were one file:
// the pieces of a file that a decoder of some of its scans reads, without copying them.
class TJpegSpanSource
{
public:
    using TBytes = std::span<const std::uint8_t>;

    // `parts` must outlive the decoder; the decoder must outlive no use of this object.
    TJpegSpanSource(const std::vector<TBytes>& parts);
    TJpegSpanSource(const TJpegSpanSource&) = delete;
    TJpegSpanSource& operator=(const TJpegSpanSource&) = delete;

    void Use(jpeg_decompress_struct& info) { info.src = &FManager; }

private:
    static void Init(j_decompress_ptr) {}
    static boolean Fill(j_decompress_ptr info);
    static void Skip(j_decompress_ptr info, long bytes);
    static void Term(j_decompress_ptr) {}

    jpeg_source_mgr FManager{};
    const TBytes* FNext;
    const TBytes* FEnd;
};
