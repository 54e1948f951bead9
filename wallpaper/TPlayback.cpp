#include "wallpaper/TPlayback.h"

#include "ui/TDialogs.h"
#include "utils/BitmapFileSize.h"
#include "utils/ExecutablePath.h"
#include "utils/FileRoutines.h"

#include <QTimer>

#include <string_view>
#include <utility>

namespace {
constexpr char ProbeLine[] =
    "Test file to test whether the progam is allowed to write to this directory or not.\r\n";
static_assert(sizeof ProbeLine - 1 == 84);
} // namespace

TPlayback::TPlayback(const TSettings& settings, TDialogs& dialogs, QWidget* dialogParent, TPlaylist playlist,
                     TChange changeWallpaper, TGuard guard, TFileSizes fileSizes, TFreeSpace freeSpace,
                     QObject* parent)
    : QObject(parent), ttChange(new QTimer(this)), FSettings(settings), FDialogs(dialogs),
      FDialogParent(dialogParent), FPlaylist(std::move(playlist)),
      FChangeWallpaper(std::move(changeWallpaper)), FFileSizes(std::move(fileSizes)),
      FFreeSpace(std::move(freeSpace))
{
    ttChange->setInterval(300000);
    connect(ttChange, &QTimer::timeout, this,
            [this, guard = std::move(guard)] { guard([this] { ttChangeTimer(); }); });
}

bool TPlayback::Running() const
{
    return ttChange->isActive();
}

void TPlayback::aPlayExecute()
{
    if (!CanWriteTempFile())
    {
        FDialogs.Message(
            FDialogParent, QMessageBox::Warning, QString(),
            QString::fromStdString("Wallpaper changer is not allowed to access the directory \"" +
                                   GetTempSaveDir(FSettings) +
                                   "\". Choose another folder by clicking CONTROL | SETTINGS"),
            QMessageBox::Ok, QMessageBox::Ok);
        emit StateChanged();
        return;
    }
    ttChangeTimer();
    // Enabling a running timer must not restart its countdown.
    if (!ttChange->isActive())
        ttChange->start();
    emit StateChanged();
}

void TPlayback::aPauseExecute()
{
    ttChange->stop();
    emit StateChanged();
}

void TPlayback::aStopExecute()
{
    ttChange->stop();
    FChangeIndex = 0;
    emit StateChanged();
}

void TPlayback::ttChangeTimer()
{
    const std::int32_t count = FPlaylist.Count();
    if (FChangeIndex >= count)
        FChangeIndex = 0;
    if (count > 0)
        FChangeWallpaper(FPlaylist.PathAt(FChangeIndex));
    ++FChangeIndex;
}

std::string TPlayback::GetTempSaveDir(const TSettings& settings)
{
    if (!settings.TempSaveDir.empty())
        return settings.TempSaveDir;
    const std::string folder = ProgramFolder();
    // The root folder keeps its separator.
    return folder.size() > 1 ? SetTrailingBackslash(folder, false) : folder;
}

bool TPlayback::CanWriteTempFile() const
{
    try
    {
        const std::string executable = ExecutablePath();
        const std::string folder = FSettings.TempSaveDir.empty()
                                       ? ProgramFolder()
                                       : SetTrailingBackslash(FSettings.TempSaveDir, true);
        const std::string base =
            (FSettings.TempSaveDir.empty() ? executable
                                           : folder + executable.substr(ProgramFolder().size())) +
            "_TestFile_";
        // A fresh name each time: the probe never opens a file or link already there.
        for (unsigned n = 0;; ++n)
        {
            const TProbe probe =
                WriteProbeFile(base + std::to_string(n), std::string_view(ProbeLine, sizeof ProbeLine - 1));
            if (probe == TProbe::Failed)
                return false;
            if (probe == TProbe::Written)
                break;
        }
        std::int64_t need = 0;
        for (const TPoint size : FFileSizes())
            need += BitmapFileSize(size, false);
        return FFreeSpace(folder) >= need;
    }
    catch (...)
    {
        return false;
    }
}
