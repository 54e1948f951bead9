#pragma once

#include "graphics/TPictureFormat.h"

#include <QImage>
#include <QSize>

// A decoded picture. Size is the picture's own size in pixels as its decoder reports it; Image
// may be smaller when a scaled load was asked for or a metafile had to be rendered within the cap.
// Transparent parts stay transparent in Image.
struct TPicture
{
    QImage Image;
    QSize Size;
    TPictureKind Kind = TPictureKind::Bitmap;
};
