// The program's own work in a fresh process, for bench/orvane_measure to read from outside:
//   intake LIST.lst           the main window opens the list ("mark loaded" once it is in)
//   changes LIST.lst COUNT    then plays COUNT changes onto the X root ("mark first", "mark last")
//   change PICTURE WIDTH HEIGHT
//                             one wallpaper change of a WIDTH x HEIGHT screen onto the X root
//   stop LIST.lst AFTER       opens the list and presses the overlay's Stop once AFTER entries are
//                             in: prints how long Stop took and the longest the UI thread was
//                             away from its event loop during the intake and after Stop
// Nothing here trims or resets memory: what is measured is what the program itself does.
#include "app/DecodeWorker.h"
#include "app/TMainForm.h"
#include "graphics/CodecModule.h"
#include "graphics/LoadWallpaperPicture.h"
#include "graphics/TPictureLoader.h"
#include "playlist/TPlaylist.h"
#include "playlist/TPlaylistModel.h"
#include "tests/support/FindChild.h"
#include "tests/support/TScriptedDialogs.h"
#include "utils/ProcessMemory.h"
#include "wallpaper/TPlayback.h"
#include "wallpaper/TWallpaperChanger.h"
#include "wallpaper/TWallpaperComposer.h"
#include "wallpaper/desktop/CreateWallpaperApplier.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Tells the measuring process where we are and waits until it has taken its sample.
void Mark(const char* name)
{
    std::printf("mark %s\n", name);
    std::fflush(stdout);
    int c = 0;
    while ((c = std::getchar()) != EOF && c != '\n')
    {}
}

int Usage()
{
    std::fprintf(stderr, "usage: orvane_program_run intake LIST | changes LIST COUNT | change PICTURE W H | "
                         "stop LIST AFTER\n");
    return 2;
}

int RunChange(int& argc, char** argv, const char* picture, int width, int height)
{
    // Drawings need the toolkit's fonts, which need its application object; a decoder worker
    // makes one for them alone too.
    std::optional<QGuiApplication> app;
    // The codecs' module, beside the runner, as the decoder worker opens it.
    UseCodecModule();
    const TPictureFormat* format = TPictureLoader::FormatOf(std::string(picture));
    if (format != nullptr && (format->Kind == TPictureKind::Svg || format->Kind == TPictureKind::Wmf ||
                              format->Kind == TPictureKind::Emf))
        app.emplace(argc, argv);
    QTemporaryDir folder;
    TSettings settings;
    settings.TempSaveDir = folder.path().toStdString();
    // As the main window makes its changer, for a screen of the given size.
    TWallpaperChanger changer(
        settings, LoadWallpaperPicture, CreateWallpaperApplier,
        [width, height] {
            return TMonitorLayout(TPoint{width, height});
        },
        TWallpaperComposer::ComposeByRows);
    changer.ChangeWallpaper(picture);
    return 0;
}

// The program's main window shown over a fresh program folder, offscreen unless a display is set.
struct TShownProgram
{
    static int& Offscreen(int& argc)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    TShownProgram(int& argc, char** argv)
        : App(Offscreen(argc), argv),
          Form(Dialogs, FileLocationsBeside(Folder.filePath(u"OrvaneWallpaperChanger.ini"_s).toStdString()))
    {
        Form.show();
        QCoreApplication::processEvents();
    }

    // Opens the list by File > Open from file and returns once its intake has ended. The list file
    // is read before the intake starts, so the intake may not be running yet when the command
    // returns; a list the program refuses before any intake ends the wait with its message.
    void OpenList(const char* list)
    {
        bool started = false, ended = false;
        const TImageIntake& intake = Form.Playlist().Intake();
        const QMetaObject::Connection starts =
            QObject::connect(&intake, &TImageIntake::Started, &Form, [&started] { started = true; });
        const QMetaObject::Connection ends =
            QObject::connect(&intake, &TImageIntake::Ended, &Form, [&ended] { ended = true; });
        Dialogs.OpenFileAnswers.push_back(QString::fromLocal8Bit(list));
        Child<QAction>(Form, "aOpenFromFile")->trigger();
        while (!ended && (started || Dialogs.Messages.empty()))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QObject::disconnect(starts);
        QObject::disconnect(ends);
    }

    QApplication App;
    QTemporaryDir Folder;
    TScriptedDialogs Dialogs;
    TMainForm Form;
};

int RunProgram(int argc, char** argv, const char* list, int changes)
{
    TShownProgram program(argc, argv);
    QTemporaryDir& folder = program.Folder;
    TScriptedDialogs& dialogs = program.Dialogs;
    TMainForm& form = program.Form;
    Mark("started");
    program.OpenList(list);
    const int entries = form.Playlist().Model().Count();
    std::printf("intake workers=%d entries=%d messages=%zu\n", TImageIntake::WorkerCount(), entries,
                dialogs.Messages.size());
    // A refusal says why, so that a set the program cannot read is told from one it reads slowly.
    for (const auto& message : dialogs.Messages)
        std::fprintf(stderr, "%s\n", message.Text.toLocal8Bit().constData());
    if (entries == 0)
        return 1;
    Mark("loaded");
    if (changes <= 0)
        return 0;

    form.Settings().TempSaveDir = folder.path().toStdString();
    form.Settings().ChangeOldFashioned = true;
    const auto waitForChange = [&form] {
        while (form.Playback().Changing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    Child<QAction>(form, "aPlay")->trigger();
    waitForChange();
    Mark("first");
    for (int k = 1; k < changes; ++k)
    {
        form.Playback().ttChangeTimer();
        waitForChange();
    }
    Mark("last");
    if (!dialogs.Messages.empty())
    {
        std::fprintf(stderr, "%s\n", dialogs.Messages.back().Text.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

int RunStop(int argc, char** argv, const char* list, int after)
{
    TShownProgram program(argc, argv);
    TMainForm& form = program.Form;
    // The UI thread's heartbeat: a timer due every millisecond, and the longest wait between two.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0, longestAfterStop = 0, stoppedAt = -1;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        qint64& record = stoppedAt < 0 ? longest : longestAfterStop;
        record = std::max(record, now - last);
        last = now;
    });
    beat.start(1);
    double stopMs = 0;
    int entriesAtStop = 0;
    const TImageIntake& intake = form.Playlist().Intake();
    QObject::connect(&intake, &TImageIntake::EntryReady, &form,
                     [&](int k, const std::string&, const TIntakeResult&) {
                         if (k + 1 != after)
                             return;
                         entriesAtStop = form.Playlist().Model().Count();
                         QElapsedTimer stop;
                         stop.start();
                         stoppedAt = clock.elapsed();
                         Child<QPushButton>(form, "btnStopIntake")->click();
                         stopMs = static_cast<double>(stop.nsecsElapsed()) / 1e6;
                     });
    last = clock.elapsed();
    program.OpenList(list);
    // A while longer, for the jobs left behind: the UI thread must not wait for them either.
    const qint64 end = clock.elapsed() + 500;
    while (clock.elapsed() < end)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("stop entries_at_stop=%d stop_ms=%.2f longest_wait_ms=%lld longest_wait_after_stop_ms=%lld\n",
                entriesAtStop, stopMs, static_cast<long long>(longest),
                static_cast<long long>(longestAfterStop));
    return stoppedAt < 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Without the decoder beside it, the main window's workers are this executable started again.
    if (IsDecodeWorker(argc, argv))
        return RunDecodeWorker();
    ConfigureProcessMemory();
    try
    {
        if (argc == 3 && std::strcmp(argv[1], "intake") == 0)
            return RunProgram(argc, argv, argv[2], 0);
        if (argc == 4 && std::strcmp(argv[1], "changes") == 0)
            return RunProgram(argc, argv, argv[2], std::atoi(argv[3]));
        if (argc == 4 && std::strcmp(argv[1], "stop") == 0)
            return RunStop(argc, argv, argv[2], std::atoi(argv[3]));
        if (argc == 5 && std::strcmp(argv[1], "change") == 0)
            return RunChange(argc, argv, argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return Usage();
}
