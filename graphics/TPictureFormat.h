#pragma once

// The decoders the picture loader knows; which one reads a file follows from its extension.
enum class TPictureKind
{
    Wmf,
    Emf,
    Icon,
    Bitmap,
    Jpeg,
    Png,
    Gif,
    // Today's formats beside the seven of old.
    Webp,
    Tiff,
    Svg,
    Avif,
    Heif,
    Jxl
};

// One row of the loader's format table.
struct TPictureFormat
{
    const char* Extension;   // lower case, without the dot
    const char* Description; // the dialog filter's label for this format
    TPictureKind Kind;
    const char* ReaderFormat; // Qt's image reader format; null for drawings and the codecs' formats
};
