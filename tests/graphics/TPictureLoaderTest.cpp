/*
 * Drives the picture loader through real files: the helpers make pictures in memory, write them to
 * a temporary folder and pass the path to Load or LoadScaled at a resolution of 96 or 192. The
 * tests then compare sizes, kinds and pixels, or the text of the std::runtime_error that a refusal
 * throws. Some inputs are valid pictures changed afterwards, with a header patched or the end cut
 * off, so that one property alone is wrong. Each test that writes files has its own QTemporaryDir,
 * which must outlive the loads because it removes the folder when it goes out of scope.
 */
#include "graphics/TPictureLoader.h"
#include "graphics/jpeg/TJpegDcDecoder.h"
#include "tests/graphics/MetafileFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Throws instead of asserting because it returns a value, which gtest's ASSERT macros do not
// allow. The file is closed when the function returns, so the path can go straight to the loader.
// Writing the same name again truncates the old file, which the test of cut metafiles relies on.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        throw std::runtime_error("cannot write test file");
    return path;
}

// Encodes into memory rather than to disk, so a test can patch the bytes or save them under an
// extension that does not match their format.
QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Red rises from left to right and green from top to bottom while blue stays at 90. In a picture
// 1600 wide, column 800 has a red of 800 * 255 / 1600 = 127. Such smooth content changes little
// under JPEG compression and scaling.
QImage Gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 90));
    return image;
}

// An empty string means the load succeeded, so tests for a refusal compare with "" or with the
// exact message. Exceptions other than std::runtime_error pass through and fail the test.
std::string ErrorOf(const QString& path)
{
    try
    {
        TPictureLoader::Load(path, 96);
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    return {};
}

} // namespace

// The seven formats of old keep their place first; today's follow.
TEST(PictureLoader, FormatTableGivesMaskListAndDialogFilter)
{
    // The order counts as well as the content: the same list is joined with semicolons for the
    // mask list and with spaces for the first entry of the dialog filter.
    const QStringList masks{u"*.gif"_s,  u"*.png"_s,  u"*.jpg"_s,  u"*.jpeg"_s, u"*.bmp"_s,  u"*.ico"_s,
                            u"*.emf"_s,  u"*.wmf"_s,  u"*.webp"_s, u"*.tif"_s,  u"*.tiff"_s, u"*.svg"_s,
                            u"*.avif"_s, u"*.heic"_s, u"*.heif"_s, u"*.jxl"_s};
    EXPECT_EQ(TPictureLoader::MaskList(), masks.join(u';'));
    const QStringList filter = TPictureLoader::DialogFilter().split(QStringLiteral(";;"));
    // The two extra entries are the one for all pictures at the front and the one for all files at
    // the end, so masks[i] belongs to filter[i + 1]. The assertion stops the test before a shorter
    // list could be indexed past its end.
    ASSERT_EQ(filter.size(), masks.size() + 2);
    EXPECT_EQ(filter[0], u"All pictures (%1)"_s.arg(masks.join(u' ')));
    for (qsizetype i = 0; i < masks.size(); ++i)
        EXPECT_TRUE(filter[i + 1].endsWith(QStringLiteral("(%1)").arg(masks[i])))
            << filter[i + 1].toStdString();
    EXPECT_EQ(filter.back(), u"All files (*)"_s);
}

TEST(PictureLoader, ExtensionIsThePartAfterTheLastDotInAnyCase)
{
    // The null rows are a last extension that is no picture's, a name without a dot, a dot that
    // belongs to the folder, and a dot with nothing after it.
    const struct
    {
        const char* path;
        const char* extension; // null: no format
    } cases[] = {
        {"/p/Beach.JPG", "jpg"},   {"/p/a.Jpeg", "jpeg"}, {"/p/x.tar.png", "png"},   {"/p/icon.ICO", "ico"},
        {"/p/a.png.txt", nullptr}, {"/p/png", nullptr},   {"/p.gif/noext", nullptr}, {"/p/a.", nullptr},
    };
    for (const auto& c : cases)
    {
        const TPictureFormat* format = TPictureLoader::FormatOf(QString::fromUtf8(c.path));
        if (c.extension)
        {
            // Must be an assertion, since the next line reads through the pointer.
            ASSERT_NE(format, nullptr) << c.path;
            EXPECT_STREQ(format->Extension, c.extension);
        }
        else
        {
            EXPECT_EQ(format, nullptr) << c.path;
        }
    }
}

TEST(PictureLoader, DecoderFollowsTheExtensionNotTheContents)
{
    QTemporaryDir dir;
    const QByteArray jpeg = Encoded(Gradient(40, 30), "JPEG");
    EXPECT_EQ(TPictureLoader::Load(WriteFile(dir, u"photo.JPG"_s, jpeg), 96).Size, QSize(40, 30));
    // The same JPEG bytes that load as photo.JPG must fail under four other known extensions. Only
    // the presence of an error is checked here, not its wording.
    EXPECT_NE(ErrorOf(WriteFile(dir, u"photo.bmp"_s, jpeg)), "");
    EXPECT_NE(ErrorOf(WriteFile(dir, u"photo.png"_s, jpeg)), "");
    EXPECT_NE(ErrorOf(WriteFile(dir, u"photo.emf"_s, jpeg)), "");
    EXPECT_NE(ErrorOf(WriteFile(dir, u"photo.wmf"_s, jpeg)), "");
    EXPECT_EQ(ErrorOf(WriteFile(dir, u"notes.txt"_s, "hello")), "Unknown picture file extension \"txt\"");
}

TEST(PictureLoader, UnreadableFilesGiveClearErrors)
{
    QTemporaryDir dir;
    EXPECT_EQ(ErrorOf(WriteFile(dir, u"empty.png"_s, {})), "The file is empty");
    // Searches for part of the message, so any further detail in it does not matter to the test.
    EXPECT_NE(ErrorOf(dir.filePath(u"missing.png"_s)).find("Cannot open the file"), std::string::npos);
    // A folder with a picture's extension passes the check by name and has to fail when it is
    // opened.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.jpg"_s));
    EXPECT_NE(ErrorOf(dir.filePath(u"folder.jpg"_s)).find("Cannot open the file"), std::string::npos);
}

TEST(PictureLoader, OversizedDimensionsAreRefusedBeforeDecoding)
{
    // A valid PNG header that claims 40000 x 40000 pixels (6.4 GB) in a few bytes.
    QImage tiny(1, 1, QImage::Format_RGB32);
    tiny.fill(Qt::red);
    QByteArray png = Encoded(tiny, "PNG");
    // The CRC-32 that PNG uses, worked out bit by bit: it starts with all ones, shifts right and
    // is inverted at the end. The term 0u - (crc & 1u) is all ones when the low bit is set and
    // zero otherwise, so the polynomial is applied only for a set bit.
    const auto crc32 = [](const QByteArray& bytes) {
        quint32 crc = 0xFFFFFFFFu;
        for (char ch : bytes)
        {
            crc ^= static_cast<unsigned char>(ch);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    const char side[4] = {0, 0, static_cast<char>(0x9C), 0x40}; // 40000, big-endian
    // A PNG starts with 8 bytes of signature, then the IHDR chunk's length at 8 and its type at
    // 12, which puts the width at 16 and the height at 20.
    png.replace(16, 4, side, 4);
    png.replace(20, 4, side, 4);
    // The checksum covers the chunk's type and its data, 4 + 13 = 17 bytes from offset 12, and is
    // stored right behind them at 29, high byte first. It has to match the patched sides, or the
    // header could be refused as corrupt instead of for its size.
    const quint32 crc = crc32(png.mid(12, 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    QTemporaryDir dir;
    EXPECT_EQ(ErrorOf(WriteFile(dir, u"huge.png"_s, png)), "The picture is too large (40000 x 40000 pixels)");
}

TEST(PictureLoader, ScaledLoadKeepsTheOwnSize)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, u"big.jpg"_s, Encoded(Gradient(1600, 900), "JPEG"));
    QSize asked;
    const TPicture p = TPictureLoader::LoadScaled(
        path,
        [&](QSize own) {
            // Records what the loader passes in, to show that the callback gets the picture's own
            // size before it chooses the scaled one.
            asked = own;
            return QSize(98, 55);
        },
        96);
    EXPECT_EQ(asked, QSize(1600, 900));
    EXPECT_EQ(p.Size, QSize(1600, 900));
    EXPECT_EQ(p.Image.size(), QSize(98, 55));
    EXPECT_EQ(p.Kind, TPictureKind::Jpeg);
}

TEST(PictureLoader, OwnMetafilesRenderAtTheirSizeWithTheirColours)
{
    QTemporaryDir dir;
    // Metafile colours hold red in the lowest byte, the reverse of QRgb: 0x000000FF is red,
    // 0x0000FF00 green and 0x00FF0000 blue.
    const QString wmf = WriteFile(dir, u"halves.wmf"_s, TwoColourWmf(0x000000FF, 0x0000FF00));
    const QString emf = WriteFile(dir, u"blue.EMF"_s, HalfFilledEmf(0x00FF0000));
    const struct
    {
        QString path;
        TPictureKind kind;
        QRgb left, right; // right: 0 for transparent
    } cases[] = {
        {wmf, TPictureKind::Wmf, qRgb(255, 0, 0), qRgb(0, 255, 0)},
        {emf, TPictureKind::Emf, qRgb(0, 0, 255), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path.toStdString());
        const TPicture p = TPictureLoader::Load(c.path, 96);
        EXPECT_EQ(p.Kind, c.kind);
        EXPECT_EQ(p.Size, QSize(100, 50));
        ASSERT_EQ(p.Image.size(), QSize(100, 50));
        // Columns 25 and 75 are the middles of the two halves of a picture 100 wide, away from the
        // border between them, where smoothing could mix the colours.
        EXPECT_EQ(p.Image.pixel(25, 25), c.left);
        EXPECT_EQ(p.Image.pixel(75, 25), c.right);
        // Twice the resolution, twice the pixels; a scaled load draws the vectors at that size.
        EXPECT_EQ(TPictureLoader::Load(c.path, 192).Size, QSize(200, 100));
        const TPicture small = TPictureLoader::LoadScaled(
            c.path, [](QSize) { return QSize(20, 10); }, 96);
        EXPECT_EQ(small.Size, QSize(100, 50));
        ASSERT_EQ(small.Image.size(), QSize(20, 10));
        EXPECT_EQ(small.Image.pixel(5, 5), c.left);
    }
}

// A Windows metafile whose header declares a largest record of gigabytes, which the player
// would allocate before reading anything, is refused: no record is larger than its file.
TEST(PictureLoader, AMetafileDeclaringARecordLargerThanItselfIsRefused)
{
    QTemporaryDir dir;
    QByteArray wmf = TwoColourWmf(0xFF, 0xFF00);
    // The field lies 12 bytes into the standard header, after fields of 2, 2, 2, 4 and 2 bytes. A
    // placeable metafile, known by its first four bytes, has 22 more bytes in front, which makes
    // the offset 34.
    const qsizetype maxRecord = (wmf.startsWith("\xD7\xCD\xC6\x9A") ? 22 : 0) + 12;
    // Read as a little-endian count of 16-bit words this is 0x69727473, or about 3.5 GB.
    wmf.replace(maxRecord, 4, QByteArray("\x73\x74\x72\x69", 4));
    try
    {
        TPictureLoader::Load(WriteFile(dir, u"huge-record.wmf"_s, wmf), 96);
        // Without this a load that succeeds would pass the test unnoticed.
        ADD_FAILURE() << "taken";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Not a Windows metafile, or a damaged one");
    }
}

// Each cut is refused as damaged (the players of the two platforms word a cut Windows metafile
// differently), or drawn from what is there, never larger than the whole; under the sanitizers no
// player reads past the end.
TEST(PictureLoader, CutMetafilesAreRefusedOrDrawnNeverReadPastTheirEnd)
{
    QTemporaryDir dir;
    const struct
    {
        const char* Name;
        QByteArray Whole;
        // Every message allowed for this format; a refusal with other words fails the test.
        std::set<std::string> Refusals;
    } files[] = {
        {"cut.wmf",
         TwoColourWmf(0xFF, 0xFF00),
         {"Not a Windows metafile, or a damaged one", "The Windows metafile is damaged"}},
        {"cut.emf",
         HalfFilledEmf(0xFF0000),
         {"Not an enhanced metafile", "The enhanced metafile is damaged"}},
    };
    // A cut to 10 bytes ends inside the header of either format, while the last two lengths keep
    // nearly the whole file and lose only its end.
    for (const auto& file : files)
        for (qsizetype length : {qsizetype{10}, qsizetype{40}, file.Whole.size() - 30, file.Whole.size() - 4})
        {
            SCOPED_TRACE(std::string(file.Name) + " cut to " + std::to_string(length) + " bytes");
            try
            {
                const TPicture picture = TPictureLoader::Load(
                    WriteFile(dir, QLatin1String(file.Name), file.Whole.left(length)), 96);
                EXPECT_FALSE(picture.Image.isNull());
                EXPECT_LE(picture.Size.width(), 100);
                EXPECT_LE(picture.Size.height(), 50);
            }
            catch (const std::runtime_error& e)
            {
                EXPECT_TRUE(file.Refusals.contains(e.what())) << e.what();
            }
        }
}

TEST(PictureLoader, EnhancedMetafilesWithGlyphIndexTextDraw)
{
    QTemporaryDir dir;
    EXPECT_EQ(TPictureLoader::Load(WriteFile(dir, u"glyphs.emf"_s, GlyphIndexTextEmf()), 96).Size,
              QSize(100, 50));
}

TEST(PictureLoader, MetafilesDecodeOnSeveralThreadsAtOnce)
{
    // Intake decodes on worker threads; the metafile libraries must be used one call at a time.
    QTemporaryDir dir;
    const QString files[] = {WriteFile(dir, u"a.wmf"_s, TwoColourWmf(0xFF, 0xFF00)),
                             WriteFile(dir, u"b.emf"_s, HalfFilledEmf(0xFF0000)),
                             WriteFile(dir, u"c.emf"_s, GlyphIndexTextEmf())};
    // Failures are counted and checked once on the main thread. The workers catch exceptions
    // themselves, because one that left a thread's function would end the whole test program.
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 30; ++i)
            {
                try
                {
                    // Starting at a different file per thread mixes the formats: threads 0 and 3
                    // begin with the Windows metafile while the others begin with enhanced ones.
                    // Together they make 6 * 30 = 180 loads.
                    const TPicture p = TPictureLoader::Load(files[(t + i) % 3], 96);
                    if (p.Image.size() != QSize(100, 50))
                        ++wrong;
                }
                catch (const std::exception&)
                {
                    ++wrong;
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

TEST(PictureLoader, JpegThumbnailsComeFromTheDcCoefficients)
{
    const QImage picture = Gradient(1600, 1200);
    QByteArray progressive, baseline;
    for (auto [bytes, scans] : {std::pair{&progressive, true}, std::pair{&baseline, false}})
    {
        QBuffer buffer(bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(90);
        writer.setProgressiveScanWrite(scans);
        ASSERT_TRUE(writer.write(picture));
    }
    // Only where an eighth covers the size asked for, and only whole DC data.
    for (const QByteArray* data : {&progressive, &baseline})
    {
        // An eighth of 1600 x 1200 is 200 x 150, too small for 400 x 300. The next line asks for a
        // size that the eighth does cover, so there it is the cut data that causes the refusal.
        EXPECT_FALSE(TJpegDcDecoder::Decode(*data, QSize(400, 300)));
        EXPECT_FALSE(TJpegDcDecoder::Decode(data->left(data->size() / 50), QSize(98, 73)));
    }

    QTemporaryDir dir;
    for (auto [name, data] :
         {std::pair{u"progressive.jpg"_s, &progressive}, std::pair{u"baseline.jpg"_s, &baseline}})
    {
        SCOPED_TRACE(name.toStdString());
        const QString path = WriteFile(dir, name, *data);
        const TPicture p = TPictureLoader::LoadScaled(
            path, [](QSize) { return QSize(98, 73); }, 96);
        EXPECT_EQ(p.Size, QSize(1600, 1200));
        ASSERT_EQ(p.Image.size(), QSize(98, 73));
        // The same thumbnail as from every coefficient, within a grey level or two.
        const QImage full = TPictureLoader::Load(path, 96).Image.scaled(98, 73, Qt::IgnoreAspectRatio,
                                                                        Qt::SmoothTransformation);
        int worst = 0;
        // Leaves out two pixels along each edge and compares rows 2 to 70 and columns 2 to 95. The
        // result is the largest difference in any one channel, not an average, so a single wrong
        // pixel is enough to fail.
        for (int y = 2; y < 71; ++y)
            for (int x = 2; x < 96; ++x)
            {
                const QRgb a = p.Image.pixel(x, y), b = full.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 3);
    }
}
