#include "graphics/RenderMetafile.h"

#include "graphics/CodecDecoders.h"
#include "graphics/DecodeCost.h"
#include "graphics/TMetafileDrawing.h"

#include <QCoreApplication>
#include <QSvgRenderer>

#include <algorithm>
#include <stdexcept>

namespace {

// An SVG file needs no translation; its size is the one it names, in pixels. Its numbers are not
// bounded as a translation's are: drawings of the desktops' own name their gradients with long
// numbers; the drawing's clip and time limit still hold. It is read once, for its size and its
// drawing.
QSize SvgSize(const QSvgRenderer& renderer)
{
    const QSize size = renderer.isValid() ? renderer.defaultSize() : QSize();
    if (size.isEmpty())
        throw std::runtime_error(
            QCoreApplication::translate("TPictureLoader", "The file is damaged or is not an SVG drawing")
                .toStdString());
    return size;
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

// The room was held for the largest drawing; once the size is known (a thumbnail's, most often),
// what the drawing at the chosen size does not need goes back, so that other decodes need not wait
// for it.
QSize Target(QSize own, qsizetype fileBytes, const std::function<QSize(QSize)>& targetOf,
             TDecodeBudget::TReservation& held)
{
    const QSize target = targetOf(own);
    held.Release(std::max<std::int64_t>(
        0, held.Bytes() - MetafileCost(fileBytes, std::int64_t{target.width()} * target.height())));
    return target;
}

} // namespace

// All three formats are drawn by the toolkit's SVG renderer, the metafiles translated to SVG first.
TPicture RenderMetafile(const QByteArray& data, TPictureKind kind, double dpi,
                        const std::function<QSize(QSize)>& targetOf, TDecodeBudget::TReservation held)
{
    TPicture picture;
    picture.Kind = kind;
    if (kind == TPictureKind::Svg)
    {
        QSvgRenderer renderer(data);
        picture.Size = SvgSize(renderer);
        const QSize target = Target(picture.Size, data.size(), targetOf, held);
        picture.Image = TMetafileDrawing::Draw(renderer, target, std::move(held));
        return picture;
    }
    const TMetafileSvg svg = Translation(data, kind, dpi);
    // A translation's coordinates far beyond any real drawing come from a hostile file.
    if (TMetafileDrawing::HasAbsurdCoordinates(svg.Svg))
        throw std::runtime_error(
            QCoreApplication::translate("TPictureLoader", "The metafile draws far outside its frame")
                .toStdString());
    picture.Size = svg.Size;
    const QSize target = Target(picture.Size, data.size(), targetOf, held);
    picture.Image = TMetafileDrawing::Draw(svg.Svg, target, std::move(held));
    return picture;
}
