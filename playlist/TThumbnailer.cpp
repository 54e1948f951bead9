#include "playlist/TThumbnailer.h"

#include "graphics/TPictureLoader.h"
#include "utils/FileRoutines.h"
#include "utils/FitRect.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

namespace {

// The thumbnail's side in device pixels.
int DeviceSide(double ratio)
{
    return std::max(1, static_cast<int>(std::lround(TItemInfo::ThumbSize * ratio)));
}

TRect ThumbRect(QSize own, int side)
{
    return FitRect(own.width(), own.height(), side, side, true, true, true);
}

// Bytes of one pixel, or 0 for a format of less than a byte a pixel.
int PixelBytes(const QImage& image)
{
    return image.depth() % 8 == 0 ? image.depth() / 8 : 0;
}

// Whether every pixel of `image` outside `part` is white.
bool WhiteAround(const QImage& image, const QRect& part)
{
    if (image.format() != QImage::Format_RGB888)
        return false;
    constexpr int bytes = 3;
    const auto white = [&](int y, int from, int to) {
        const uchar* line = image.constScanLine(y);
        return std::all_of(line + from * bytes, line + to * bytes, [](uchar b) { return b == 0xFF; });
    };
    for (int y = 0; y < image.height(); ++y)
    {
        const bool inside = y >= part.top() && y <= part.bottom();
        if (inside ? !white(y, 0, part.left()) || !white(y, part.right() + 1, image.width())
                   : !white(y, 0, image.width()))
            return false;
    }
    return true;
}

} // namespace

double TThumbnailer::ScreenRatio()
{
    return qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
}

QImage TThumbnailer::MakeThumbnail(const QImage& image, QSize ownSize, double ratio)
{
    // Three bytes a pixel: the thumbnail is all that stays per entry.
    const int side = DeviceSide(ratio);
    QImage thumb(side, side, QImage::Format_RGB888);
    if (thumb.isNull())
        throw std::runtime_error("Not enough memory for the thumbnail");
    thumb.fill(Qt::white);
    const TRect r = ThumbRect(ownSize, side);
    QPainter painter(&thumb);
    // Downscaled pictures arrive at the rectangle's size already; small ones are stretched with
    // the plain filter, pixel for pixel.
    painter.drawImage(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), image);
    painter.end();
    // Drawn at ThumbSize logical pixels, one thumbnail pixel on each device pixel.
    thumb.setDevicePixelRatio(static_cast<qreal>(side) / TItemInfo::ThumbSize);
    return thumb;
}

void TThumbnailer::KeepPicturePart(TItemInfo& info)
{
    const QImage& whole = info.Thumbnail;
    const int side = whole.width();
    if (whole.height() != side || !info.ThumbnailAt.isNull())
        return;
    const TRect r = ThumbRect(QSize(info.ImageSize.X, info.ImageSize.Y), side);
    const QRect part(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    if (part.isEmpty() || part == whole.rect() || !whole.rect().contains(part) || !WhiteAround(whole, part))
        return;
    QImage kept = whole.copy(part);
    if (kept.isNull())
        return;
    kept.setDevicePixelRatio(whole.devicePixelRatio());
    info.Thumbnail = std::move(kept);
    info.ThumbnailAt = part.topLeft();
}

QImage TThumbnailer::Square(const TItemInfo& info)
{
    const QImage& part = info.Thumbnail;
    const int side = DeviceSide(part.devicePixelRatio());
    const int bytes = PixelBytes(part);
    const QRect place(info.ThumbnailAt, part.size());
    if (part.size() == QSize(side, side) || bytes == 0 || !QRect(0, 0, side, side).contains(place))
        return part;
    QImage whole(side, side, part.format());
    if (whole.isNull())
        return part;
    whole.fill(Qt::white);
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(whole.scanLine(place.top() + y) + place.left() * bytes, part.constScanLine(y),
                    static_cast<std::size_t>(part.width() * bytes));
    whole.setDevicePixelRatio(part.devicePixelRatio());
    return whole;
}

TIntakeResult TThumbnailer::Read(const std::string& path, double dpi, double ratio)
{
    try
    {
        return {Load(path, dpi, ratio), false, {}};
    }
    catch (const std::exception& error)
    {
        return {std::nullopt, false, error.what()};
    }
}

TItemInfo TThumbnailer::Load(const std::string& path, double dpi, double ratio)
{
    // Decode only as large as the thumbnail needs: JPEG scales in the decoder, PNG row by row,
    // metafiles draw their vectors at that size.
    const int side = DeviceSide(ratio);
    const auto decodeSize = [side](QSize own) {
        const TRect r = ThumbRect(own, side);
        const QSize target(r.Right - r.Left, r.Bottom - r.Top);
        return target.width() < own.width() && target.height() < own.height() ? target : QSize();
    };
    const TPicture picture = TPictureLoader::LoadScaled(path, decodeSize, dpi);
    TItemInfo info;
    info.ImageSize = {picture.Size.width(), picture.Size.height()};
    info.Thumbnail = MakeThumbnail(picture.Image, picture.Size, ratio);
    KeepPicturePart(info);
    info.FileSize = GetFileSize(path);
    return info;
}
