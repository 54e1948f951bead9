#include "graphics/jpeg/DecodeJpegRows.h"
#include "graphics/TPictureLoader.h"
#include "graphics/jpeg/TJpegScanLayout.h"
#include "tests/support/JpegSurgery.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The rows of a decode at the least size `cover` asks of the picture's own, or a null image
// where the decode leaves the file to the loader. A slow start lets the decoders that read the
// scans run as far ahead as they may.
QImage Rows(const std::string& path, std::size_t decoders, const std::function<QSize(QSize)>& cover,
            bool slowStart = false)
{
    QImage image;
    TJpegRowsHandler handler;
    handler.Cover = cover;
    handler.Begin = [&](QSize decoded) {
        image = QImage(decoded, QImage::Format_RGB32);
        return !image.isNull();
    };
    handler.Row = [&](int y, const std::uint8_t* bgrx) {
        if (slowStart && y == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::memcpy(image.scanLine(y), bgrx, static_cast<std::size_t>(image.width()) * 4);
    };
    return DecodeJpegRows(path, handler, decoders) ? image : QImage();
}

QSize Own(QSize own)
{
    return own;
}

QSize Half(QSize own)
{
    return own / 2;
}

struct TFixture
{
    const char* Name;
    int LumaSampling;                   // 2: chroma halved both ways, 1: full size
    int Restart;                        // rows of MCUs between restart markers, 0 for none
    std::vector<jpeg_scan_info> Script; // empty: the library's usual progression
    bool Sequential = false;            // one scan of everything
};

// A colour JPEG of gradients and fine detail, of an odd size, written with `fixture`'s scans.
std::string Jpeg(const TFixture& fixture, int width, int height)
{
    return WriteJpeg(
        width, height, 3, JCS_RGB,
        [&fixture](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, 90, TRUE);
            info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = fixture.LumaSampling;
            info.restart_in_rows = fixture.Restart;
            if (fixture.Sequential)
                return;
            if (fixture.Script.empty())
                jpeg_simple_progression(&info);
            else
            {
                info.scan_info = fixture.Script.data();
                info.num_scans = static_cast<int>(fixture.Script.size());
            }
        },
        [&](int y, unsigned char* row) {
            for (int x = 0; x < width; ++x)
            {
                row[x * 3] = static_cast<unsigned char>(x * 255 / width);
                row[x * 3 + 1] = static_cast<unsigned char>((x ^ y) * 37);
                row[x * 3 + 2] = static_cast<unsigned char>((x * y) % 251);
            }
        });
}

std::string Save(const QTemporaryDir& dir, const char* name, const std::string& bytes)
{
    const std::string path = dir.filePath(QLatin1String(name)).toStdString();
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

} // namespace

// Whatever the number of decoders reading the scans at once, the rows are one decoder's, at full
// size the loader's, for the usual progression, subsampled or not, with restart markers, with
// each component's first scan on its own (the first decoder then reads several), for a file
// whose last bits are never sent (read by one decoder, which smooths what is missing), and for
// files of one scan (read by one decoder, however many are offered).
TEST(DecodeJpegRows, ScanDecodersGiveOneDecodersPixels)
{
    const TFixture fixtures[] = {
        {"progressive 4:2:0", 2, 0, {}},
        {"progressive 4:4:4, restarts", 1, 2, {}},
        {"first scans apart",
         2,
         0,
         {ScriptScan({0}, 0, 0, 0, 0), ScriptScan({1}, 0, 0, 0, 0), ScriptScan({0}, 1, 9, 0, 0),
          ScriptScan({2}, 0, 0, 0, 0), ScriptScan({0}, 10, 63, 0, 0), ScriptScan({1}, 1, 63, 0, 0),
          ScriptScan({2}, 1, 63, 0, 0)}},
        {"last bits never sent",
         2,
         0,
         {ScriptScan({0, 1, 2}, 0, 0, 0, 1), ScriptScan({0}, 1, 63, 0, 1), ScriptScan({1}, 1, 63, 0, 0),
          ScriptScan({2}, 1, 63, 0, 0)}},
        {"sequential 4:2:0", 2, 0, {}, true},
        {"sequential 4:4:4, restarts", 1, 3, {}, true},
    };
    QTemporaryDir dir;
    for (const TFixture& fixture : fixtures)
    {
        for (const QSize size : {QSize(203, 141), QSize(37, 1203)})
        {
            SCOPED_TRACE(testing::Message() << fixture.Name << " " << size.width() << "x" << size.height());
            const std::string path = Save(dir, "f.jpg", Jpeg(fixture, size.width(), size.height()));
            const QImage loaded = TPictureLoader::Load(path).Image.convertToFormat(QImage::Format_RGB32);
            const QImage half = Rows(path, 1, Half);
            ASSERT_FALSE(half.isNull());
            EXPECT_EQ(half.size(), (size + QSize(1, 1)) / 2);
            for (const std::size_t decoders : {1u, 2u, 3u, 12u})
            {
                SCOPED_TRACE(decoders);
                EXPECT_EQ(Rows(path, decoders, Own, size.height() > 1000), loaded);
                EXPECT_EQ(Rows(path, decoders, Half), half);
            }
        }
    }
}

// A damaged file is left to the loader whatever the number of decoders: a progressive one cut
// short, or with a scan cut short in the middle of the file (its decoder meets the next marker
// early), and a file of one scan cut short.
TEST(DecodeJpegRows, DamagedScansAreLeftToTheLoader)
{
    QTemporaryDir dir;
    const std::string bytes = Jpeg({"progressive 4:2:0", 2, 0, {}}, 203, 141);
    const auto layout =
        TJpegScanLayout::Read({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(layout.has_value());
    ASSERT_GE(layout->Scans().size(), 6u);
    const TJpegScanLayout::TScan& middle = layout->Scans()[5];
    const std::size_t cutAt = (middle.Begin + middle.End) / 2;
    const std::string cutShort = bytes.substr(0, bytes.size() * 3 / 4);
    const std::string scanCut = bytes.substr(0, cutAt) + bytes.substr(middle.End);
    EXPECT_FALSE(
        TJpegScanLayout::Read({reinterpret_cast<const std::uint8_t*>(cutShort.data()), cutShort.size()}));
    const std::string sequential = Jpeg({"sequential", 2, 0, {}, true}, 203, 141);
    const std::string sequentialCut = sequential.substr(0, sequential.size() * 3 / 4);
    for (const auto& [name, damaged] : {std::pair{"cut short", cutShort}, std::pair{"scan cut", scanCut},
                                        std::pair{"one scan cut short", sequentialCut}})
    {
        SCOPED_TRACE(name);
        const std::string path = Save(dir, "d.jpg", damaged);
        for (const std::size_t decoders : {1u, 2u, 12u})
            EXPECT_TRUE(Rows(path, decoders, Own).isNull()) << decoders;
    }
}

// The groups of scans: the first holds a scan of every component, there are never more than
// asked, and a file of many scans, or whose scans refine out of order, is not read in groups.
TEST(DecodeJpegRows, ScanGroups)
{
    const std::string usual = Jpeg({"usual", 2, 0, {}}, 64, 48);
    const auto layout =
        TJpegScanLayout::Read({reinterpret_cast<const std::uint8_t*>(usual.data()), usual.size()});
    ASSERT_TRUE(layout.has_value());
    const std::size_t scans = layout->Scans().size();
    EXPECT_EQ(layout->Groups(64).size(), scans);
    EXPECT_EQ(layout->Groups(3).size(), 3u);
    EXPECT_EQ(layout->Groups(1), std::vector<std::size_t>{0});

    const std::string apart =
        Jpeg({"apart",
              2,
              0,
              {ScriptScan({0}, 0, 0, 0, 0), ScriptScan({1}, 0, 0, 0, 0), ScriptScan({2}, 0, 0, 0, 0),
               ScriptScan({0}, 1, 63, 0, 0), ScriptScan({1}, 1, 63, 0, 0), ScriptScan({2}, 1, 63, 0, 0)}},
             64, 48);
    const auto apartLayout =
        TJpegScanLayout::Read({reinterpret_cast<const std::uint8_t*>(apart.data()), apart.size()});
    ASSERT_TRUE(apartLayout.has_value());
    EXPECT_EQ(apartLayout->Groups(64), (std::vector<std::size_t>{0, 3, 4, 5}));

    // A file of many scans (each of the luma's coefficients on its own) is read by one decoder.
    std::vector<jpeg_scan_info> many{ScriptScan({0, 1, 2}, 0, 0, 0, 0), ScriptScan({1}, 1, 63, 0, 0),
                                     ScriptScan({2}, 1, 63, 0, 0)};
    for (int k = 1; k < 64; ++k)
        many.push_back(ScriptScan({0}, k, k, 0, 0));
    const std::string manyScans = Jpeg({"many", 2, 0, many}, 64, 48);
    EXPECT_FALSE(
        TJpegScanLayout::Read({reinterpret_cast<const std::uint8_t*>(manyScans.data()), manyScans.size()}));
    QTemporaryDir dir;
    const std::string manyPath = Save(dir, "many.jpg", manyScans);
    EXPECT_EQ(Rows(manyPath, 12, Own), Rows(manyPath, 1, Own));
    EXPECT_FALSE(Rows(manyPath, 12, Own).isNull());

    // The same scans with the luma's refinement of AC before its first AC scan.
    std::string swapped = usual;
    const auto& s = layout->Scans();
    std::size_t firstAc = scans, refinement = scans;
    for (std::size_t k = 0; k < scans; ++k)
    {
        if (s[k].Components == std::vector<int>{0} && s[k].Ss == 1 && s[k].Ah == 0 && firstAc == scans)
            firstAc = k;
        if (s[k].Components == std::vector<int>{0} && s[k].Ss == 1 && s[k].Ah != 0 && refinement == scans)
            refinement = k;
    }
    ASSERT_LT(firstAc, refinement);
    ASSERT_LT(refinement, scans);
    const std::string a = usual.substr(s[firstAc].Begin, s[firstAc].End - s[firstAc].Begin);
    const std::string b = usual.substr(s[refinement].Begin, s[refinement].End - s[refinement].Begin);
    swapped = usual.substr(0, s[firstAc].Begin) + b +
              usual.substr(s[firstAc].End, s[refinement].Begin - s[firstAc].End) + a +
              usual.substr(s[refinement].End);
    EXPECT_FALSE(
        TJpegScanLayout::Read({reinterpret_cast<const std::uint8_t*>(swapped.data()), swapped.size()}));
}

// Every JPEG of the corpus, good and damaged, gives the same rows or the same refusal whatever
// the number of decoders, and where it gives rows at full size they are the loader's pixels.
TEST(DecodeJpegRows, CorpusJpegsAsOneDecoderReadsThem)
{
    QDirIterator files(QStringLiteral(ORVANE_CORPUS_DIR "/jpeg"),
                       {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int progressive = 0;
    while (files.hasNext())
    {
        const std::string path = files.next().toStdString();
        SCOPED_TRACE(path);
        const QImage one = Rows(path, 1, Own);
        for (const std::size_t decoders : {2u, 12u})
            EXPECT_EQ(Rows(path, decoders, Own), one) << decoders;
        if (one.isNull())
            continue;
        EXPECT_EQ(one, TPictureLoader::Load(path).Image.convertToFormat(QImage::Format_RGB32));
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (TJpegScanLayout::Read({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size())}))
            ++progressive;
    }
    EXPECT_GE(progressive, 3) << "progressive files read in groups";
}
