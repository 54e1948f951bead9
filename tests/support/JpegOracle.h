#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <jpeglib.h>

// libjpeg itself, as the judge of what a JPEG is: the tests and fuzz targets compare our own
// readers with it.

inline std::span<const std::uint8_t> AsBytes(const std::string& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

namespace JpegOracleDetail {
struct TErrors
{
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};
[[noreturn]] inline void Fail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TErrors*>(info->err)->Jump, 1);
}
inline void Quiet(j_common_ptr) {}

// Decodes the whole file at `scale` eighths, to its end, into `pixels` (grey, or RGB) if given;
// false on a fatal error. Only plain locals here: longjmp leaves the frame.
inline bool Decodes(std::span<const std::uint8_t> data, unsigned scale,
                    std::vector<unsigned char>* pixels = nullptr, int* width = nullptr)
{
    jpeg_decompress_struct info{};
    TErrors errors{};
    info.err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = Fail;
    errors.Manager.output_message = Quiet;
    std::vector<unsigned char>* row = nullptr;
    if (setjmp(errors.Jump) != 0)
    {
        delete row;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = scale;
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    row = new std::vector<unsigned char>(static_cast<std::size_t>(info.output_width) *
                                         static_cast<std::size_t>(info.output_components));
    if (width)
        *width = static_cast<int>(info.output_width);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW rows[] = {row->data()};
        jpeg_read_scanlines(&info, rows, 1);
        if (pixels)
            pixels->insert(pixels->end(), row->begin(), row->end());
    }
    jpeg_finish_decompress(&info);
    delete row;
    jpeg_destroy_decompress(&info);
    return true;
}
} // namespace JpegOracleDetail

// Whether libjpeg decodes the whole file without a fatal error, at its own size and at an eighth
// (warnings of damaged data allowed).
inline bool LibjpegDecodes(std::span<const std::uint8_t> data)
{
    return JpegOracleDetail::Decodes(data, 8) && JpegOracleDetail::Decodes(data, 1);
}

inline bool LibjpegDecodes(const std::string& data)
{
    return LibjpegDecodes(AsBytes(data));
}

// The picture libjpeg decodes at an eighth of its size, by its one-coefficient inverse DCT: grey
// or RGB samples, row after row; empty where it refuses the file.
inline std::vector<unsigned char> LibjpegEighth(std::span<const std::uint8_t> data, int& width)
{
    std::vector<unsigned char> pixels;
    if (!JpegOracleDetail::Decodes(data, 1, &pixels, &width))
        pixels.clear();
    return pixels;
}

// One component's DC coefficients as libjpeg reads them, over its own blocks, and its DC step.
struct TLibjpegDc
{
    int Quant = 0;
    std::vector<std::int16_t> Dc;
};

namespace JpegOracleDetail {
// Only plain locals here.
inline bool ReadDc(std::span<const std::uint8_t> data, std::vector<TLibjpegDc>& planes)
{
    jpeg_decompress_struct info{};
    TErrors errors{};
    info.err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = Fail;
    errors.Manager.output_message = Quiet;
    if (setjmp(errors.Jump) != 0)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&info);
    for (int c = 0; c < info.num_components; ++c)
    {
        const jpeg_component_info& component = info.comp_info[c];
        TLibjpegDc& plane = planes.emplace_back();
        plane.Quant = component.quant_table ? component.quant_table->quantval[0] : -1;
        for (JDIMENSION y = 0; y < component.height_in_blocks; ++y)
        {
            JBLOCKARRAY row =
                info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info), arrays[c], y, 1, FALSE);
            for (JDIMENSION x = 0; x < component.width_in_blocks; ++x)
                plane.Dc.push_back(row[0][x][0]);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
} // namespace JpegOracleDetail

// Each component's DC coefficients as libjpeg reads the whole file; nothing where it refuses it.
inline std::optional<std::vector<TLibjpegDc>> LibjpegDcCoefficients(std::span<const std::uint8_t> data)
{
    std::vector<TLibjpegDc> planes;
    if (!JpegOracleDetail::ReadDc(data, planes))
        return std::nullopt;
    return planes;
}
