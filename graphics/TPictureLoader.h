#pragma once

#include "graphics/TPicture.h"
#include "graphics/TPictureFormat.h"

#include <QSize>
#include <QString>

#include <functional>
#include <span>
#include <string>

// The picture loader: the decoder is chosen by the file's extension alone, never by its contents,
// so a JPEG named .bmp is refused. Every failure (unknown extension, unreadable file, contents the
// decoder rejects, a picture too large to decode) throws std::runtime_error with a clear message.
// Every decode holds its cost from the process's decode budget while it runs.
// Loading is a pure function of the file and may run on any thread; only ScreenDpi() must be
// asked on the UI thread.
class TPictureLoader
{
public:
    // Given the picture's own size, the size to decode it at (an invalid size: its own size).
    using TSizeChooser = std::function<QSize(QSize)>;

    // Pictures whose own size exceeds this are refused before any pixel is decoded.
    static constexpr int MaxSide = 32768;
    static constexpr qint64 MaxPixels = qint64{1} << 27;
    // Metafiles have no pixels of their own: they are rendered at most this large.
    static constexpr qint64 MaxRenderedMetafilePixels = qint64{1} << 24;

    // The format table in registration order: wmf, emf, ico, bmp, jpeg, jpg, png, gif.
    static std::span<const TPictureFormat> Formats();
    // "*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf": all formats, last registered first.
    static QString MaskList();
    // The open dialog's filter: all pictures first, then one entry per format in mask-list order,
    // then all files.
    static QString DialogFilter();
    // The format the path's extension names, or null.
    static const TPictureFormat* FormatOf(const std::string& path);
    static const TPictureFormat* FormatOf(const QString& path);

    // The logical resolution of the primary screen, at which metafiles get their pixel size.
    static double ScreenDpi();

    // The whole picture at its own size (metafiles within the rendering cap). The path is the
    // file system's bytes; the toolkit's form of a name is taken too.
    static TPicture Load(const std::string& path, double dpi = ScreenDpi());
    static TPicture Load(const QString& path, double dpi = ScreenDpi());
    // The picture decoded at the chooser's size; JPEG scales while decoding, PNG row by row,
    // metafiles are rendered at that size. Size still reports the picture's own size.
    static TPicture LoadScaled(const std::string& path, const TSizeChooser& decodeSize,
                               double dpi = ScreenDpi());
    static TPicture LoadScaled(const QString& path, const TSizeChooser& decodeSize, double dpi = ScreenDpi());
};
