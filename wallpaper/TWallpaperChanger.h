#pragma once

#include "settings/TSettings.h"
#include "utils/Geometry.h"
#include "wallpaper/desktop/TWallpaperApplier.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <string>

// Turns one picture file into the desktop wallpaper: the picture on a bitmap of its own size
// filled with the background colour (so transparency shows it), stretched into the fitted
// rectangle of a screen-sized bitmap filled with the same colour, saved as the temporary BMP and
// applied. Reads the settings at every call and keeps nothing between calls.
class TWallpaperChanger
{
public:
    using TLoader = std::function<QImage(const QString& path)>;
    using TApplierFactory = std::function<std::unique_ptr<TWallpaperApplier>(bool changeOldFashioned)>;
    using TScreenSize = std::function<TPoint()>;

    TWallpaperChanger(const TSettings& settings, TLoader loader, TApplierFactory applierFactory,
                      TScreenSize screenSize);

    // Raises on every failure; the temporary file is replaced whole or not at all.
    void ChangeWallpaper(const std::string& path);

    // The temporary wallpaper file: TempSaveDir with one trailing separator (or the program's
    // folder), then TempSaveName.
    static std::string TempFilePath(const TSettings& settings);

    // The screen bitmap for a picture, in 32-bit pixels. Pictures without transparency are
    // stretched straight from their pixels: filling first would be drawn over entirely.
    static QImage Compose(const QImage& picture, TPoint screen, QColor background, bool proportional);

private:
    const TSettings& FSettings;
    TLoader FLoader;
    TApplierFactory FApplierFactory;
    TScreenSize FScreenSize;
};
