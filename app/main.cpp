#include "app/CommandLine.h"
#include "app/DecodeWorker.h"
#include "app/DecoderProgram.h"
#include "app/RemoteControl.h"
#include "app/TApplication.h"
#include "app/TMainForm.h"
#include "graphics/PreviewWorker.h"
#include "settings/FileLocations.h"
#include "ui/TQtDialogs.h"
#include "ui/Translations.h"
#include "utils/ParentConsole.h"
#include "utils/ProcessMemory.h"
#include "utils/TWorkerPool.h"
#include "utils/Version.h"
#include "wallpaper/desktop/BackgroundProcess.h"

#include <QApplication>
#include <QScopeGuard>
#include <QThreadPool>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The name the program was started by, for its messages.
std::string ProgramName(const char* argv0)
{
    const std::string path = argv0 != nullptr ? argv0 : "orvane-wallpaper-changer";
    return path.substr(path.find_last_of("/\\") + 1);
}

// Programs that keep their settings in one folder are one program: commands go to the copy
// running for that folder.
std::string SettingsFolder(const TFileLocations& files)
{
    return files.ListFolder;
}

// Sends the command line's command to the program running for these settings.
int SendCommand(int argc, char* argv[], const std::string& command)
{
    QCoreApplication app(argc, argv);
    QString error;
    if (TRemoteControl::Send(SettingsFolder(FindFileLocations()), QString::fromStdString(command), error))
        return 0;
    std::fprintf(stderr, "%s: %s\n", ProgramName(argv[0]).c_str(), error.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // A decoder worker of a running program (where the small decoder is missing), before anything
    // of a program of its own.
    if (IsDecodeWorker(argc, argv))
        return RunDecodeWorker();
    // So is the process that draws the wallpaper where the program shows it itself.
    if (IsBackgroundProcess(argc, argv))
        return RunBackgroundProcess(argc, argv);
    const TCommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (line.Command != TStartCommand::Run && line.Command != TStartCommand::Autostart)
        UseParentConsole();
    switch (line.Command)
    {
    case TStartCommand::Help:
        std::fputs(CommandLineHelp(ProgramName(argv[0])).c_str(), stdout);
        return 0;
    case TStartCommand::Version:
        std::printf("%s %s\n", TMainForm::Title, ProgramVersion());
        return 0;
    case TStartCommand::Invalid:
        std::fprintf(stderr, "%s: %s\nTry \"%s --help\" for the options.\n", ProgramName(argv[0]).c_str(),
                     line.Error.c_str(), ProgramName(argv[0]).c_str());
        return 2;
    case TStartCommand::Remote:
        return SendCommand(argc, argv, line.Remote);
    case TStartCommand::Run:
    case TStartCommand::Autostart:
        break;
    }

    ConfigureProcessMemory();
    TApplication app(argc, argv);
    InstallTranslations(&app);
    // The desktop entry's id names the program to the desktop: X11's window class and the
    // Wayland app id, so that docks and top bars match the window to the entry and its icon.
    QApplication::setApplicationName(QStringLiteral(ORVANE_APP_ID));
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));
    // The window hides to the tray on close; only Exit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    const TFileLocations files = FindFileLocations();
    // One running copy per settings folder: it claims the folder's name on the bus, and a later
    // start hands over to it and ends. The handler runs from the event loop, once the window is
    // there.
    TMainForm* form = nullptr;
    const std::unique_ptr<TRemoteControl> remote =
        TRemoteControl::Listen(SettingsFolder(files), [&form](const QString& command) {
            if (form != nullptr)
                form->RemoteCommand(command);
        });
    if (!remote)
    {
        // A start with the session brings nothing forward; any other start shows the running
        // copy's window, with the token its launcher gave for that.
        const QString command =
            line.Command == TStartCommand::Autostart
                ? QString()
                : TMainForm::ActivateCommand(qEnvironmentVariable("XDG_ACTIVATION_TOKEN"));
        QString error;
        if (TRemoteControl::Send(SettingsFolder(files), command, error))
            return 0;
    }

    // The add dialog's preview decodes in a worker process too; the pool outlives the dialogs.
    TWorkerPool previewDecoders(DecoderProgram());
    // At the end a preview still decoding fails at once, and its job on the shared pool ends
    // before the pool it holds goes.
    const auto endPreviews = qScopeGuard([&previewDecoders] {
        previewDecoders.EndAll();
        QThreadPool::globalInstance()->waitForDone();
    });
    TQtDialogs dialogs(QString::fromLatin1(TMainForm::Title));
    dialogs.SetPreviewDecode(WorkerPreview(previewDecoders));
    TMainForm MainForm(dialogs, files);
    form = &MainForm;
    app.SetErrorReport(&dialogs, &MainForm);
    QObject::connect(&MainForm, &TMainForm::Ended, &app, [] { QCoreApplication::exit(0); });
    // Log-off ends the program without closing the window: keep the settings of this session.
    // The state file is written soon after every change; at the end of the session it is written
    // at once.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &MainForm, [&MainForm] {
        MainForm.Guarded([&MainForm] { MainForm.SaveSettings(); });
        MainForm.Guarded([&MainForm] { MainForm.SaveSession(); });
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &MainForm,
                     [&MainForm] { MainForm.Guarded([&MainForm] { MainForm.SaveSession(); }); });
    if (line.Command == TStartCommand::Autostart)
        MainForm.StartInTray();
    else
        MainForm.show();
    return QApplication::exec();
}
