#include "graphics/TPictureLoader.h"

#include "graphics/PngChunkCheck.h"
#include "graphics/TEmfDecoder.h"
#include "graphics/TJpegDcDecoder.h"
#include "graphics/TWmfDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QStringList>
#include <QSvgRenderer>

#include <array>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace {

constexpr std::array<TPictureFormat, 8> FormatTable{{
    {"wmf", "Windows metafiles", TPictureKind::Wmf, nullptr},
    {"emf", "Enhanced metafiles", TPictureKind::Emf, nullptr},
    {"ico", "Icons", TPictureKind::Icon, "ico"},
    {"bmp", "Bitmaps", TPictureKind::Bitmap, "bmp"},
    {"jpeg", "JPEG images", TPictureKind::Jpeg, "jpeg"},
    {"jpg", "JPEG images", TPictureKind::Jpeg, "jpeg"},
    {"png", "PNG images", TPictureKind::Png, "png"},
    {"gif", "GIF images", TPictureKind::Gif, "gif"},
}};

// Photos and wallpapers are tens of megabytes at most; anything far larger is not a picture.
constexpr qint64 MaxFileSize = qint64{1} << 30;
// Above MaxPixels at four bytes each, so that our own bound is the one that refuses.
constexpr int ReaderAllocationLimitMb = 640;

std::runtime_error Error(const QString& text)
{
    return std::runtime_error(text.toStdString());
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open the file: %1").arg(file.errorString()));
    if (file.size() > MaxFileSize)
        throw Error(QStringLiteral("The file is too large for a picture"));
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot read the file: %1").arg(file.errorString()));
    return data;
}

void CheckOwnSize(QSize size)
{
    if (!size.isValid() || size.isEmpty())
        throw Error(QStringLiteral("The picture has no valid size"));
    if (size.width() > TPictureLoader::MaxSide || size.height() > TPictureLoader::MaxSide ||
        qint64{size.width()} * size.height() > TPictureLoader::MaxPixels)
        throw Error(
            QStringLiteral("The picture is too large (%1 x %2 pixels)").arg(size.width()).arg(size.height()));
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
QImage Downscaled(QImage image, QSize size)
{
    while (image.width() >= 4 * size.width() && image.height() >= 4 * size.height())
        image = image.scaled(image.width() / 2, image.height() / 2, Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

TPicture LoadRaster(const QByteArray& data, const TPictureFormat& format,
                    const TPictureLoader::TSizeChooser& decodeSize)
{
    static std::once_flag limitSet;
    std::call_once(limitSet, [] { QImageReader::setAllocationLimit(ReaderAllocationLimitMb); });

    if (format.Kind == TPictureKind::Png)
        CheckPngChunks(reinterpret_cast<const unsigned char*>(data.constData()),
                       static_cast<std::size_t>(data.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format.ReaderFormat);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    TPicture picture;
    picture.Kind = format.Kind;
    // Top-down bitmaps report a negative height.
    picture.Size = QSize(std::abs(reader.size().width()), std::abs(reader.size().height()));
    if (picture.Size.isEmpty())
        throw Error(QStringLiteral("The file is not a valid %1 file")
                        .arg(QString::fromLatin1(format.Extension).toUpper()));
    CheckOwnSize(picture.Size);
    const QSize chosen = ChosenSize(decodeSize, picture.Size);
    if (chosen != picture.Size && format.Kind == TPictureKind::Jpeg)
        if (std::optional<QImage> image = TJpegDcDecoder::Decode(data, chosen))
        {
            picture.Image = std::move(*image);
            return picture;
        }
    // JPEG and PNG decode straight to the smaller size; the reader scales the other formats after
    // reading them whole, by way of a four-byte copy of the whole picture, so they are scaled here.
    const bool decoderScales = format.Kind == TPictureKind::Jpeg || format.Kind == TPictureKind::Png;
    if (chosen != picture.Size && decoderScales)
        reader.setScaledSize(chosen);
    if (!reader.read(&picture.Image) || picture.Image.isNull())
        throw Error(QStringLiteral("The picture could not be decoded: %1").arg(reader.errorString()));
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

TPicture LoadMetafile(const QByteArray& data, const TPictureFormat& format,
                      const TPictureLoader::TSizeChooser& decodeSize, double dpi)
{
    const TMetafileSvg svg =
        format.Kind == TPictureKind::Emf ? TEmfDecoder::ToSvg(data, dpi) : TWmfDecoder::ToSvg(data, dpi);
    TPicture picture;
    picture.Kind = format.Kind;
    picture.Size = svg.Size;
    const QSize target = CappedRenderSize(ChosenSize(decodeSize, svg.Size));

    QSvgRenderer renderer(svg.Svg);
    if (!renderer.isValid())
        throw Error(QStringLiteral("The metafile's drawing could not be read"));
    picture.Image = QImage(target, QImage::Format_ARGB32_Premultiplied);
    if (picture.Image.isNull())
        throw Error(QStringLiteral("Not enough memory to draw the metafile"));
    picture.Image.fill(Qt::transparent);
    QPainter painter(&picture.Image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(target)));
    return picture;
}

TPicture LoadAs(const QString& path, const TPictureLoader::TSizeChooser& decodeSize, double dpi)
{
    const TPictureFormat* format = TPictureLoader::FormatOf(path);
    if (!format)
        throw Error(QStringLiteral("Unknown picture file extension \"%1\"").arg(QFileInfo(path).suffix()));
    const QByteArray data = ReadFile(path);
    if (data.isEmpty())
        throw Error(QStringLiteral("The file is empty"));
    if (!format->ReaderFormat)
        return LoadMetafile(data, *format, decodeSize, dpi);
    return LoadRaster(data, *format, decodeSize);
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
        entries << QStringLiteral("%1 (%2)").arg(QLatin1String(it->Description), mask);
    }
    entries.prepend(QStringLiteral("All pictures (%1)").arg(all.join(u' ')));
    return entries.join(QStringLiteral(";;"));
}

const TPictureFormat* TPictureLoader::FormatOf(const QString& path)
{
    // The part after the last dot of the file name; a name without a dot has no extension.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return nullptr;
    const QString extension = name.mid(dot + 1);
    for (const TPictureFormat& format : FormatTable)
        if (extension.compare(QLatin1String(format.Extension), Qt::CaseInsensitive) == 0)
            return &format;
    return nullptr;
}

double TPictureLoader::ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

TPicture TPictureLoader::Load(const QString& path, double dpi)
{
    return LoadAs(path, {}, dpi);
}

TPicture TPictureLoader::LoadScaled(const QString& path, const TSizeChooser& decodeSize, double dpi)
{
    return LoadAs(path, decodeSize, dpi);
}
