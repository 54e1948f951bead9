#include "graphics/TPictureLoader.h"

#include "graphics/CodecDecoders.h"
#include "graphics/DecodeCost.h"
#include "graphics/ExifOrientation.h"
#include "graphics/PngChunkCheck.h"
#include "graphics/RenderMetafile.h"
#include "graphics/RowDecoders.h"
#include "graphics/TPictureFile.h"
#include "graphics/TPictureStream.h"
#include "graphics/TRowReducer.h"
#include "graphics/UprightImage.h"
#include "graphics/jpeg/Jpeg.h"
#include "utils/qt/PathText.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

// Today's formats first, so that the mask list keeps the seven of old in their order at its start.
constexpr std::array<TPictureFormat, 16> FormatTable{{
    {"jxl", QT_TRANSLATE_NOOP("TPictureLoader", "JPEG XL images"), TPictureKind::Jxl, nullptr},
    {"heif", QT_TRANSLATE_NOOP("TPictureLoader", "HEIF images"), TPictureKind::Heif, nullptr},
    {"heic", QT_TRANSLATE_NOOP("TPictureLoader", "HEIF images"), TPictureKind::Heif, nullptr},
    {"avif", QT_TRANSLATE_NOOP("TPictureLoader", "AVIF images"), TPictureKind::Avif, nullptr},
    {"svg", QT_TRANSLATE_NOOP("TPictureLoader", "SVG drawings"), TPictureKind::Svg, nullptr},
    {"tiff", QT_TRANSLATE_NOOP("TPictureLoader", "TIFF images"), TPictureKind::Tiff, "tiff"},
    {"tif", QT_TRANSLATE_NOOP("TPictureLoader", "TIFF images"), TPictureKind::Tiff, "tiff"},
    {"webp", QT_TRANSLATE_NOOP("TPictureLoader", "WebP images"), TPictureKind::Webp, "webp"},
    {"wmf", QT_TRANSLATE_NOOP("TPictureLoader", "Windows metafiles"), TPictureKind::Wmf, nullptr},
    {"emf", QT_TRANSLATE_NOOP("TPictureLoader", "Enhanced metafiles"), TPictureKind::Emf, nullptr},
    {"ico", QT_TRANSLATE_NOOP("TPictureLoader", "Icons"), TPictureKind::Icon, "ico"},
    {"bmp", QT_TRANSLATE_NOOP("TPictureLoader", "Bitmaps"), TPictureKind::Bitmap, "bmp"},
    {"jpeg", QT_TRANSLATE_NOOP("TPictureLoader", "JPEG images"), TPictureKind::Jpeg, "jpeg"},
    {"jpg", QT_TRANSLATE_NOOP("TPictureLoader", "JPEG images"), TPictureKind::Jpeg, "jpeg"},
    {"png", QT_TRANSLATE_NOOP("TPictureLoader", "PNG images"), TPictureKind::Png, "png"},
    {"gif", QT_TRANSLATE_NOOP("TPictureLoader", "GIF images"), TPictureKind::Gif, "gif"},
}};

// Above MaxPixels at four bytes each, so that our own bound is the one that refuses.
constexpr int ReaderAllocationLimitMb = 640;

std::runtime_error Error(const QString& text)
{
    return std::runtime_error(text.toStdString());
}

std::runtime_error NotAvailable(const TPictureFormat& format)
{
    return Error(QCoreApplication::translate("TPictureLoader", "The %1 format is not available in this build")
                     .arg(QString::fromLatin1(format.Extension).toUpper()));
}

std::runtime_error NotOfFormat(const TPictureFormat& format)
{
    return Error(
        QCoreApplication::translate("TPictureLoader", "The file is damaged or is not a valid %1 file")
            .arg(QString::fromLatin1(format.Extension).toUpper()));
}

std::runtime_error Damaged(const TPictureFormat& format)
{
    return Error(QCoreApplication::translate("TPictureLoader",
                                             "The file is damaged: its %1 picture could not be decoded")
                     .arg(QString::fromLatin1(format.Extension).toUpper()));
}

void CheckOwnSize(QSize size)
{
    if (!size.isValid() || size.isEmpty())
        throw Error(QCoreApplication::translate("TPictureLoader", "The picture has no valid size"));
    if (size.width() > TPictureLoader::MaxSide || size.height() > TPictureLoader::MaxSide ||
        qint64{size.width()} * size.height() > TPictureLoader::MaxPixels)
        throw Error(QCoreApplication::translate("TPictureLoader", "The picture is too large (%1 x %2 pixels)")
                        .arg(size.width())
                        .arg(size.height()));
}

QSize ChosenSize(const TPictureLoader::TSizeChooser& decodeSize, QSize own)
{
    QSize chosen = decodeSize ? decodeSize(own) : QSize();
    if (!chosen.isValid() || chosen.isEmpty())
        return own;
    return chosen;
}

// A smaller copy without a full-size copy in another format: every other pixel is dropped (which
// keeps the format) until twice the size is left, and only that is filtered.
// The smooth scaler keeps the colours of 8-bit channels only: palettes, grey levels and 16-bit
// channels go to 32 bits first (premultiplied where there is transparency).
QImage EightBitChannels(QImage image)
{
    switch (image.format())
    {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return image;
    default:
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
    }
}

QImage Downscaled(QImage image, QSize size)
{
    while (image.width() >= 4 * size.width() && image.height() >= 4 * size.height())
        image = image.scaled(image.width() / 2, image.height() / 2, Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    return EightBitChannels(std::move(image)).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The reader of the format over the bytes; the buffer must outlive it.
void OpenReader(QBuffer& buffer, QImageReader& reader, const QByteArray& data, const TPictureFormat& format)
{
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    reader.setFormat(format.ReaderFormat);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
}

// The picture's own size as its header gives it, checked against our bounds.
QSize OwnSize(QImageReader& reader, const TPictureFormat& format)
{
    const QSize stored = reader.size();
    // The toolkit's plugin for the format may be missing (the cross build has none for WebP or
    // TIFF). Asked of this reader alone: listing every readable format loads every plugin, which
    // would cost each decoder worker's start more than its first thumbnail.
    if (reader.error() == QImageReader::UnsupportedFormatError)
        throw NotAvailable(format);
    // Top-down bitmaps report a negative height.
    const QSize size(std::abs(stored.width()), std::abs(stored.height()));
    if (size.isEmpty())
        throw NotOfFormat(format);
    CheckOwnSize(size);
    return size;
}

TPicture LoadRaster(const std::string& path, const TPictureFormat& format,
                    const TPictureLoader::TSizeChooser& decodeSize)
{
    static std::once_flag limitSet;
    std::call_once(limitSet, [] { QImageReader::setAllocationLimit(ReaderAllocationLimitMb); });

    TPicture picture;
    picture.Kind = format.Kind;
    // Sizes as stored in the file; the picture's own size and the chooser's are upright.
    QSize stored, chosen;
    int orientation = 1;
    // A JPEG thumbnail's decoder, which reads on from the frame header the size came from.
    std::optional<TJpegDcDecoder::TOpenedFile> dcOnly;
    TPictureFile file(path, TDecodeBudget::Shared(), [&](const QByteArray& data) {
        if (format.Kind == TPictureKind::Png)
            CheckPngChunks(reinterpret_cast<const unsigned char*>(data.constData()),
                           static_cast<std::size_t>(data.size()));
        // A JPEG's frame header is read once, by our own reader, for its size and the choice of
        // the thumbnail's decoder; the toolkit's reader tells the size of the files it refuses.
        std::optional<TJpegDcDecoder::TOpenedFile> jpeg;
        if (format.Kind == TPictureKind::Jpeg)
            jpeg.emplace(data);
        QSize own = jpeg ? jpeg->Size() : QSize();
        if (own.isEmpty())
        {
            QBuffer buffer;
            QImageReader reader;
            OpenReader(buffer, reader, data, format);
            own = OwnSize(reader, format);
        }
        else
            CheckOwnSize(own);
        orientation = ExifOrientation(
            {reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())});
        picture.Size = UprightSize(own, orientation);
        stored = own;
        chosen = UprightSize(ChosenSize(decodeSize, picture.Size), orientation);
        // A GIF costs its logical screen, which is what a refusal names.
        const QSize shown =
            format.Kind == TPictureKind::Gif ? picture.Size.expandedTo(GifScreenSize(data)) : picture.Size;
        dcOnly.reset(); // read again after waiting for room: these bytes are new
        if (jpeg && chosen != stored && jpeg->Takes(chosen))
            dcOnly = std::move(jpeg);
        // A turned picture is turned in a copy.
        const std::int64_t turning =
            orientation != 1 ? std::int64_t{chosen.width()} * chosen.height() * 4 : 0;
        return TPictureFile::TCost{
            turning + (dcOnly ? TJpegDcDecoder::Cost(stored) : DecodeCost(format.Kind, data, stored, chosen)),
            shown};
    });
    const QByteArray& data = file.Data();
    if (dcOnly)
    {
        if (std::optional<QImage> image = dcOnly->Decode(chosen))
        {
            picture.Image = UprightImage(*image, orientation);
            return picture;
        }
        // Damaged: the ordinary decoder reads it, with the room it needs.
        file.Grow(DecodeCost(format.Kind, data, stored, chosen), TDecodeBudget::Shared(), picture.Size);
    }
    QBuffer buffer;
    QImageReader reader;
    OpenReader(buffer, reader, data, format);
    // JPEG and PNG decode straight to the smaller size; the reader scales the other formats after
    // reading them whole, by way of a four-byte copy of the whole picture, so they are scaled here.
    // The PNG reader scales well only the pictures it scales row by row: it loses palettes and
    // mixes transparency into 16-bit colour.
    const bool decoderScales =
        format.Kind == TPictureKind::Jpeg || (format.Kind == TPictureKind::Png && PngScalesRowByRow(data));
    if (chosen != stored && decoderScales)
        reader.setScaledSize(chosen);
    if (!reader.read(&picture.Image) || picture.Image.isNull())
        throw Damaged(format);
    if (picture.Image.size() != chosen)
        picture.Image = Downscaled(picture.Image, chosen);
    picture.Image = UprightImage(picture.Image, orientation);
    return picture;
}

// A picture its row decoder hands over row by row as it reads the file, reduced to the chosen size
// as the rows come: the decode holds a row or two besides the target, whatever the file's size.
TPicture LoadByRows(const std::string& path, const TPictureFormat& format, const TRowDecoder& decoder,
                    const TPictureLoader::TSizeChooser& decodeSize)
{
    TPicture picture;
    picture.Kind = format.Kind;
    // The chosen size as stored in the file; the picture's own size and the chooser's are upright.
    QSize chosen;
    int orientation = 1;
    TPictureStream stream(path, TDecodeBudget::Shared(), [&](TByteSource& file) {
        if (format.Kind == TPictureKind::Png)
            CheckPngChunks(file);
        QSize stored;
        try
        {
            stored = decoder.Size(file);
        }
        catch (const std::runtime_error&)
        {
            throw NotOfFormat(format);
        }
        CheckOwnSize(stored);
        orientation = decoder.Orientation(file);
        picture.Size = UprightSize(stored, orientation);
        chosen = UprightSize(ChosenSize(decodeSize, picture.Size), orientation);
        const QSize target = chosen.boundedTo(stored);
        // The target (and its turned copy), a row of sums and a row of pixels.
        const std::int64_t pixels = std::int64_t{target.width()} * target.height() * 4;
        const std::int64_t rows = std::int64_t{target.width()} * 32 + std::int64_t{stored.width()} * 4;
        return TPictureFile::TCost{decoder.Cost(file, stored) + (orientation != 1 ? 2 : 1) * pixels + rows,
                                   picture.Size};
    });
    std::optional<TRowReducer> reducer;
    TRowsHandler handler;
    handler.Begin = [&](QSize own) {
        reducer.emplace(own, chosen);
        return true;
    };
    handler.Row = [&](int y, const std::uint8_t* bgra) { reducer->Add(y, bgra); };
    try
    {
        decoder.Decode(stream.File(), handler);
    }
    catch (const std::exception&)
    {
        throw Damaged(format);
    }
    picture.Image = reducer->Take();
    // A larger size than its own is asked for by enlarging the picture.
    if (picture.Image.size() != chosen)
        picture.Image = Downscaled(picture.Image, chosen);
    picture.Image = UprightImage(picture.Image, orientation);
    return picture;
}

// A picture of today's formats through its library, decoded whole (from a smaller picture the file
// holds where there is one) and reduced to the chosen size from the library's own rows.
TPicture LoadCodec(const std::string& path, const TPictureFormat& format,
                   const TPictureLoader::TSizeChooser& decodeSize)
{
    const TCodecDecoder* decoder = CodecDecoderFor(format.Kind);
    if (!decoder)
        throw NotAvailable(format);
    TPicture picture;
    picture.Kind = format.Kind;
    QSize chosen;
    TPictureFile file(path, TDecodeBudget::Shared(), [&](const QByteArray& data) {
        std::int64_t cost = 0;
        try
        {
            picture.Size = decoder->Size(data);
        }
        catch (const std::runtime_error&)
        {
            throw NotOfFormat(format);
        }
        CheckOwnSize(picture.Size);
        try
        {
            cost = decoder->Cost(data, picture.Size);
        }
        catch (const std::runtime_error&)
        {
            throw NotOfFormat(format);
        }
        chosen = ChosenSize(decodeSize, picture.Size);
        // The reduced picture besides what the library holds.
        return TPictureFile::TCost{cost + std::int64_t{chosen.width()} * chosen.height() * 4, picture.Size};
    });
    try
    {
        picture.Image = decoder->Decode(file.Data(), chosen);
    }
    catch (const std::exception&)
    {
        throw Damaged(format);
    }
    if (picture.Image.size() != chosen)
        picture.Image = Downscaled(picture.Image, chosen);
    return picture;
}

// A rendering size within the cap, keeping the proportions.
QSize CappedRenderSize(QSize size)
{
    const double pixels = double(size.width()) * double(size.height());
    if (pixels <= double(TPictureLoader::MaxRenderedMetafilePixels))
        return size;
    const double scale = std::sqrt(double(TPictureLoader::MaxRenderedMetafilePixels) / pixels);
    return QSize(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale)));
}

TPicture LoadMetafile(const std::string& path, const TPictureFormat& format,
                      const TPictureLoader::TSizeChooser& decodeSize, double dpi)
{
    TPictureFile file(path, TDecodeBudget::Shared(), [](const QByteArray& data) {
        return TPictureFile::TCost{MetafileCost(data.size(), TPictureLoader::MaxRenderedMetafilePixels),
                                   QSize()};
    });
    return RenderMetafile(
        file.Data(), format.Kind, dpi,
        [&](QSize own) { return CappedRenderSize(ChosenSize(decodeSize, own)); }, file.TakeReservation());
}

TPicture LoadAs(const std::string& path, const TPictureLoader::TSizeChooser& decodeSize, double dpi)
{
    const TPictureFormat* format = TPictureLoader::FormatOf(path);
    if (!format)
    {
        const std::size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        const std::size_t dot = name.rfind('.');
        throw Error(QCoreApplication::translate("TPictureLoader", "Unknown picture file extension \"%1\"")
                        .arg(dot == std::string::npos ? QString() : DecodePath(name.substr(dot + 1))));
    }
    switch (format->Kind)
    {
    case TPictureKind::Wmf:
    case TPictureKind::Emf:
    case TPictureKind::Svg:
        return LoadMetafile(path, *format, decodeSize, dpi);
    case TPictureKind::Avif:
    case TPictureKind::Heif:
    case TPictureKind::Jxl:
    case TPictureKind::Webp:
        return LoadCodec(path, *format, decodeSize);
    default:
        break;
    }
    if (const TRowDecoder* decoder = RowDecoderFor(format->Kind))
        return LoadByRows(path, *format, *decoder, decodeSize);
    return LoadRaster(path, *format, decodeSize);
}

} // namespace

std::span<const TPictureFormat> TPictureLoader::Formats()
{
    return FormatTable;
}

QString TPictureLoader::MaskList()
{
    QStringList masks;
    for (auto it = FormatTable.rbegin(); it != FormatTable.rend(); ++it)
        masks << QStringLiteral("*.") + QLatin1String(it->Extension);
    return masks.join(u';');
}

QString TPictureLoader::DialogFilter()
{
    QStringList all, entries;
    for (auto it = FormatTable.rbegin(); it != FormatTable.rend(); ++it)
    {
        const QString mask = QStringLiteral("*.") + QLatin1String(it->Extension);
        all << mask;
        entries << QStringLiteral("%1 (%2)").arg(
            QCoreApplication::translate("TPictureLoader", it->Description), mask);
    }
    entries.prepend(QCoreApplication::translate("TPictureLoader", "All pictures (%1)").arg(all.join(u' ')));
    entries << QCoreApplication::translate("TPictureLoader", "All files (*)");
    return entries.join(QStringLiteral(";;"));
}

const TPictureFormat* TPictureLoader::FormatOf(const std::string& path)
{
    // The part after the last dot of the file name; a name without a dot has no extension.
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return nullptr;
    const std::string_view extension = std::string_view(path).substr(dot + 1);
    for (const TPictureFormat& format : FormatTable)
        if (extension.size() == std::strlen(format.Extension) &&
            std::equal(extension.begin(), extension.end(), format.Extension,
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
            return &format;
    return nullptr;
}

const TPictureFormat* TPictureLoader::FormatOf(const QString& path)
{
    return FormatOf(EncodePath(path));
}

double TPictureLoader::ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

TPicture TPictureLoader::Load(const std::string& path, double dpi)
{
    return LoadAs(path, {}, dpi);
}

TPicture TPictureLoader::LoadScaled(const std::string& path, const TSizeChooser& decodeSize, double dpi)
{
    return LoadAs(path, decodeSize, dpi);
}

TPicture TPictureLoader::Load(const QString& path, double dpi)
{
    return LoadAs(EncodePath(path), {}, dpi);
}

TPicture TPictureLoader::LoadScaled(const QString& path, const TSizeChooser& decodeSize, double dpi)
{
    return LoadAs(EncodePath(path), decodeSize, dpi);
}
