#include "wallpaper/TWallpaperChanger.h"

#include "ui/PathText.h"
#include "utils/AtomicFile.h"
#include "utils/ExecutablePath.h"
#include "utils/FileRoutines.h"
#include "utils/FitRect.h"
#include "wallpaper/BitmapFile.h"
#include "wallpaper/ResolveColor.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <exception>
#include <future>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {
// Nearest-neighbour stretch of `source` into `target` at `rect` (clipped to the target): each
// target pixel takes the source pixel under its centre, no smoothing.
void Stretch(const QImage& source, QImage& target, const TRect& rect)
{
    const std::int64_t rectW = std::int64_t{rect.Right} - rect.Left;
    const std::int64_t rectH = std::int64_t{rect.Bottom} - rect.Top;
    if (rectW <= 0 || rectH <= 0 || source.isNull())
        return;
    const std::int32_t x0 = std::max(rect.Left, 0), x1 = std::min(rect.Right, target.width());
    const std::int32_t y0 = std::max(rect.Top, 0), y1 = std::min(rect.Bottom, target.height());
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::int64_t srcW = source.width(), srcH = source.height();
    std::vector<std::int32_t> columns(static_cast<std::size_t>(x1 - x0));
    for (std::int32_t x = x0; x < x1; ++x)
        columns[static_cast<std::size_t>(x - x0)] =
            static_cast<std::int32_t>(((2 * (x - rect.Left) + 1) * srcW) / (2 * rectW));
    const auto rowBytes = static_cast<std::size_t>(x1 - x0) * 4;
    std::int64_t previousRow = -1;
    for (std::int32_t y = y0; y < y1; ++y)
    {
        const std::int64_t sy = ((2 * (y - rect.Top) + 1) * srcH) / (2 * rectH);
        auto* out = reinterpret_cast<std::uint32_t*>(target.scanLine(y)) + x0;
        if (sy == previousRow)
        {
            // Enlarged pictures repeat rows: copy the row just made.
            std::memcpy(out, reinterpret_cast<const std::uint32_t*>(target.constScanLine(y - 1)) + x0,
                        rowBytes);
            continue;
        }
        const auto* in = reinterpret_cast<const std::uint32_t*>(source.constScanLine(static_cast<int>(sy)));
        for (std::size_t i = 0; i < columns.size(); ++i)
            out[i] = in[columns[i]];
        previousRow = sy;
    }
}
} // namespace

TWallpaperChanger::TWallpaperChanger(const TSettings& settings, TLoader loader,
                                     TApplierFactory applierFactory, TScreenSize screenSize)
    : FSettings(settings), FLoader(std::move(loader)), FApplierFactory(std::move(applierFactory)),
      FScreenSize(std::move(screenSize))
{}

std::string TWallpaperChanger::TempFilePath(const TSettings& settings)
{
    const std::string folder =
        settings.TempSaveDir.empty() ? ProgramFolder() : SetTrailingBackslash(settings.TempSaveDir, true);
    return folder + settings.TempSaveName;
}

QImage TWallpaperChanger::Compose(const QImage& picture, TPoint screen, QColor background, bool proportional)
{
    if (picture.isNull())
        throw std::runtime_error("The picture is empty.");
    if (screen.X <= 0 || screen.Y <= 0)
        throw std::runtime_error("The screen has no size to make a wallpaper for.");

    QImage pictureBitmap;
    if (picture.hasAlphaChannel())
    {
        pictureBitmap = QImage(picture.size(), QImage::Format_RGB32);
        if (pictureBitmap.isNull())
            throw std::runtime_error("Not enough memory for the picture bitmap.");
        pictureBitmap.fill(background);
        QPainter painter(&pictureBitmap);
        painter.drawImage(0, 0, picture);
    }
    else
        pictureBitmap = picture.convertToFormat(QImage::Format_RGB32);

    QImage screenBitmap(screen.X, screen.Y, QImage::Format_RGB32);
    if (screenBitmap.isNull() || pictureBitmap.isNull())
        throw std::runtime_error("Not enough memory for the wallpaper bitmap.");
    const TRect rect =
        FitRect(pictureBitmap.width(), pictureBitmap.height(), screen.X, screen.Y, true, proportional, true);
    if (!(rect.Left <= 0 && rect.Top <= 0 && rect.Right >= screen.X && rect.Bottom >= screen.Y))
        screenBitmap.fill(background); // bars stay visible; a covering picture needs no fill
    Stretch(pictureBitmap, screenBitmap, rect);
    return screenBitmap;
}

void TWallpaperChanger::ChangeWallpaper(const std::string& path)
{
    const QImage picture = FLoader(DecodePath(path));
    const QImage screenBitmap =
        Compose(picture, FScreenSize(), ResolveColor(FSettings.BGColor), FSettings.StretchProportionally);
    const TBitmapView pixels{screenBitmap.constBits(), screenBitmap.width(), screenBitmap.height(),
                             static_cast<std::size_t>(screenBitmap.bytesPerLine())};
    const std::string file = TempFilePath(FSettings);
    // Saving and the applier's upload only read the bitmap, so they run side by side; the
    // save's error comes first and nothing is shown before the file is complete.
    auto saved = std::async(std::launch::async, [&] { WriteFileAtomically(file, EncodeBitmapFile(pixels)); });
    std::unique_ptr<TWallpaperApplier> applier;
    std::exception_ptr prepareError;
    try
    {
        applier = FApplierFactory(FSettings.ChangeOldFashioned);
        applier->Prepare(pixels);
    }
    catch (...)
    {
        prepareError = std::current_exception();
    }
    saved.get();
    if (prepareError)
        std::rethrow_exception(prepareError);
    applier->Apply(file, pixels);
}
