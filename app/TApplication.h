#pragma once

#include <QApplication>

class TDialogs;

// The application object, holding the last guard of the event loop: an exception that escapes
// any event handler (one added later without a guard of its own) goes to the application's error
// report, and the program goes on.
class TApplication : public QApplication
{
public:
    TApplication(int& argc, char** argv);

    // Where escaped errors are reported; until it is set they go to the log.
    void SetErrorReport(TDialogs* dialogs, QWidget* parent);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    TDialogs* FDialogs = nullptr;
    QWidget* FParent = nullptr;
};
