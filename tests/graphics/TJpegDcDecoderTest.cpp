#include "graphics/jpeg/TJpegDcDecoder.h"
#include "tests/support/JpegOracle.h"
#include "tests/support/WriteJpeg.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

struct TJpegKind
{
    const char* Name;
    int Components;   // 1 grey, 3 colour
    int LumaSampling; // 2: chroma at half size both ways, 1: full size
    int Restart;      // rows of MCUs between restart markers, 0 for none
    bool Progressive = true;
    bool Noise = false; // random samples at a high quality: large scans, many stuffed bytes
    int Quality = 0;    // 0: 98 for noise, 85 else
};

// A JPEG of smooth gradients, or of noise, of an odd size.
QByteArray Jpeg(const TJpegKind& kind, int width, int height)
{
    std::mt19937 random(7);
    const std::string bytes = WriteJpeg(
        width, height, kind.Components, kind.Components == 1 ? JCS_GRAYSCALE : JCS_RGB,
        [&kind](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, kind.Quality ? kind.Quality : kind.Noise ? 98 : 85, TRUE);
            info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = kind.LumaSampling;
            info.restart_in_rows = kind.Restart;
            if (kind.Progressive)
                jpeg_simple_progression(&info);
        },
        [&](int y, unsigned char* row) {
            if (kind.Noise)
            {
                std::generate_n(row, width * kind.Components, [&random] { return random() & 0xFF; });
                return;
            }
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < kind.Components; ++c)
                    row[x * kind.Components + c] =
                        static_cast<unsigned char>(c == 0   ? x * 255 / width
                                                   : c == 1 ? y * 255 / height
                                                            : (x + y) * 255 / (width + height));
        });
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The largest difference of any channel between `dc` and the eighth libjpeg decodes.
int WorstDifference(const QByteArray& data, const QImage& dc)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setScaledSize(dc.size());
    const QImage full = reader.read().convertToFormat(dc.format());
    if (full.size() != dc.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
        {
            const QRgb a = dc.pixel(x, y), b = full.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    return worst;
}

// A grey JPEG's eighth as its DC coefficients give it, read by libjpeg.
QImage GreyEighthFromCoefficients(const QByteArray& data)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    jvirt_barray_ptr* planes = jpeg_read_coefficients(&info);
    const jpeg_component_info& grey = info.comp_info[0];
    const int quant = grey.quant_table->quantval[0];
    QImage eighth(static_cast<int>((info.image_width + 7) / 8), static_cast<int>((info.image_height + 7) / 8),
                  QImage::Format_Grayscale8);
    for (int y = 0; y < eighth.height(); ++y)
    {
        JBLOCKARRAY row = info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info), planes[0],
                                                       static_cast<JDIMENSION>(y), 1, FALSE);
        for (int x = 0; x < eighth.width(); ++x)
            eighth.scanLine(y)[x] =
                static_cast<uchar>(std::clamp(((row[0][x][0] * quant + 4) >> 3) + 128, 0, 255));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return eighth;
}

} // namespace

// An eighth from the DC alone is the picture libjpeg decodes at an eighth from the whole file,
// within the last refinement bit, for grey and colour, subsampled or not, with restart markers,
// progressive or sequential; a file cut inside its DC data is left to the ordinary decoder.
TEST(TJpegDcDecoder, EighthIsTheFullDecodesEighth)
{
    const TJpegKind kinds[] = {{"colour 4:2:0", 3, 2, 0},
                               {"colour 4:4:4", 3, 1, 0},
                               {"grey", 1, 1, 0},
                               {"colour, restarts", 3, 2, 1},
                               {"sequential 4:2:0", 3, 2, 0, false},
                               {"sequential grey", 1, 1, 0, false},
                               {"sequential, restarts", 3, 1, 1, false}};
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.Name);
        const QByteArray data = Jpeg(kind, 803, 601);
        const QSize eighth(101, 76);
        ASSERT_TRUE(TJpegDcDecoder::Takes(data, eighth));
        const std::optional<QImage> dc = TJpegDcDecoder::Decode(data, eighth);
        ASSERT_TRUE(dc);
        EXPECT_LE(WorstDifference(data, *dc), 6);

        EXPECT_FALSE(TJpegDcDecoder::Takes(data, QSize(102, 76))); // an eighth would not cover it
        EXPECT_FALSE(TJpegDcDecoder::Decode(data.left(data.size() / 8), eighth));
    }
}

// Scans of megabytes, full of stuffed bytes, are read whole across the reader's chunks, to the
// DC values libjpeg reads, with restart markers or without; a scan cut short or broken by a
// marker inside its data is left to the ordinary decoder.
TEST(TJpegDcDecoder, LongScansReadWholeAndStopAtDamage)
{
    const TJpegKind kinds[] = {{"noise", 1, 1, 0, false, true}, {"noise, restarts", 1, 1, 1, false, true}};
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.Name);
        const QByteArray data = Jpeg(kind, 1603, 1201);
        ASSERT_GT(data.count(QByteArrayView("\xFF\x00", 2)), 1000);
        const QSize eighth(201, 151);
        const std::optional<QImage> dc = TJpegDcDecoder::Decode(data, eighth);
        ASSERT_TRUE(dc);
        EXPECT_EQ(*dc, GreyEighthFromCoefficients(data));

        const qsizetype scan = data.indexOf(QByteArrayView("\xFF\xDA", 2));
        ASSERT_GT(scan, 0);
        for (const double at : {0.3, 0.999})
        {
            const auto cut = scan + static_cast<qsizetype>(at * static_cast<double>(data.size() - scan));
            EXPECT_FALSE(TJpegDcDecoder::Decode(data.left(cut), eighth)) << "cut at " << at;
            EXPECT_FALSE(TJpegDcDecoder::Decode(QByteArray(data).insert(cut, "\xFF\xE1"), eighth))
                << "marker at " << at;
        }
    }
}

// The DC's refinement bits are applied: at every quality a progressive file's eighth is the one
// libjpeg decodes, where a low quality's coarse steps make each missing bit worth many levels.
TEST(TJpegDcDecoder, RefinedAtEveryQuality)
{
    for (const int quality : {5, 10, 25, 50, 75, 95})
        for (const int components : {1, 3})
        {
            SCOPED_TRACE(testing::Message() << "quality " << quality << ", components " << components);
            const QByteArray data = Jpeg({"", components, 1, 0, true, false, quality}, 803, 601);
            const std::optional<QImage> dc = TJpegDcDecoder::Decode(data, QSize(101, 76));
            ASSERT_TRUE(dc);
            const std::string bytes = data.toStdString();
            int width = 0;
            const std::vector<unsigned char> eighth = LibjpegEighth(AsBytes(bytes), width);
            ASSERT_EQ(width, dc->width());
            ASSERT_EQ(eighth.size(), std::size_t(dc->width() * dc->height() * components));
            int worst = 0;
            for (int y = 0; y < dc->height(); ++y)
                for (int x = 0; x < width; ++x)
                {
                    const QRgb pixel = dc->pixel(x, y);
                    const int ours[] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
                    for (int c = 0; c < components; ++c)
                        worst = std::max(
                            worst,
                            std::abs(ours[c] -
                                     eighth[static_cast<std::size_t>((y * width + x) * components + c)]));
                }
            EXPECT_LE(worst, 2);
        }
}

// A file that claims a huge picture over a few bytes of data is given up as soon as the data runs
// out, not read on as zeros for every block it claims (which took a second of CPU time).
TEST(TJpegDcDecoder, StopsWhenTheDataRunsOut)
{
    for (const bool progressive : {false, true})
    {
        QByteArray data = Jpeg({"", 3, 2, 0, progressive}, 16, 16);
        const qsizetype frame = data.indexOf(QByteArrayView(progressive ? "\xFF\xC2" : "\xFF\xC0", 2));
        ASSERT_GT(frame, 0);
        for (const qsizetype at : {frame + 5, frame + 7})
        {
            data[at] = static_cast<char>(11584 >> 8);
            data[at + 1] = static_cast<char>(11584 & 0xFF);
        }
        timespec before{}, after{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
        EXPECT_FALSE(TJpegDcDecoder::Decode(data, QSize(1448, 1448)));
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
        const double seconds =
            double(after.tv_sec - before.tv_sec) + double(after.tv_nsec - before.tv_nsec) / 1e9;
        EXPECT_LT(seconds, 0.1);
    }
}

// Restart markers out of their order (a copied run of data, say) are resynchronised by libjpeg
// with a warning, in its own way: the DC reader leaves such a file to it, and the loader shows it.
TEST(TJpegDcDecoder, RestartsOutOfOrderAreLeftToLibjpeg)
{
    const QByteArray data = Jpeg({"colour, restarts", 3, 2, 1}, 803, 601);
    ASSERT_TRUE(TJpegDcDecoder::Decode(data, QSize(101, 76)));
    const qsizetype second =
        data.indexOf(QByteArrayView("\xFF\xD1", 2), data.indexOf(QByteArrayView("\xFF\xDA", 2)));
    ASSERT_GT(second, 0);
    QByteArray swapped = data;
    swapped[second + 1] = '\xD3';
    EXPECT_FALSE(TJpegDcDecoder::Decode(swapped, QSize(101, 76)));
    QBuffer buffer;
    buffer.setData(swapped);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    EXPECT_FALSE(reader.read().isNull());
}
