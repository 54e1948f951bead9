#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <optional>

class QWidget;
class TDialogs;

// The application's one error report: the message (with a closing "." unless it already ends in
// punctuation), the application title as caption, the error icon and OK.
QString ErrorReportText(const QString& message);
void ShowErrorReport(TDialogs& dialogs, QWidget* parent, const QString& message);

// The message of an error: its text, or "Unknown error" for one that carries none.
QString ErrorMessage(const std::exception_ptr& error);
// Runs `work`; the message of an error escaping it, if one did.
std::optional<QString> GuardedError(const std::function<void()>& work);

// Runs one entry point from the event loop; an error escaping it is reported and the loop goes on.
// No exception may cross a toolkit frame.
void RunGuarded(TDialogs& dialogs, QWidget* parent, const std::function<void()>& work);
