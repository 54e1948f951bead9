#pragma once

#include <QString>

#include <functional>

class QWidget;
class TDialogs;

// The application's one error report: the message (with a closing "." unless it already ends in
// punctuation), the application title as caption, the error icon and OK.
QString ErrorReportText(const QString& message);
void ShowErrorReport(TDialogs& dialogs, QWidget* parent, const QString& message);

// Runs one entry point from the event loop; an error escaping it is reported and the loop goes on.
// No exception may cross a toolkit frame.
void RunGuarded(TDialogs& dialogs, QWidget* parent, const std::function<void()>& work);
