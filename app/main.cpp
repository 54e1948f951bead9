#include "app/TApplication.h"
#include "app/TMainForm.h"
#include "settings/TSettingsStore.h"
#include "ui/TQtDialogs.h"
#include "utils/Autostart.h"
#include "utils/ProcessMemory.h"

#include <QApplication>

#include <string_view>

int main(int argc, char* argv[])
{
    ConfigureProcessMemory();
    TApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(TMainForm::Title));
    // The window hides to the tray on close; only Exit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    TQtDialogs dialogs;
    TMainForm MainForm(dialogs, GetIniFileName());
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
    if (argc > 1 && std::string_view(argv[1]) == AutostartArgument)
        MainForm.StartInTray();
    else
        MainForm.show();
    return QApplication::exec();
}
