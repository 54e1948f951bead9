#include "graphics/RenderMetafile.h"

#include "graphics/TMetafileDrawing.h"
#include "graphics/posix/TEmfDecoder.h"
#include "graphics/posix/TWmfDecoder.h"

#include <QCoreApplication>
#include <QSvgRenderer>

#include <stdexcept>

namespace {

// An SVG file is its own translation; its size is the one it names, in pixels.
TMetafileSvg SvgDrawing(const QByteArray& data)
{
    const QSize size = QSvgRenderer(data).defaultSize();
    if (size.isEmpty() || TMetafileDrawing::HasAbsurdCoordinates(data))
        throw std::runtime_error(
            QCoreApplication::translate("TPictureLoader", "The file is damaged or is not an SVG drawing")
                .toStdString());
    return {data, size};
}

} // namespace

// All three formats are drawn by the toolkit's SVG renderer, the metafiles translated to SVG first.
TPicture RenderMetafile(const QByteArray& data, TPictureKind kind, double dpi,
                        const std::function<QSize(QSize)>& targetOf, TDecodeBudget::TReservation held)
{
    const TMetafileSvg svg = kind == TPictureKind::Svg   ? SvgDrawing(data)
                             : kind == TPictureKind::Emf ? TEmfDecoder::ToSvg(data, dpi)
                                                         : TWmfDecoder::ToSvg(data, dpi);
    TPicture picture;
    picture.Kind = kind;
    picture.Size = svg.Size;
    picture.Image = TMetafileDrawing::Draw(svg.Svg, targetOf(svg.Size), std::move(held));
    return picture;
}
