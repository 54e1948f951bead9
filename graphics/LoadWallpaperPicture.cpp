#include "graphics/LoadWallpaperPicture.h"

#include "graphics/ExifOrientation.h"
#include "graphics/JpegErrors.h"
#include "graphics/TPictureFile.h"
#include "graphics/TPictureLoader.h"

#include <QColorSpace>

#include <cstdlib>

#include <algorithm>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {
struct TJpegHeader
{
    bool Plain = false;
    unsigned Width = 0;
    unsigned Height = 0;
    QByteArray IccProfile;
};

// Only plain locals here: longjmp leaves this frame without running destructors.
bool DecodeRows(const QByteArray& data, bool headerOnly, TJpegHeader* header, QImage* image, unsigned first,
                unsigned last)
{
    jpeg_decompress_struct info{};
    TJpegErrors errors{};
    info.err = UseJpegErrors(errors); // a warning (damaged data) leaves the file to the loader
    // Armed before anything of libjpeg runs: the create call itself can fail (a library of
    // another version); destroying a struct it never filled does nothing.
    if (setjmp(errors.Jump) != 0)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    if (headerOnly)
        jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    if (headerOnly)
    {
        header->Plain =
            info.num_components == 3 && info.jpeg_color_space == JCS_YCbCr && !jpeg_has_multiple_scans(&info);
        header->Width = info.image_width;
        header->Height = info.image_height;
        JOCTET* icc = nullptr;
        unsigned iccLength = 0;
        if (jpeg_read_icc_profile(&info, &icc, &iccLength))
        {
            header->IccProfile =
                QByteArray(reinterpret_cast<const char*>(icc), static_cast<qsizetype>(iccLength));
            std::free(icc);
        }
        jpeg_destroy_decompress(&info);
        return errors.Manager.num_warnings == 0;
    }
    // The decoder settings of the toolkit's JPEG reader, so the pixels are the same.
    info.out_color_space = JCS_EXT_BGRX;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&info);
    if (first > 0)
        jpeg_skip_scanlines(&info, first);
    while (info.output_scanline < last)
    {
        JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    // The last band reads on to the end of the file, where the toolkit's reader also finds
    // faults of a damaged file.
    if (last == info.output_height)
        jpeg_finish_decompress(&info);
    else
        jpeg_abort_decompress(&info);
    const bool clean = errors.Manager.num_warnings == 0;
    jpeg_destroy_decompress(&info);
    return clean;
}

// Band boundaries that give each decoder the same work, counting a skipped row as a quarter of
// a decoded one (its entropy decoding only).
std::vector<unsigned> BandStarts(unsigned height, unsigned bands)
{
    constexpr double SkipCost = 0.25;
    std::vector<double> lengths;
    double start = 0, total = 0;
    for (unsigned k = 0; k < bands; ++k)
    {
        const double length = 1.0 - SkipCost * start;
        lengths.push_back(length);
        start += length;
        total += length;
    }
    std::vector<unsigned> starts{0};
    double at = 0;
    for (unsigned k = 0; k + 1 < bands; ++k)
    {
        at += lengths[k] / total * height;
        starts.push_back(std::min(height, static_cast<unsigned>(at) & ~15u)); // whole row groups
    }
    starts.push_back(height);
    return starts;
}

} // namespace

QImage DecodeJpegInBands(const std::string& path, unsigned bands)
{
    TJpegHeader header;
    bool plain = false;
    std::optional<TPictureFile> file;
    try
    {
        file.emplace(path, TDecodeBudget::Shared(), [&](const QByteArray& data) {
            plain = DecodeRows(data, true, &header, nullptr, 0, 0) && header.Plain && header.Width > 0 &&
                    header.Height > 0 && header.Width <= static_cast<unsigned>(TPictureLoader::MaxSide) &&
                    header.Height <= static_cast<unsigned>(TPictureLoader::MaxSide) &&
                    qint64{header.Width} * header.Height <= TPictureLoader::MaxPixels;
            // A file the fast path leaves to the loader costs nothing here.
            const qint64 pixels = plain ? qint64{header.Width} * header.Height : 0;
            return TPictureFile::TCost{
                pixels * 4, QSize(static_cast<int>(header.Width), static_cast<int>(header.Height))};
        });
    }
    catch (const std::exception&)
    {
        return {}; // the loader raises the error
    }
    if (!plain)
        return {};
    const QByteArray& data = file->Data();
    // A picture turned by its metadata is left to the loader, which turns it.
    if (ExifOrientation({reinterpret_cast<const std::uint8_t*>(data.constData()),
                         static_cast<std::size_t>(data.size())}) != 1)
        return {};
    QImage image(static_cast<int>(header.Width), static_cast<int>(header.Height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    bands = std::clamp(bands, 1u, 16u);
    const std::vector<unsigned> starts = BandStarts(header.Height, bands);
    std::vector<char> clean(bands, 0);
    std::vector<std::thread> workers;
    try
    {
        for (unsigned k = 1; k < bands; ++k)
            workers.emplace_back(
                [&, k] { clean[k] = DecodeRows(data, false, nullptr, &image, starts[k], starts[k + 1]); });
    }
    catch (const std::system_error&)
    {
        // No thread to spare: the bands not started stay unclean and the loader decodes.
    }
    clean[0] = DecodeRows(data, false, nullptr, &image, starts[0], starts[1]);
    for (auto& worker : workers)
        worker.join();
    if (std::find(clean.begin(), clean.end(), 0) != clean.end())
        return {};
    // The colour profile the toolkit's reader attaches, so both images are the same.
    if (!header.IccProfile.isEmpty())
        image.setColorSpace(QColorSpace::fromIccProfile(header.IccProfile));
    return image;
}

QImage LoadWallpaperPicture(const std::string& path)
{
    const TPictureFormat* format = TPictureLoader::FormatOf(path);
    if (format != nullptr && format->Kind == TPictureKind::Jpeg)
    {
        QImage image = DecodeJpegInBands(path, std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
        if (!image.isNull())
            return image;
    }
    return TPictureLoader::Load(path).Image;
}
