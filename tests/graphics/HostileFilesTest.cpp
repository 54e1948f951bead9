#include "tests/graphics/MetafileFixtures.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

void PutBig32(QByteArray& out, unsigned v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((v >> shift) & 0xFF));
}

void PngChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    PutBig32(out, static_cast<unsigned>(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    out += body;
    PutBig32(out, static_cast<unsigned>(crc32(0, reinterpret_cast<const Bytef*>(body.constData()),
                                              static_cast<uInt>(body.size()))));
}

// A 1 x 1 picture on a logical screen of side x side pixels: a few dozen bytes.
QByteArray HugeScreenGif(unsigned side)
{
    QByteArray gif("GIF89a");
    Put16(gif, side);
    Put16(gif, side);
    gif += QByteArray("\x80\x00\x00", 3) + QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6);
    gif += QByteArray("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    gif += QByteArray("\x02\x02\x44\x01\x00\x3B", 6);
    return gif;
}

// Rows of zeros, width x height, grey (colour type 0) or colour (2) of 8 or 16 bits a sample,
// deflated as one stream: a few hundred KB that inflate to every pixel.
QByteArray ZlibBombPng(unsigned width, unsigned height, char colourType, char depth = 8)
{
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    QByteArray header;
    PutBig32(header, width);
    PutBig32(header, height);
    header += QByteArray(1, depth) + colourType + QByteArray("\x00\x00\x00", 3);
    PngChunk(png, "IHDR", header);
    z_stream stream{};
    deflateInit(&stream, 9);
    const std::string row(width * (colourType == 2 ? 3u : 1u) * (depth == 16 ? 2u : 1u) + 1, '\0');
    QByteArray compressed;
    char out[65536];
    for (unsigned y = 0; y <= height; ++y)
    {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        stream.avail_in = y < height ? static_cast<uInt>(row.size()) : 0;
        do
        {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, y < height ? Z_NO_FLUSH : Z_FINISH);
            compressed.append(out, static_cast<qsizetype>(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    PngChunk(png, "IDAT", compressed);
    PngChunk(png, "IEND", {});
    return png;
}

// A 64 x 16 RGB picture of 8 bits a sample from rows of samples, each after its filter byte
// `filter(y)`; only the first `rows` rows are given, then `extra` bytes, all deflated as one stream.
// `damage` flips a byte of the deflated data: kept in the CRC when `keepCrc`, else the CRC tells.
struct TPngRows
{
    int Rows = 16;
    int (*Filter)(int y) = [](int y) { return y % 5; };
    int Extra = 0;
    bool Damage = false, KeepCrc = true;
};

QByteArray FilteredPng(const TPngRows& p)
{
    constexpr unsigned Width = 64, Height = 16;
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    QByteArray header;
    PutBig32(header, Width);
    PutBig32(header, Height);
    header += QByteArray("\x08\x02\x00\x00\x00", 5);
    PngChunk(png, "IHDR", header);
    QByteArray raw;
    for (int y = 0; y < p.Rows; ++y)
    {
        raw += static_cast<char>(p.Filter(y));
        for (unsigned x = 0; x < Width * 3; ++x)
            raw += static_cast<char>((x * 5 + static_cast<unsigned>(y) * 11) % 251);
    }
    raw += QByteArray(p.Extra, '\x07');
    QByteArray deflated(static_cast<qsizetype>(compressBound(static_cast<uLong>(raw.size()))), '\0');
    uLongf size = static_cast<uLongf>(deflated.size());
    compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
              reinterpret_cast<const Bytef*>(raw.constData()), static_cast<uLong>(raw.size()), 6);
    deflated.resize(static_cast<qsizetype>(size));
    if (p.Damage && p.KeepCrc)
        deflated[deflated.size() / 2] = static_cast<char>(deflated[deflated.size() / 2] ^ 0x5A);
    PngChunk(png, "IDAT", deflated);
    if (p.Damage && !p.KeepCrc)
        png[png.size() - 10] = static_cast<char>(png[png.size() - 10] ^ 0x5A); // a byte of the data
    PngChunk(png, "IEND", {});
    return png;
}

// A small JPEG whose frame header is made to declare side x side pixels.
QByteArray DeclaredJpeg(unsigned side, bool progressive)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    const qsizetype frame = jpeg.indexOf(progressive ? "\xFF\xC2" : "\xFF\xC0");
    for (int i = 0; i < 2; ++i)
    {
        jpeg[frame + 5 + 2 * i] = static_cast<char>(side >> 8);
        jpeg[frame + 6 + 2 * i] = static_cast<char>(side & 0xFF);
    }
    return jpeg;
}

// An 8-bit run-length bitmap of side x side pixels that ends at once.
QByteArray RleBitmap(unsigned side)
{
    QByteArray info;
    Put32(info, 40);
    Put32(info, side);
    Put32(info, side);
    Put16(info, 1);
    Put16(info, 8);
    Put32(info, 1); // RLE8
    Put32(info, 2);
    for (unsigned v : {2835u, 2835u, 2u, 0u})
        Put32(info, v);
    const QByteArray palette("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8);
    const QByteArray pixels("\x00\x01", 2);
    QByteArray bmp("BM");
    Put32(bmp, static_cast<unsigned>(14 + info.size() + palette.size() + pixels.size()));
    Put32(bmp, 0);
    Put32(bmp, static_cast<unsigned>(14 + info.size() + palette.size()));
    return bmp + info + palette + pixels;
}

struct TOutcome
{
    std::string Result; // "ok W H" or "error MESSAGE"
    long CpuMs = -1;    // the load's own CPU time, however busy the machine
    long Ms = -1;
    long PeakMb = -1;
};

TOutcome LoadInItsOwnProcess(const char* mode, const std::string& path)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(ORVANE_LOAD_PICTURE),
               {QString::fromLatin1(mode), QString::fromStdString(path)});
    TOutcome outcome;
    if (!tool.waitForFinished(60000))
    {
        tool.kill();
        tool.waitForFinished();
        outcome.Result = "hung";
        return outcome;
    }
    for (const QByteArray& line : tool.readAllStandardOutput().split('\n'))
    {
        if (line.startsWith("ok ") || line.startsWith("error "))
            outcome.Result = line.toStdString();
        else if (line.startsWith("cpu "))
            outcome.CpuMs = line.mid(4).toLong();
        else if (line.startsWith("ms "))
            outcome.Ms = line.mid(3).toLong();
        else if (line.startsWith("hwm "))
            outcome.PeakMb = line.mid(4).toLong() / 1024;
    }
    return outcome;
}

void Write(const std::string& path, const QByteArray& data)
{
    std::ofstream(path, std::ios::binary).write(data.constData(), data.size());
}

} // namespace

// Hand-made hostile files, each through the real loader as the intake (thumbnail) and a wallpaper
// change (whole picture) use it, each in a process of its own: the outcome, the CPU time it took
// and the process's peak memory by the kernel's accounting (the wall time is shown; a hang ends
// as "hung").
TEST(HostileFiles, EachEndsWithinTheBudget)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    Write(folder + "screen.gif", HugeScreenGif(11585));
    Write(folder + "bomb.png", ZlibBombPng(11000, 11000, 0));
    Write(folder + "row-by-row.png", ZlibBombPng(6000, 6000, 2));
    Write(folder + "camera-16bit.png", ZlibBombPng(6000, 4000, 2, 16));
    {
        // A 24-bit bitmap of 6000 x 4000 pixels: 72 MB.
        QImage bitmap(6000, 4000, QImage::Format_RGB888);
        bitmap.fill(Qt::darkBlue);
        ASSERT_TRUE(bitmap.save(QString::fromStdString(folder + "camera.bmp"), "BMP"));
    }
    Write(folder + "declared.jpg", DeclaredJpeg(11585, false));
    Write(folder + "declared-progressive.jpg", DeclaredJpeg(11585, true));
    Write(folder + "rle.bmp", RleBitmap(11585));
    Write(folder + "absurd.emf", AbsurdEllipseEmf());
    ASSERT_EQ(::mkfifo((folder + "fifo.jpg").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder + "zero.png");
    Write(folder + "sparse.jpg", "x");
    std::filesystem::resize_file(folder + "sparse.jpg", std::uintmax_t{1000} << 20);
    {
        QImage photo(4000, 3000, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        ASSERT_TRUE(photo.save(QString::fromStdString(folder + "photo.jpg"), "JPEG"));
    }

    // Today's formats, their headers claiming far too large a picture (see their fixtures).
    for (const char* extension : {"webp", "tiff", "svg", "avif", "heic", "jxl"})
        std::filesystem::copy_file(std::string(ORVANE_FORMATS_DIR "/hostile.") + extension,
                                   folder + "hostile." + extension);

    const char* const tooLarge = "error The picture is too large to open: 11585 x 11585";
    const struct
    {
        const char* Name;
        const char* Thumbnail; // expected outcome, by its start
        const char* Wallpaper;
    } cases[] = {
        {"photo.jpg", "ok 4000 3000", "ok 4000 3000"},
        {"row-by-row.png", "ok 6000 6000", "ok 6000 6000"},
        {"camera-16bit.png", "ok 6000 4000", "ok 6000 4000"},
        {"camera.bmp", "ok 6000 4000", "ok 6000 4000"},
        // Thumbnails are reduced as the rows come; the whole picture cannot fit.
        {"screen.gif", "ok 11585 11585", tooLarge},
        {"bomb.png", "ok 11000 11000", "error The picture is too large to open: 11000 x 11000"},
        {"declared.jpg", "ok 11585 11585", tooLarge}, // the thumbnail drawn from what data there is
        {"declared-progressive.jpg", tooLarge, tooLarge},
        {"rle.bmp", "ok 11585 11585", tooLarge},
        {"absurd.emf", "error The metafile draws far outside its frame",
         "error The metafile draws far outside its frame"},
        {"fifo.jpg", "error Cannot open the file: it is not a regular file (a FIFO)",
         "error Cannot open the file: it is not a regular file (a FIFO)"},
        {"zero.png", "error Cannot open the file: it is not a regular file (a device)",
         "error Cannot open the file: it is not a regular file (a device)"},
        {"sparse.jpg", "error The file is too large for a picture",
         "error The file is too large for a picture"},
        {"hostile.webp", "error The picture is too large (16384 x 16384",
         "error The picture is too large (16384"},
        {"hostile.tiff", "error The picture is too large (40000 x 40000",
         "error The picture is too large (40000"},
        {"hostile.avif", "error The picture is too large (16000 x 16000",
         "error The picture is too large (16000"},
        {"hostile.heic", "error The picture is too large (30000 x 30000",
         "error The picture is too large (30000"},
        {"hostile.jxl", "error The picture is too large (20000 x 20000",
         "error The picture is too large (20000"},
        // A drawing is drawn at most at the rendering cap, whatever size it names.
        {"hostile.svg", "ok 5000000 5000000", "ok 4096 4096"},
    };
#ifdef ORVANE_SANITIZED
    // The sanitizer's shadow memory and slower code: outcomes only, and a looser time.
    constexpr long MaxCpuMs = 20000, MaxPeakMb = -1;
#else
    // The budget's 256 MB, the program's libraries and what a decoder keeps beside its pixels.
    constexpr long MaxCpuMs = 2000, MaxPeakMb = 360;
#endif
    for (const auto& c : cases)
        for (const auto& [mode, expected] : {std::pair{"thumbnail", c.Thumbnail}, {"wallpaper", c.Wallpaper}})
        {
            SCOPED_TRACE(std::string(c.Name) + " as " + mode);
            const TOutcome outcome = LoadInItsOwnProcess(mode, folder + c.Name);
            EXPECT_EQ(outcome.Result.rfind(expected, 0), 0u) << outcome.Result;
            EXPECT_GE(outcome.CpuMs, 0);
            EXPECT_LE(outcome.CpuMs, MaxCpuMs);
            if (MaxPeakMb > 0)
            {
                EXPECT_LE(outcome.PeakMb, MaxPeakMb);
            }
            std::printf("%-26s %-9s %5ld ms CPU %5ld ms %4ld MB  %s\n", c.Name, mode, outcome.CpuMs,
                        outcome.Ms, outcome.PeakMb, outcome.Result.c_str());
        }
}

// Damaged image data of a PNG the program decodes itself is refused, never shown as a picture:
// an unknown filter, rows missing, a flipped byte that the data's CRC tells or that the deflated
// stream itself tells. Data left over after the last row is let be, as libpng lets it be.
TEST(HostileFiles, DamagedPngImageDataIsRefused)
{
    QTemporaryDir dir;
    const char* const damaged = "error The file is damaged: its PNG picture could not be decoded";
    const struct
    {
        const char* Name;
        TPngRows Rows;
        const char* Outcome;
    } cases[] = {
        {"every-filter.png", {}, "ok 64 16"},
        {"left-over.png", {.Extra = 300}, "ok 64 16"},
        {"unknown-filter.png", {.Filter = [](int y) { return y == 9 ? 5 : 1; }}, damaged},
        {"rows-missing.png", {.Rows = 11}, damaged},
        {"crc-tells.png", {.Damage = true, .KeepCrc = false}, damaged},
        {"stream-tells.png", {.Damage = true}, damaged},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const std::string path = dir.path().toStdString() + "/" + c.Name;
        Write(path, FilteredPng(c.Rows));
        for (const char* mode : {"thumbnail", "wallpaper"})
            EXPECT_EQ(LoadInItsOwnProcess(mode, path).Result.rfind(c.Outcome, 0), 0u) << mode;
    }
}
