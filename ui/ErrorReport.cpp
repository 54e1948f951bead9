/*
 * Turns escaping exceptions into messages and messages into a dialog. RunGuarded runs the work
 * through GuardedError, which catches whatever is thrown and has ErrorMessage read its text, then
 * hands that text to ShowErrorReport. An empty optional means success; an empty string is still an
 * error.
 */
#include "ui/ErrorReport.h"

#include "ui/TDialogs.h"

#include <QCoreApplication>
#include <exception>

QString ErrorReportText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowErrorReport(TDialogs& dialogs, QWidget* parent, const QString& message)
{
    dialogs.Message(parent, QMessageBox::Critical, QString(), ErrorReportText(message), QMessageBox::Ok,
                    QMessageBox::Ok);
}

QString ErrorMessage(const std::exception_ptr& error)
{
    try
    {
        // Rethrowing lets the handlers below sort the error by type; the pointer must not be null.
        std::rethrow_exception(error);
    }
    catch (const std::exception& e)
    {
        return QString::fromUtf8(e.what());
    }
    catch (...)
    {
        return QCoreApplication::translate("ErrorReport", "Unknown error");
    }
}

std::optional<QString> GuardedError(const std::function<void()>& work)
{
    try
    {
        work();
        return std::nullopt;
    }
    catch (...)
    {
        return ErrorMessage(std::current_exception());
    }
}

void RunGuarded(TDialogs& dialogs, QWidget* parent, const std::function<void()>& work)
{
    const std::optional<QString> error = GuardedError(work);
    if (!error)
        return;
    const QString& message = *error;
    // Reported outside the handler so that a failing report cannot rethrow into the toolkit.
    try
    {
        ShowErrorReport(dialogs, parent, message);
    }
    catch (...)
    {
        // If the dialog itself throws, the original message still reaches the log.
        qCritical("%s", qUtf8Printable(message));
    }
}
