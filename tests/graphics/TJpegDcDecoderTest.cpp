#include "graphics/TJpegDcDecoder.h"
#include "tests/support/WriteJpeg.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdlib>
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
};

// A JPEG of smooth gradients, of an odd size.
QByteArray Jpeg(const TJpegKind& kind, int width, int height)
{
    const std::string bytes = WriteJpeg(
        width, height, kind.Components, kind.Components == 1 ? JCS_GRAYSCALE : JCS_RGB,
        [&kind](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, 85, TRUE);
            info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = kind.LumaSampling;
            info.restart_in_rows = kind.Restart;
            if (kind.Progressive)
                jpeg_simple_progression(&info);
        },
        [&](int y, unsigned char* row) {
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < kind.Components; ++c)
                    row[x * kind.Components + c] =
                        static_cast<unsigned char>(c == 0   ? x * 255 / width
                                                   : c == 1 ? y * 255 / height
                                                            : (x + y) * 255 / (width + height));
        });
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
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
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        reader.setScaledSize(eighth);
        const QImage full = reader.read().convertToFormat(dc->format());
        ASSERT_EQ(full.size(), dc->size());
        int worst = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
            {
                const QRgb a = dc->pixel(x, y), b = full.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 6);

        EXPECT_FALSE(TJpegDcDecoder::Takes(data, QSize(102, 76))); // an eighth would not cover it
        EXPECT_FALSE(TJpegDcDecoder::Decode(data.left(data.size() / 8), eighth));
    }
}
