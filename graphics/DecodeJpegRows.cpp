#include "graphics/DecodeJpegRows.h"

#include "graphics/DecodeCost.h"
#include "graphics/JpegErrors.h"
#include "graphics/TPictureFile.h"
#include "graphics/TPictureLoader.h"

#include <QBuffer>
#include <QImageReader>

#include <exception>
#include <optional>
#include <vector>

namespace {

// Only plain locals here: longjmp leaves this frame without running destructors. The row
// buffer belongs to the caller.
bool ReadRows(const QByteArray& data, const TJpegRowsHandler& handler, std::vector<std::uint8_t>& row)
{
    jpeg_decompress_struct info{};
    TJpegErrors errors{};
    info.err = UseJpegErrors(errors); // a warning (damaged data) leaves the file to the loader
    if (setjmp(errors.Jump) != 0)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (info.num_components != 3 || info.jpeg_color_space != JCS_YCbCr || info.image_width == 0 ||
        info.image_height == 0 || info.image_width > static_cast<unsigned>(TPictureLoader::MaxSide) ||
        info.image_height > static_cast<unsigned>(TPictureLoader::MaxSide) ||
        qint64{info.image_width} * info.image_height > TPictureLoader::MaxPixels)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const QSize cover =
        handler.Cover(QSize(static_cast<int>(info.image_width), static_cast<int>(info.image_height)));
    info.out_color_space = JCS_EXT_BGRX; // QImage's RGB32 in memory order
    info.dct_method = JDCT_ISLOW;
    // Of the scales that cover, the smallest with a vectorised inverse DCT (1, 2, 4 or 8 eighths):
    // measured quicker than the smallest scale of all, whose odd sizes run in plain code.
    info.scale_denom = 8;
    for (info.scale_num = 1; info.scale_num < 8; info.scale_num *= 2)
    {
        jpeg_calc_output_dimensions(&info);
        if (info.output_width >= static_cast<JDIMENSION>(cover.width()) &&
            info.output_height >= static_cast<JDIMENSION>(cover.height()))
            break;
    }
    jpeg_calc_output_dimensions(&info);
    jpeg_start_decompress(&info);
    if (!handler.Begin(QSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height))))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    row.resize(static_cast<std::size_t>(info.output_width) * 4);
    while (info.output_scanline < info.output_height)
    {
        const auto y = static_cast<int>(info.output_scanline);
        JSAMPROW rows = row.data();
        jpeg_read_scanlines(&info, &rows, 1);
        handler.Row(y, row.data());
    }
    jpeg_finish_decompress(&info);
    const bool clean = errors.Manager.num_warnings == 0;
    jpeg_destroy_decompress(&info);
    return clean;
}

} // namespace

bool DecodeJpegRows(const std::string& path, const TJpegRowsHandler& handler)
{
    std::optional<TPictureFile> file;
    try
    {
        file.emplace(path, TDecodeBudget::Shared(), [](const QByteArray& data) {
            QSize own;
            {
                QBuffer buffer;
                buffer.setData(data);
                buffer.open(QIODevice::ReadOnly);
                own = QImageReader(&buffer, "jpeg").size();
            }
            // A progressive file's coefficients and a few rows of the smaller size.
            return TPictureFile::TCost{DecodeCost(TPictureKind::Jpeg, data, own, QSize(own.width(), 16)),
                                       own};
        });
    }
    catch (const std::exception&)
    {
        return false; // the loader raises the error
    }
    const QByteArray& data = file->Data();
    {
        // Metadata that turns the picture is applied by the toolkit's reader where it is asked to.
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        if (reader.autoTransform() && reader.transformation() != QImageIOHandler::TransformationNone)
            return false;
    }
    std::vector<std::uint8_t> row;
    return ReadRows(data, handler, row);
}
