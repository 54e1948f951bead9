/*
 * Draws a picture onto a bitmap of the whole virtual desktop, placed and scaled for each monitor,
 * by two routes. Compose stretches a picture already decoded; ComposeByRows decodes a file and,
 * where it can, draws target rows while the source rows arrive, so the picture need not be held
 * whole. Both take their rectangles from Placements and give each target pixel the source pixel
 * under its centre. Pictures read through a codec library, and those turned by their metadata,
 * still end in Compose. A null image from ComposeByRows tells the caller to load the picture and
 * call Compose itself.
 */
#include "wallpaper/TWallpaperComposer.h"

#include "graphics/CodecDecoders.h"
#include "graphics/PngChunkCheck.h"
#include "graphics/RowDecoders.h"
#include "graphics/TPictureLoader.h"
#include "graphics/TPictureStream.h"
#include "graphics/UprightImage.h"
#include "graphics/jpeg/Jpeg.h"
#include "utils/FitRect.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

// A picture of `picture` pixels covering a target of tw x th, keeping its proportions, centred:
// the sides beyond the target are cropped by the monitor's clip.
TRect ZoomRect(TPoint picture, std::int32_t tw, std::int32_t th)
{
    // 64-bit, as the products below outgrow 32 bits: 50000 * 50000 is already 2500000000.
    const std::int64_t w = picture.X, h = picture.Y;
    // A picture without a size would divide by zero below, so it gets the whole target.
    if (w <= 0 || h <= 0)
        return {0, 0, tw, th};
    std::int64_t nw = tw, nh = th;
    // Compares w / h with tw / th without fractions. For 4000 x 3000 on 1920 x 1080, 4320000 is
    // less than 5760000, so the width stays 1920 and the height becomes (11520000 + 4000) / 8000 =
    // 1440. Then dy is -180 and 180 rows are cut off at the top and at the bottom.
    if (w * th >= h * tw)
        nw = (2 * w * th + h) / (2 * h); // rounded; never less than tw
    else
        nh = (2 * h * tw + w) / (2 * w);
    // Zero or negative, as the picture is never smaller than the target. Division rounds toward
    // zero, so of an odd excess the extra pixel falls off at the right or bottom.
    const std::int64_t dx = (tw - nw) / 2, dy = (th - nh) / 2;
    return {static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy), static_cast<std::int32_t>(dx + nw),
            static_cast<std::int32_t>(dy + nh)};
}

// True when every pixel of `bounds` is some monitor's and every monitor is covered by its
// picture: then no background shows and the fill can be skipped.
bool PicturesCover(const std::vector<TWallpaperComposer::TPlacement>& placements, const TRect& bounds)
{
    // Areas of monitors that do not overlap add up, and match the bounds only when no gap is left.
    // Monitors of 1920 x 1080 and 1280 x 1024 side by side give 3384320 against 3200 * 1080 =
    // 3456000, so a fill is needed. A wrong true would leave uninitialised pixels in the bitmap.
    std::int64_t area = 0;
    for (std::size_t i = 0; i < placements.size(); ++i)
    {
        if (!Contains(placements[i].Picture, placements[i].Monitor))
            return false;
        // Overlapping areas would be counted twice and could hide a gap. Answering false costs at
        // most a needless fill.
        for (std::size_t j = 0; j < i; ++j)
            if (Overlap(placements[i].Monitor, placements[j].Monitor))
                return false;
        area += Area(placements[i].Monitor);
    }
    return area == Area(bounds);
}

// Nearest-neighbour stretch of `source` into `target` at `rect`, drawn only inside `clip`
// (and the target): each target pixel takes the source pixel under its centre, no smoothing.
void Stretch(const QImage& source, QImage& target, const TRect& rect, const TRect& clip)
{
    // Both images must have four-byte pixels. `rect` may reach past the monitor, as a zoomed
    // picture does; what is drawn is the part shared by `rect`, `clip` and the target.
    const std::int64_t rectW = std::int64_t{rect.Right} - rect.Left;
    const std::int64_t rectH = std::int64_t{rect.Bottom} - rect.Top;
    if (rectW <= 0 || rectH <= 0 || source.isNull())
        return;
    const std::int32_t x0 = std::max({rect.Left, clip.Left, 0});
    const std::int32_t x1 = std::min({rect.Right, clip.Right, target.width()});
    const std::int32_t y0 = std::max({rect.Top, clip.Top, 0});
    const std::int32_t y1 = std::min({rect.Bottom, clip.Bottom, target.height()});
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::int64_t srcW = source.width(), srcH = source.height();
    // The source column of each target column, worked out once for all rows. Counting from
    // rect.Left rather than x0 keeps a cropped picture in place. Two pixels stretched to five give
    // columns 0, 0, 1, 1, 1. The last offset, rectW - 1, still gives less than srcW, so no index
    // leaves the source row.
    std::vector<std::int32_t> columns(static_cast<std::size_t>(x1 - x0));
    for (std::int32_t x = x0; x < x1; ++x)
        columns[static_cast<std::size_t>(x - x0)] =
            static_cast<std::int32_t>(((2 * (x - rect.Left) + 1) * srcW) / (2 * rectW));
    const auto rowBytes = static_cast<std::size_t>(x1 - x0) * 4;
    // No source row is -1, so the first target row is never taken for a repeat.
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

// The result is not in the layout's order: the primary monitor comes last, so that drawing in this
// order lets it win where monitors overlap.
std::vector<TWallpaperComposer::TPlacement>
TWallpaperComposer::Placements(TPoint picture, const TMonitorLayout& layout, TFit fit)
{
    const TRect bounds = layout.Bounds();
    std::vector<TPlacement> placements;
    for (const bool primary : {false, true})
        for (const auto& monitor : layout.Monitors())
        {
            if (monitor.Primary != primary)
                continue;
            // With monitors at Left -1920 and 0, bounds.Left is -1920 and the areas start at 0 and
            // 1920.
            const TRect area = Offset(monitor.Rect, -bounds.Left, -bounds.Top);
            // Worked out as if the monitor began at 0,0; the offset below moves the rectangle to
            // its place on the desktop.
            const TRect fitted = fit == TFit::Zoom
                                     ? ZoomRect(picture, area.Right - area.Left, area.Bottom - area.Top)
                                     : FitRect(picture.X, picture.Y, area.Right - area.Left,
                                               area.Bottom - area.Top, true, fit == TFit::Proportional, true);
            placements.push_back({area, Offset(fitted, area.Left, area.Top)});
        }
    return placements;
}

// Flattens the picture onto the background at its own size, then stretches it for each monitor.
// The order matters, as Stretch copies pixels without blending. Raises on an empty picture, a
// screen without size or a lack of memory, so the result is never null.
QImage TWallpaperComposer::Compose(const QImage& picture, const TMonitorLayout& layout, QColor background,
                                   TFit fit)
{
    if (picture.isNull())
        throw std::runtime_error(
            QCoreApplication::translate("TWallpaperChanger", "The picture is empty.").toStdString());
    const TRect bounds = layout.Bounds();
    if (bounds.Right <= bounds.Left || bounds.Bottom <= bounds.Top)
        throw std::runtime_error(QCoreApplication::translate(
                                     "TWallpaperChanger", "The screen has no size to make a wallpaper for.")
                                     .toStdString());

    QImage pictureBitmap;
    if (picture.hasAlphaChannel())
    {
        pictureBitmap = QImage(picture.size(), QImage::Format_RGB32);
        if (pictureBitmap.isNull())
            throw std::runtime_error(
                QCoreApplication::translate("TWallpaperChanger", "Not enough memory for the picture bitmap.")
                    .toStdString());
        pictureBitmap.fill(background);
        // The painter ends with this block, before anything reads the bitmap it draws on.
        QPainter painter(&pictureBitmap);
        painter.drawImage(0, 0, picture);
    }
    else
        pictureBitmap = picture.convertToFormat(QImage::Format_RGB32);

    QImage desktopBitmap(bounds.Right - bounds.Left, bounds.Bottom - bounds.Top, QImage::Format_RGB32);
    // convertToFormat gives a null image too when memory runs out, so both bitmaps are tested
    // here.
    if (desktopBitmap.isNull() || pictureBitmap.isNull())
        throw std::runtime_error(
            QCoreApplication::translate("TWallpaperChanger", "Not enough memory for the wallpaper bitmap.")
                .toStdString());
    const std::vector<TPlacement> placements =
        Placements({pictureBitmap.width(), pictureBitmap.height()}, layout, fit);
    if (!PicturesCover(placements, bounds))
        desktopBitmap.fill(background); // bars and gaps stay visible; covering pictures need no fill
    for (const auto& placement : placements)
        Stretch(pictureBitmap, desktopBitmap, placement.Picture, placement.Monitor);
    return desktopBitmap;
}

namespace {

// The least picture size that covers each placement's fitted rectangle.
QSize CoverOf(const std::vector<TWallpaperComposer::TPlacement>& placements)
{
    // Width and height grow separately: rectangles of 1920 x 1080 and 1080 x 1920 ask for 1920 x
    // 1920. Starting at 1 x 1 keeps the request from being empty when there is no placement.
    QSize cover(1, 1);
    for (const auto& p : placements)
        cover = cover.expandedTo(QSize(p.Picture.Right - p.Picture.Left, p.Picture.Bottom - p.Picture.Top));
    return cover;
}

} // namespace

// The handler's functions share the locals below and build on one another: the orientation must be
// known before Cover, Cover sets the placements Begin uses, and Begin makes the targets Row draws
// into. Rows must come from top to bottom. Failures of the row decoding end in a null image, while
// the calls to Compose can raise.
QImage TWallpaperComposer::ComposeByRows(const std::string& path, const TMonitorLayout& layout,
                                         QColor background, TFit fit)
{
    const TPictureFormat* format = TPictureLoader::FormatOf(path);
    // The codecs' libraries reduce the picture from their own rows: decoded at the size that
    // covers the monitors, never held whole.
    if (format != nullptr && CodecDecoderFor(format->Kind) != nullptr)
        return Compose(TPictureLoader::LoadScaled(
                           path,
                           [&](QSize own) {
                               // Only the size to decode at comes from here; Compose works the
                               // rectangles out again from the picture it gets.
                               return CoverOf(Placements({own.width(), own.height()}, layout, fit));
                           })
                           .Image,
                       layout, background, fit);
    const TRect bounds = layout.Bounds();
    const TRowDecoder* decoder = format != nullptr ? RowDecoderFor(format->Kind) : nullptr;
    const bool jpeg = format != nullptr && format->Kind == TPictureKind::Jpeg;
    // JPEG goes through DecodeJpegRows and needs no row decoder. A screen without size is left to
    // Compose, which raises with a message for it.
    if ((!jpeg && decoder == nullptr) || bounds.Right <= bounds.Left || bounds.Bottom <= bounds.Top)
        return {};
    const auto& monitors = layout.Monitors();
    for (std::size_t i = 0; i < monitors.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (Overlap(monitors[i].Rect, monitors[j].Rect))
                return {}; // rows arrive in the picture's order: the primary could not win everywhere

    // One monitor's part: the target rows and columns it draws and the next row to draw.
    struct TTarget
    {
        // Kept uncropped, as source rows and columns are counted from its edges. X0 to X1 and Y0
        // to Y1 are the cropped ranges, their ends not included; NextY only moves forward, from Y0
        // to Y1.
        TRect Rect;
        std::int32_t X0, X1, Y0, Y1, NextY;
        std::vector<std::int32_t> Columns;
    };
    std::vector<TPlacement> placements;
    std::vector<TTarget> targets;
    QImage bitmap;
    std::int64_t decodedHeight = 0, decodedWidth = 0;
    // The same centre rule as in Stretch, on the height the decoder delivers, which Begin sets
    // later and the lambda reads by reference. With 540 rows drawn 1080 high, target rows 0 and 1
    // take source row 0, and rows 2 and 3 take row 1.
    const auto sourceRow = [&decodedHeight](const TTarget& t, std::int32_t y) {
        const std::int64_t rectH = std::int64_t{t.Rect.Bottom} - t.Rect.Top;
        return ((2 * (std::int64_t{y} - t.Rect.Top) + 1) * decodedHeight) / (2 * rectH);
    };
    // A picture turned by its metadata is decoded as stored, at the scale that covers the turned
    // rectangles, then turned and composed whole.
    int orientation = 1;
    // Stays null for an upright picture; for a turned one Row fills it in place of `bitmap`.
    QImage stored;
    TJpegRowsHandler handler;
    handler.Turned = [&](int turned) { orientation = turned; };
    handler.Cover = [&](QSize own) {
        // The monitors need the upright size, the decoder the stored one, so sizes are turned on
        // the way in and back on the way out. A photo stored as 4000 x 3000 and turned a quarter
        // is placed as 3000 x 4000; a cover of 810 x 1080 is then asked for as 1080 x 810.
        const QSize upright = UprightSize(own, orientation);
        placements = Placements({upright.width(), upright.height()}, layout, fit);
        return UprightSize(CoverOf(placements), orientation);
    };
    handler.Begin = [&](QSize decoded) {
        if (orientation != 1)
        {
            // JPEG has no transparency. The other formats keep their alpha, so that Compose can
            // blend the picture with the background after turning it.
            stored = QImage(decoded, jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32);
            return !stored.isNull();
        }
        bitmap = QImage(bounds.Right - bounds.Left, bounds.Bottom - bounds.Top, QImage::Format_RGB32);
        if (bitmap.isNull())
            return false;
        if (!PicturesCover(placements, bounds))
            bitmap.fill(background);
        decodedHeight = decoded.height();
        decodedWidth = decoded.width();
        for (const auto& p : placements)
        {
            const std::int64_t rectW = std::int64_t{p.Picture.Right} - p.Picture.Left;
            TTarget t{p.Picture,
                      std::max({p.Picture.Left, p.Monitor.Left, 0}),
                      std::min({p.Picture.Right, p.Monitor.Right, bitmap.width()}),
                      std::max({p.Picture.Top, p.Monitor.Top, 0}),
                      std::min({p.Picture.Bottom, p.Monitor.Bottom, bitmap.height()}),
                      0,
                      {}};
            t.NextY = t.Y0;
            // Nothing of the picture falls on this monitor, so it gets no target. A rectangle
            // without height has Y0 >= Y1 and leaves here too, which keeps sourceRow from dividing
            // by zero.
            if (rectW <= 0 || t.X0 >= t.X1 || t.Y0 >= t.Y1)
                continue;
            // Columns count in the decoded row, which can be narrower than the file's own when the
            // decoder reduces the picture.
            for (std::int32_t x = t.X0; x < t.X1; ++x)
                t.Columns.push_back(static_cast<std::int32_t>(
                    ((2 * (x - p.Picture.Left) + 1) * decoded.width()) / (2 * rectW)));
            targets.push_back(std::move(t));
        }
        return true;
    };
    // Rows with transparency are drawn over the background first, as Compose draws the picture.
    QImage line;
    // Declared after `line`, so it is destroyed first: a QPainter has to end before the image it
    // paints on goes.
    QPainter painter;
    handler.Row = [&](int y, const std::uint8_t* bgra) {
        if (orientation != 1)
        {
            // A turned picture is only collected here, as a stored row may become a column once it
            // is upright.
            std::memcpy(stored.scanLine(y), bgra, static_cast<std::size_t>(stored.width()) * 4);
            return;
        }
        const auto* in = reinterpret_cast<const std::uint32_t*>(bgra);
        // The top byte of a pixel is its alpha. One pixel below 0xFF sends the whole row through
        // the painter; opaque rows are used straight from the decoder's buffer.
        if (!jpeg && !std::all_of(in, in + decodedWidth, [](std::uint32_t p) { return p >> 24 == 0xFF; }))
        {
            // Made for the first row that needs it and used again for later ones.
            if (line.isNull())
            {
                line = QImage(static_cast<int>(decodedWidth), 1, QImage::Format_RGB32);
                // JPEG never comes here, so the decode runs inside the try below and this ends as
                // a null image.
                if (line.isNull() || !painter.begin(&line))
                    throw std::bad_alloc();
            }
            // Source mode replaces what the previous row left in `line`; SourceOver then blends
            // the new row onto the fresh background.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(line.rect(), background);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.drawImage(0, 0, QImage(bgra, line.width(), 1, QImage::Format_ARGB32));
            in = reinterpret_cast<const std::uint32_t*>(line.constScanLine(0));
        }
        for (TTarget& t : targets)
        {
            const std::int32_t first = t.NextY;
            // Draws each target row whose source row has been reached, which may be none or
            // several. When 1000 rows shrink to 500, target row 0 takes source row 1, so source
            // row 0 draws nothing. When enlarging, one source row fills several target rows in
            // this loop.
            for (; t.NextY < t.Y1 && sourceRow(t, t.NextY) <= y; ++t.NextY)
            {
                auto* out = reinterpret_cast<std::uint32_t*>(bitmap.scanLine(t.NextY)) + t.X0;
                if (t.NextY > first)
                {
                    // Enlarged pictures repeat rows: copy the row just made.
                    std::memcpy(
                        out, reinterpret_cast<const std::uint32_t*>(bitmap.constScanLine(t.NextY - 1)) + t.X0,
                        t.Columns.size() * 4);
                    continue;
                }
                for (std::size_t i = 0; i < t.Columns.size(); ++i)
                    out[i] = in[t.Columns[i]];
            }
        }
    };
    // A bitmap already drawn in part is dropped with the locals.
    if (jpeg && !DecodeJpegRows(path, handler))
        return {};
    if (!jpeg)
        try
        {
            TPictureStream stream(path, TDecodeBudget::Shared(), [&](TByteSource& file) {
                if (format->Kind == TPictureKind::Png)
                    CheckPngChunks(file);
                const QSize own = decoder->Size(file);
                // Multiplied in 64 bits, as the product of two sides could overflow an int. The
                // text is not shown: the catch below turns the error into a null image.
                if (own.width() > TPictureLoader::MaxSide || own.height() > TPictureLoader::MaxSide ||
                    qint64{own.width()} * own.height() > TPictureLoader::MaxPixels)
                    throw std::runtime_error("too large");
                // Must be set before Decode starts, because Cover, Begin and Row all depend on it.
                orientation = decoder->Orientation(file);
                // The bitmap (or the turned picture and its turned copy) and a row drawn over the
                // background beside what the decoder holds.
                const std::int64_t target =
                    orientation != 1 ? 2 * std::int64_t{own.width()} * own.height() * 4 : Area(bounds) * 4;
                // For an upright 4000 x 3000 picture on a 1920 x 1080 desktop this adds 8294400
                // bytes for the bitmap and 16000 for a row to the decoder's own cost. Turned, the
                // two copies take 96000000 bytes in place of the bitmap.
                return TPictureFile::TCost{decoder->Cost(file, own) + target + std::int64_t{own.width()} * 4,
                                           own};
            });
            decoder->Decode(stream.File(), handler);
        }
        catch (const std::exception&)
        {
            return {}; // the loader reports what is wrong with the file
        }
    // std::exchange gives the stored picture away, so this function does not hold on to it while
    // Compose makes its own bitmaps. Compose finds the placements afresh from the turned picture.
    if (orientation != 1)
        return Compose(UprightImage(std::exchange(stored, {}), orientation), layout, background, fit);
    return bitmap;
}
