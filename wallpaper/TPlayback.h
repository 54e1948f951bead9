#pragma once

#include "settings/TSettings.h"
#include "utils/Geometry.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QTimer;
class QWidget;
class TDialogs;

// Play, Pause and Stop over the playlist: the change timer (enabled means Running), the index of
// the entry the next tick shows, and the pre-flight test of the temporary folder. The handlers
// raise what the change raises; the main window's guard reports it.
class TPlayback : public QObject
{
    Q_OBJECT

public:
    struct TPlaylist
    {
        std::function<std::int32_t()> Count;
        std::function<std::string(std::int32_t)> PathAt;
    };
    using TChange = std::function<void(const std::string& path)>;
    using TGuard = std::function<void(const std::function<void()>&)>;
    // Sizes of the bitmaps the next change writes: the free-space need.
    using TFileSizes = std::function<std::vector<TPoint>()>;
    using TFreeSpace = std::function<std::int64_t(const std::string& folder)>;

    TPlayback(const TSettings& settings, TDialogs& dialogs, QWidget* dialogParent, TPlaylist playlist,
              TChange changeWallpaper, TGuard guard, TFileSizes fileSizes, TFreeSpace freeSpace,
              QObject* parent = nullptr);

    QTimer* ttChange;

    void aPlayExecute();
    void aPauseExecute();
    void aStopExecute();
    void ttChangeTimer();

    // True when a probe file can be written and deleted in the temporary folder and its file
    // system has room for every bitmap a change writes. Never raises.
    bool CanWriteTempFile() const;
    // The folder the warning names: TempSaveDir as stored, or the program's folder.
    static std::string GetTempSaveDir(const TSettings& settings);

    std::int32_t ChangeIndex() const { return FChangeIndex; }
    bool Running() const;

signals:
    // The running state may have changed: the caption is to be refreshed.
    void StateChanged();

private:
    const TSettings& FSettings;
    TDialogs& FDialogs;
    QWidget* FDialogParent;
    TPlaylist FPlaylist;
    TChange FChangeWallpaper;
    TFileSizes FFileSizes;
    TFreeSpace FFreeSpace;
    std::int32_t FChangeIndex = 0;
};
