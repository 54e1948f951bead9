#pragma once

#include "settings/TSettings.h"
#include "utils/Geometry.h"
#include "wallpaper/desktop/TMonitorLayout.h"
#include "wallpaper/desktop/TWallpaperApplier.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Turns one picture file into the desktop wallpaper: the picture on a bitmap of its own size
// filled with the background colour (so transparency shows it), stretched into the fitted
// rectangle of each monitor on a bitmap of the whole virtual desktop filled with the same
// colour, saved as the temporary BMP (or one BMP per monitor beside it, for desktops that take
// those) and applied. Reads the settings and the monitors at every call; the only thing it
// leaves behind is the current wallpaper's files.
class TWallpaperChanger
{
public:
    using TLoader = std::function<QImage(const std::string& path)>;
    using TApplierFactory = std::function<std::unique_ptr<TWallpaperApplier>(bool changeOldFashioned)>;
    using TMonitors = std::function<TMonitorLayout()>;
    // The whole bitmap straight from the picture file where that is quicker, else a null image
    // (and the loader and TWallpaperComposer::Compose make it).
    using TDirectComposer = std::function<QImage(const std::string& path, const TMonitorLayout& layout,
                                                 QColor background, TFit fit)>;

    // One file a change writes: its path and the part of the whole bitmap it holds.
    struct TFile
    {
        std::string Path;
        TRect Area; // in the whole bitmap's coordinates
    };

    TWallpaperChanger(const TSettings& settings, TLoader loader, TApplierFactory applierFactory,
                      TMonitors monitors, TDirectComposer directComposer = {});

    // Raises on every failure; each file is replaced whole or not at all, and the files of an
    // earlier layout go only once the desktop has taken the new ones.
    void ChangeWallpaper(const std::string& path);
    // A picture of its own on each monitor: `paths` in the order of the layout's monitors, each
    // fitted to its monitor as a single picture is. One path shows that picture on every monitor.
    void ChangeWallpaper(const std::vector<std::string>& paths);
    // Shows the files the last change wrote again, as they are, where they still fit today's
    // monitors and the desktop does not keep its wallpaper by itself: false, with nothing shown,
    // when one is missing, unreadable or of another size. Raises when the desktop refuses them.
    bool ApplySaved();

    // Sizes of the bitmaps the next change writes, with today's monitors and mode.
    std::vector<TPoint> FileSizes() const;
    // The same for these settings and monitors, with the applier the factory makes for them.
    static std::vector<TPoint> FileSizes(const TSettings& settings, const TMonitorLayout& layout,
                                         const TApplierFactory& applierFactory);

    // The temporary wallpaper file: TempSaveDir with one trailing separator (or the default
    // folder of the bitmaps), then TempSaveName.
    static std::string TempFilePath(const TSettings& settings);

    // The file of one monitor beside `tempFile`: its name with ".monitor-" and the output's
    // name (or its number) before the extension.
    static std::string MonitorFilePath(const std::string& tempFile, const std::string& monitorName);

    // The files a change writes: the whole bitmap, or one per monitor; a single monitor that
    // is the whole desktop keeps the temporary file's own name either way.
    static std::vector<TFile> PlanFiles(const TMonitorLayout& layout, TWallpaperApplier::TForm form,
                                        const std::string& tempFile);

private:
    // The bitmap of the whole virtual desktop for one path, or for one path per monitor.
    QImage ComposeBitmap(const std::vector<std::string>& paths, const TMonitorLayout& layout,
                         QColor background) const;
    QImage ComposeOne(const std::string& path, const TMonitorLayout& layout, QColor background) const;

    const TSettings& FSettings;
    TLoader FLoader;
    TApplierFactory FApplierFactory;
    TMonitors FMonitors;
    TDirectComposer FDirectComposer;
};
