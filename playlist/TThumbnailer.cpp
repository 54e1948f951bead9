#include "playlist/TThumbnailer.h"

#include "graphics/TPictureLoader.h"
#include "ui/PathText.h"
#include "utils/FileRoutines.h"
#include "utils/FitRect.h"

#include <QPainter>

namespace {

constexpr int ThumbSize = TItemInfo::ThumbSize;

TRect ThumbRect(QSize own)
{
    return FitRect(own.width(), own.height(), ThumbSize, ThumbSize, true, true, true);
}

} // namespace

QImage TThumbnailer::MakeThumbnail(const QImage& image, QSize ownSize)
{
    // Three bytes a pixel: the thumbnail is all that stays per entry.
    QImage thumb(ThumbSize, ThumbSize, QImage::Format_RGB888);
    if (thumb.isNull())
        throw std::runtime_error("Not enough memory for the thumbnail");
    thumb.fill(Qt::white);
    const TRect r = ThumbRect(ownSize);
    QPainter painter(&thumb);
    // Downscaled pictures arrive at the rectangle's size already; small ones are stretched with
    // the plain filter, pixel for pixel.
    painter.drawImage(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), image);
    return thumb;
}

TItemInfo TThumbnailer::Load(const QString& path, double dpi)
{
    // Decode only as large as the thumbnail needs: JPEG scales in the decoder, PNG row by row,
    // metafiles draw their vectors at that size.
    const auto decodeSize = [](QSize own) {
        const TRect r = ThumbRect(own);
        const QSize target(r.Right - r.Left, r.Bottom - r.Top);
        return target.width() < own.width() && target.height() < own.height() ? target : QSize();
    };
    const TPicture picture = TPictureLoader::LoadScaled(path, decodeSize, dpi);
    TItemInfo info;
    info.ImageSize = {picture.Size.width(), picture.Size.height()};
    info.Thumbnail = MakeThumbnail(picture.Image, picture.Size);
    info.FileSize = GetFileSize(EncodePath(path));
    return info;
}
