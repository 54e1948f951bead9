#include "graphics/RenderMetafile.h"

#include "graphics/CodecDecoders.h"
#include "graphics/DecodeCost.h"
#include "graphics/TMetafileDrawing.h"

#include <QCoreApplication>
#include <QSvgRenderer>

#include <algorithm>
#include <stdexcept>

namespace {

// An SVG file is its own translation; its size is the one it names, in pixels. Its numbers are
// not bounded as a translation's are: drawings of the desktops' own name their gradients with
// long numbers; the drawing's clip and time limit still hold.
TMetafileSvg SvgDrawing(const QByteArray& data)
{
    const QSize size = QSvgRenderer(data).defaultSize();
    if (size.isEmpty())
        throw std::runtime_error(
            QCoreApplication::translate("TPictureLoader", "The file is damaged or is not an SVG drawing")
                .toStdString());
    return {data, size};
}

// A metafile through its library's translator, which only the executables that decode link.
TMetafileSvg Translation(const QByteArray& data, TPictureKind kind, double dpi)
{
    const TMetafileTranslator translate = MetafileTranslatorFor(kind);
    if (translate == nullptr)
        throw std::runtime_error(
            QCoreApplication::translate("TPictureLoader", "The %1 format is not available in this build")
                .arg(kind == TPictureKind::Emf ? QStringLiteral("EMF") : QStringLiteral("WMF"))
                .toStdString());
    return translate(data, dpi);
}

} // namespace

// All three formats are drawn by the toolkit's SVG renderer, the metafiles translated to SVG first.
TPicture RenderMetafile(const QByteArray& data, TPictureKind kind, double dpi,
                        const std::function<QSize(QSize)>& targetOf, TDecodeBudget::TReservation held)
{
    const TMetafileSvg svg = kind == TPictureKind::Svg ? SvgDrawing(data) : Translation(data, kind, dpi);
    // A translation's coordinates far beyond any real drawing come from a hostile file.
    if (kind != TPictureKind::Svg && TMetafileDrawing::HasAbsurdCoordinates(svg.Svg))
        throw std::runtime_error(
            QCoreApplication::translate("TPictureLoader", "The metafile draws far outside its frame")
                .toStdString());
    TPicture picture;
    picture.Kind = kind;
    picture.Size = svg.Size;
    // The room was held for the largest drawing; once the size is known (a thumbnail's, most
    // often), what it does not need goes back, so that other decodes need not wait for it.
    const QSize target = targetOf(svg.Size);
    held.Release(std::max<std::int64_t>(
        0, held.Bytes() - MetafileCost(data.size(), std::int64_t{target.width()} * target.height())));
    picture.Image = TMetafileDrawing::Draw(svg.Svg, target, std::move(held));
    return picture;
}
