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

void RunGuarded(TDialogs& dialogs, QWidget* parent, const std::function<void()>& work)
{
    QString message;
    try
    {
        work();
        return;
    }
    catch (const std::exception& error)
    {
        message = QString::fromUtf8(error.what());
    }
    catch (...)
    {
        message = QCoreApplication::translate("ErrorReport", "Unknown error");
    }
    // Reported outside the handler so that a failing report cannot rethrow into the toolkit.
    try
    {
        ShowErrorReport(dialogs, parent, message);
    }
    catch (...)
    {
        qCritical("%s", qUtf8Printable(message));
    }
}
