/*
 * Compresses a picture one row at a time into a buffer that libjpeg allocates and returns a copy
 * of the bytes.
 */
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

// A JPEG made in memory by libjpeg for test fixtures: `configure` sets what the defaults leave
// open (quality, sampling, progression), `fillRow` writes row y's samples.
inline std::string WriteJpeg(int width, int height, int components, J_COLOR_SPACE space,
                             const std::function<void(jpeg_compress_struct&)>& configure,
                             const std::function<void(int y, unsigned char* row)>& fillRow)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // Set before jpeg_create_compress, which may already report errors. The standard handler
    // prints a message and ends the process.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    // The defaults depend on in_color_space, so that is set first; configure follows because its
    // choices would otherwise be overwritten.
    jpeg_set_defaults(&info);
    configure(info);
    jpeg_start_compress(&info, TRUE);
    // One buffer serves all rows, so samples that fillRow leaves out keep the previous row's
    // values.
    std::vector<unsigned char> row(static_cast<std::size_t>(width * components));
    while (info.next_scanline < info.image_height)
    {
        fillRow(static_cast<int>(info.next_scanline), row.data());
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Flushes the remaining data; out and size are final only after this.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    // jpeg_destroy_compress does not free the memory destination's buffer; it belongs to the
    // caller.
    std::free(out);
    return bytes;
}
