#include "ui/TPicturePreview.h"

#include "graphics/TPictureLoader.h"
#include "utils/FitRect.h"
#include "utils/qt/PathText.h"

#include <QPainter>
#include <QtConcurrent>

#include <exception>
#include <utility>

namespace {

constexpr int Margin = 4;

QRect Fitted(QSize picture, const QRect& area)
{
    const TRect r =
        FitRect(picture.width(), picture.height(), area.width(), area.height(), false, true, true);
    return QRect(area.left() + r.Left, area.top() + r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

} // namespace

TPicturePreview::TPicturePreview(QWidget* parent, TPreviewDecode decode)
    : QWidget(parent), FDecode(std::move(decode))
{
    setObjectName(QStringLiteral("PicturePreview"));
    setMinimumWidth(160);
    connect(&FWatcher, &QFutureWatcherBase::finished, this, &TPicturePreview::Apply);
}

QSize TPicturePreview::sizeHint() const
{
    return QSize(220, 220);
}

QRect TPicturePreview::PictureArea() const
{
    const int line = fontMetrics().height();
    return rect().adjusted(Margin, Margin, -Margin, -(2 * Margin + line));
}

QString TPicturePreview::SizeText() const
{
    return FPicture.isNull() ? QString()
                             : QStringLiteral("%1x%2").arg(FPictureSize.width()).arg(FPictureSize.height());
}

void TPicturePreview::SetPath(const QString& path)
{
    if (path == FPath)
        return;
    FPath = path;
    FPicture = QImage();
    FPictureSize = QSize();
    update();
    if (path.isEmpty())
    {
        FWatcher.setFuture(QFuture<TResult>());
        emit Shown();
        return;
    }
    // Asked here, on the UI thread: the pane in device pixels and the screen's resolution.
    const QSize pane = PictureArea().size() * devicePixelRatioF();
    const double dpi = TPictureLoader::ScreenDpi();
    FWatcher.setFuture(QtConcurrent::run([decode = FDecode, path, pane, dpi]() -> TResult {
        try
        {
            TPicture picture = decode(EncodePath(path), pane, dpi);
            return {path, std::move(picture.Image), picture.Size};
        }
        catch (const std::exception&)
        {
            return {path, QImage(), QSize()}; // a broken file previews as nothing
        }
    }));
}

void TPicturePreview::Apply()
{
    // The empty future set when the selection is cleared finishes too, with no result.
    if (FWatcher.future().resultCount() == 0)
        return;
    const TResult result = FWatcher.future().result();
    // A result for a selection already left is dropped.
    if (result.Path != FPath)
        return;
    FPicture = result.Picture;
    FPictureSize = result.Size;
    update();
    emit Shown();
}

void TPicturePreview::paintEvent(QPaintEvent*)
{
    if (FPicture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area = PictureArea();
    // Fitted at most at its own size in device pixels; the decoded picture is already about the
    // pane's size.
    const QSize natural = (QSizeF(FPictureSize) / devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
    const QRect shown = Fitted(natural, area);
    painter.drawImage(shown, FPicture);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(area.left(), shown.bottom() + 1 + Margin, area.width(), fontMetrics().height()),
                     Qt::AlignHCenter | Qt::AlignTop, SizeText());
}
