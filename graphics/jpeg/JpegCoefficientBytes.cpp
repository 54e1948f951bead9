/*
 * Works out from the header alone how much coefficient memory libjpeg needs for a file.
 */
#include "graphics/jpeg/JpegCoefficientBytes.h"

#include "graphics/jpeg/JpegBlocks.h"
#include "graphics/jpeg/JpegErrors.h"

std::int64_t JpegCoefficientBytes(const QByteArray& data, QSize own)
{
    jpeg_decompress_struct info{};
    TJpegErrors errors{};
    info.err = UseJpegErrors(errors);
    // The estimate returned when the header fails: three full-size components at 2 bytes a value,
    // 6 bytes a pixel. It is set before setjmp, so it still holds after the jump.
    std::int64_t bytes = std::int64_t{own.width()} * own.height() * 6;
    if (setjmp(errors.Jump))
    {
        jpeg_destroy_decompress(&info);
        return bytes;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (!jpeg_has_multiple_scans(&info))
        bytes = 0;
    else
    {
        bytes = 0;
        for (int c = 0; c < info.num_components; ++c)
            bytes += JpegArrayWidth(info.comp_info[c]) * JpegArrayHeight(info.comp_info[c]) * 128;
    }
    jpeg_destroy_decompress(&info);
    return bytes;
}
