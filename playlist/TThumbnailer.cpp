#include "playlist/TThumbnailer.h"

#include "graphics/TPictureLoader.h"
#include "utils/FileRoutines.h"
#include "utils/FitRect.h"

#include <QGuiApplication>
#include <QPainter>

#include <cmath>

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
    info.FileSize = GetFileSize(path);
    return info;
}
