#include "graphics/RenderMetafile.h"

#include "graphics/TMetafileDrawing.h"
#include "graphics/posix/TEmfDecoder.h"
#include "graphics/posix/TWmfDecoder.h"

// Both formats are translated to SVG and drawn by the toolkit's SVG renderer.
TPicture RenderMetafile(const QByteArray& data, TPictureKind kind, double dpi,
                        const std::function<QSize(QSize)>& targetOf, TDecodeBudget::TReservation held)
{
    const TMetafileSvg svg =
        kind == TPictureKind::Emf ? TEmfDecoder::ToSvg(data, dpi) : TWmfDecoder::ToSvg(data, dpi);
    TPicture picture;
    picture.Kind = kind;
    picture.Size = svg.Size;
    picture.Image = TMetafileDrawing::Draw(svg.Svg, targetOf(svg.Size), std::move(held));
    return picture;
}
