#include "graphics/RenderMetafile.h"

#include "graphics/MetafileHeader.h"
#include "graphics/TMetafileDrawing.h"
#include "utils/TThreadCpuClock.h"

#include <QCoreApplication>
#include <QString>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

// Both formats are played by GDI: an enhanced metafile as it is, a Windows metafile after GDI has
// converted it. GDI draws without transparency, so every band of the picture is drawn twice, on
// black and on white: where the two agree the file drew opaquely, where they differ by the full
// range it drew nothing, and in between the difference is the coverage. GDI clips to the bitmap;
// the records are played one by one so that a drawing past the time limit is given up.

namespace {

struct TEmfDeleter
{
    void operator()(HENHMETAFILE emf) const { DeleteEnhMetaFile(emf); }
};
using TEmfHandle = std::unique_ptr<std::remove_pointer_t<HENHMETAFILE>, TEmfDeleter>;

struct TGdiDeleter
{
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct TDcDeleter
{
    void operator()(HDC dc) const { DeleteDC(dc); }
};

// Pixels drawn per band and pass: the two band bitmaps stay a few megabytes whatever the picture.
constexpr std::int64_t BandPixels = std::int64_t{1} << 20;

constexpr std::uint32_t WmfEofFunction = 0x0000;
constexpr int WmfHeaderBytes = 18;
constexpr int EmfEofType = 14;

std::uint32_t Read16(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}

std::uint32_t Read32(const unsigned char* p)
{
    return Read16(p) | (Read16(p + 2) << 16);
}

std::runtime_error Damaged(const char* format)
{
    return std::runtime_error(std::string("The ") + format + " is damaged");
}

// The records of an enhanced metafile must lie inside the file and end with the last one, so
// that GDI never reads past what was read from the disk.
UINT CheckedEmfLength(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const std::uint32_t total = Read32(bytes + 48);
    if (total < MetafileHeader::EmfHeaderSize || total > static_cast<std::uint64_t>(data.size()))
        throw Damaged("enhanced metafile");
    std::uint32_t pos = 0;
    while (pos < total)
    {
        if (total - pos < 8)
            throw Damaged("enhanced metafile");
        const std::uint32_t type = Read32(bytes + pos);
        const std::uint32_t length = Read32(bytes + pos + 4);
        if (length < 8 || length % 4 != 0 || length > total - pos)
            throw Damaged("enhanced metafile");
        pos += length;
        if (type == EmfEofType)
            return pos;
    }
    throw Damaged("enhanced metafile");
}

TEmfHandle ReadEmf(const QByteArray& data, double dpi, QSize& size)
{
    size = MetafileHeader::EmfFrameSize(data, dpi);
    const UINT length = CheckedEmfLength(data);
    TEmfHandle emf(SetEnhMetaFileBits(length, reinterpret_cast<const BYTE*>(data.constData())));
    if (!emf)
        throw Damaged("enhanced metafile");
    return emf;
}

// The metafile after the placeable header, as far as its own header says it reaches, with every
// record inside it; throws where that does not hold.
std::pair<const BYTE*, UINT> CheckedWmfBits(const QByteArray& data)
{
    const int start = MetafileHeader::IsPlaceable(data) ? MetafileHeader::PlaceableHeaderSize : 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData()) + start;
    const std::int64_t available = data.size() - start;
    // A largest record beyond the file: a damaged header, refused as on the other platforms.
    if (available < WmfHeaderBytes || (Read16(bytes) != 1 && Read16(bytes) != 2) || Read16(bytes + 2) != 9 ||
        !MetafileHeader::WmfRecordsFit(data))
        throw std::runtime_error("Not a Windows metafile, or a damaged one");
    const std::int64_t total = std::int64_t{Read32(bytes + 6)} * 2;
    if (total < WmfHeaderBytes || total > available)
        throw Damaged("Windows metafile");
    std::int64_t pos = WmfHeaderBytes;
    while (pos < total)
    {
        if (total - pos < 6)
            throw Damaged("Windows metafile");
        const std::int64_t length = std::int64_t{Read32(bytes + pos)} * 2;
        const std::uint32_t function = Read16(bytes + pos + 4);
        if (length < 6 || length > total - pos)
            throw Damaged("Windows metafile");
        pos += length;
        if (function == WmfEofFunction)
            return {bytes, static_cast<UINT>(pos)};
    }
    throw Damaged("Windows metafile");
}

TEmfHandle ReadWmf(const QByteArray& data, double dpi, QSize& size)
{
    const auto [bits, length] = CheckedWmfBits(data);
    // The placeable box becomes the picture's frame; without one GDI sizes it from the records.
    const std::optional<QSize> placeable = MetafileHeader::PlaceableSize(data, dpi);
    METAFILEPICT picture{};
    picture.mm = MM_ANISOTROPIC;
    if (placeable)
    {
        picture.xExt = static_cast<LONG>(std::lround(placeable->width() * 2540.0 / dpi));
        picture.yExt = static_cast<LONG>(std::lround(placeable->height() * 2540.0 / dpi));
    }
    TEmfHandle emf(SetWinMetaFileBits(length, bits, nullptr, placeable ? &picture : nullptr));
    if (!emf)
        throw Damaged("Windows metafile");
    if (placeable)
    {
        size = *placeable;
    }
    else
    {
        ENHMETAHEADER header{};
        if (!GetEnhMetaFileHeader(emf.get(), sizeof header, &header))
            throw Damaged("Windows metafile");
        QByteArray bytes(reinterpret_cast<const char*>(&header), sizeof header);
        size = MetafileHeader::EmfFrameSize(bytes, dpi);
    }
    if (size.width() < 1 || size.height() < 1 || size.width() > MetafileHeader::MaxSide ||
        size.height() > MetafileHeader::MaxSide)
        throw std::runtime_error("The metafile has an invalid size");
    return emf;
}

// A play's own CPU time is its limit, not the wall clock's.
struct TPlay
{
    TThreadCpuClock Clock = TThreadCpuClock::OfThisThread();
    std::chrono::nanoseconds Start = Clock.Used();
    bool TimedOut = false;
};

int CALLBACK PlayRecord(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int handles, LPARAM data)
{
    auto* play = reinterpret_cast<TPlay*>(data);
    if (play->Clock.Used() - play->Start > TMetafileDrawing::DefaultLimit)
    {
        play->TimedOut = true;
        return 0;
    }
    PlayEnhMetaFileRecord(dc, table, record, static_cast<UINT>(handles));
    return 1;
}

// One band bitmap that GDI draws into and we read back.
class TBand
{
public:
    TBand(HDC dc, int width, int height) : FWidth(width), FHeight(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        FBitmap.reset(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!FBitmap || !bits)
            throw std::runtime_error("Not enough memory to draw the metafile");
        FBits = static_cast<std::uint32_t*>(bits);
    }

    // The rows [top, top + rows) of the whole picture, drawn on the given background byte.
    void Draw(HDC dc, HENHMETAFILE emf, QSize picture, int top, unsigned char background, TPlay& play)
    {
        const HGDIOBJ previous = SelectObject(dc, FBitmap.get());
        GdiFlush();
        std::memset(FBits, background,
                    static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight) * 4);
        const RECT place{0, -top, picture.width(), picture.height() - top};
        EnumEnhMetaFile(dc, emf, &PlayRecord, &play, &place);
        GdiFlush();
        SelectObject(dc, previous);
        if (play.TimedOut)
            throw std::runtime_error("The metafile takes too long to draw");
    }

    const std::uint32_t* Row(int y) const { return FBits + static_cast<std::ptrdiff_t>(y) * FWidth; }

private:
    int FWidth, FHeight;
    std::unique_ptr<std::remove_pointer_t<HBITMAP>, TGdiDeleter> FBitmap;
    std::uint32_t* FBits = nullptr;
};

// The premultiplied pixel behind a drawing on black and the same drawing on white: each channel
// lets through the difference of the two, and what lets nothing through is opaque.
std::uint32_t Composed(std::uint32_t onBlack, std::uint32_t onWhite)
{
    std::uint32_t coverage = 0;
    for (int shift : {0, 8, 16})
    {
        const std::uint32_t b = (onBlack >> shift) & 0xFF, w = (onWhite >> shift) & 0xFF;
        coverage += 255 - (w > b ? w - b : 0);
    }
    const std::uint32_t alpha = (coverage + 1) / 3;
    std::uint32_t pixel = alpha << 24;
    for (int shift : {0, 8, 16})
        pixel |= std::min((onBlack >> shift) & 0xFF, alpha) << shift;
    return pixel;
}

QImage Draw(HENHMETAFILE emf, QSize target)
{
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw std::runtime_error("Not enough memory to draw the metafile");
    const std::unique_ptr<std::remove_pointer_t<HDC>, TDcDeleter> dc(CreateCompatibleDC(nullptr));
    if (!dc)
        throw std::runtime_error("Not enough memory to draw the metafile");
    const int rows =
        static_cast<int>(std::clamp<std::int64_t>(BandPixels / target.width(), 1, target.height()));
    TBand black(dc.get(), target.width(), rows), white(dc.get(), target.width(), rows);
    TPlay play;
    for (int top = 0; top < target.height(); top += rows)
    {
        black.Draw(dc.get(), emf, target, top, 0x00, play);
        white.Draw(dc.get(), emf, target, top, 0xFF, play);
        for (int y = 0; y < rows && top + y < target.height(); ++y)
        {
            auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(top + y));
            const std::uint32_t* b = black.Row(y);
            const std::uint32_t* w = white.Row(y);
            for (int x = 0; x < target.width(); ++x)
                out[x] = Composed(b[x], w[x]);
        }
    }
    return image;
}

} // namespace

TPicture RenderMetafile(const QByteArray& data, TPictureKind kind, double dpi,
                        const std::function<QSize(QSize)>& targetOf, TDecodeBudget::TReservation held)
{
    // Held until the drawing is done, as the file's cost was reckoned with it.
    const TDecodeBudget::TReservation drawing = std::move(held);
    // The cross build's toolkit has no SVG module.
    if (kind == TPictureKind::Svg)
        throw std::runtime_error(
            QCoreApplication::translate("TPictureLoader", "The %1 format is not available in this build")
                .arg(QStringLiteral("SVG"))
                .toStdString());
    TPicture picture;
    picture.Kind = kind;
    const TEmfHandle emf =
        kind == TPictureKind::Emf ? ReadEmf(data, dpi, picture.Size) : ReadWmf(data, dpi, picture.Size);
    picture.Image = Draw(emf.get(), targetOf(picture.Size));
    return picture;
}
