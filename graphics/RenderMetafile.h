#pragma once

#include "graphics/TDecodeBudget.h"
#include "graphics/TPicture.h"

#include <QByteArray>
#include <QSize>

#include <functional>

// A metafile (Kind Wmf or Emf) or an SVG drawing drawn by this platform's player: Size is its own size at the
// resolution, Image its drawing at the size targetOf chooses for that, transparent wherever the
// file draws nothing. The drawing holds the decode budget's reservation until it is done, is
// clipped to the picture and is given up past TMetafileDrawing's time limit. Throws
// std::runtime_error for a file the player cannot read or draw within those bounds.
TPicture RenderMetafile(const QByteArray& data, TPictureKind kind, double dpi,
                        const std::function<QSize(QSize)>& targetOf, TDecodeBudget::TReservation held);
