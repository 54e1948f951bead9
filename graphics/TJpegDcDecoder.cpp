#include "graphics/TJpegDcDecoder.h"

#include "graphics/JpegErrors.h"

#include <cstddef>

namespace {

bool EveryDcArrived(const jpeg_decompress_struct& info)
{
    for (int c = 0; c < info.num_components; ++c)
        if (info.coef_bits[c][0] < 0)
            return false;
    return true;
}

// Only plain objects live here: libjpeg reports errors by a long jump out of any call. The image
// belongs to the caller and is valid whenever the jump lands.
bool DecodeDc(const QByteArray& data, QSize size, QImage& image)
{
    jpeg_decompress_struct info{};
    TJpegErrors errors{};
    info.err = UseJpegErrors(errors);
    if (setjmp(errors.Jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    const bool colour = info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB;
    if (!info.progressive_mode || (!colour && info.jpeg_color_space != JCS_GRAYSCALE) ||
        (info.image_width + 7) / 8 < static_cast<JDIMENSION>(size.width()) ||
        (info.image_height + 7) / 8 < static_cast<JDIMENSION>(size.height()))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.scale_num = 1;
    info.scale_denom = 8;
    info.buffered_image = TRUE;
    info.do_block_smoothing = FALSE;
    info.out_color_space = colour ? JCS_EXT_BGRX : JCS_GRAYSCALE; // QImage's RGB32 in memory order
    jpeg_start_decompress(&info);
    for (;;)
    {
        const int state = jpeg_consume_input(&info);
        // A damaged or cut file (libjpeg warns and makes up an end) is left to the ordinary decoder.
        if (errors.Manager.num_warnings > 0 || state == JPEG_REACHED_EOI || state == JPEG_SUSPENDED)
        {
            jpeg_destroy_decompress(&info);
            return false;
        }
        if (state == JPEG_SCAN_COMPLETED && EveryDcArrived(info))
            break;
    }
    jpeg_start_output(&info, info.input_scan_number);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   colour ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    if (image.isNull())
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_output(&info);
    const bool clean = errors.Manager.num_warnings == 0;
    jpeg_destroy_decompress(&info);
    return clean;
}

} // namespace

std::optional<QImage> TJpegDcDecoder::Decode(const QByteArray& data, QSize size)
{
    QImage image;
    if (!DecodeDc(data, size, image))
        return std::nullopt;
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}
