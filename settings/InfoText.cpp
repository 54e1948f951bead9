/*
 * Finds a help text among the program's resources, splits it into lines and shows them in a text
 * window. A copy in one of the user's languages wins over the general one. Loading reports a
 * failed lookup by exception, which showing treats like an empty text.
 */
#include "settings/InfoText.h"

#include "settings/TTextWindow.h"
#include "ui/TDialogs.h"
#include "utils/TextLines.h"

#include <QFile>
#include <QLocale>

#include <stdexcept>
#include <string>

namespace {

// The resource in the user's language where there is one ("de/AD" for German), else the
// resource itself.
QString LocalizedResource(const QString& folder, const QString& name)
{
    for (const QString& language : QLocale().uiLanguages())
    {
        // Each language is tried as it stands, then by its part before the first hyphen: "de-AT"
        // looks in "de-AT/", then in "de/".
        for (const QString& tag : {language, language.section(QLatin1Char('-'), 0, 0)})
        {
            const QString localized = folder + tag + QLatin1Char('/') + name;
            if (QFile::exists(localized))
                return localized;
        }
    }
    return folder + name;
}

} // namespace

void LoadResourceLines(const QString& name, const QString& resourceType, QStringList& lines)
{
    QFile resource(LocalizedResource(QLatin1String(":/") + resourceType + QLatin1Char('/'), name));
    // An empty name would leave only the folder's path, so it is refused like a missing resource.
    if (name.isEmpty() || !resource.open(QIODevice::ReadOnly))
        throw std::runtime_error("Resource " + name.toStdString() + " not found");
    const QByteArray data = resource.readAll();
    // Cleared only after the read, so a failed lookup leaves the caller's list as it was.
    lines.clear();
    for (const std::string& line :
         SplitTextLines(std::string_view(data.constData(), static_cast<std::size_t>(data.size()))))
        lines.append(QString::fromLocal8Bit(line));
}

void ShowResourceText(TDialogs& dialogs, QWidget* owner, const QString& name, const QString& resourceType,
                      const QString& title, const QString& errorText)
{
    QStringList lines;
    try
    {
        LoadResourceLines(name, resourceType, lines);
    }
    catch (const std::runtime_error&)
    {
        // A missing topic is reported below like an empty one.
    }
    if (!lines.isEmpty())
        ShowTextWindow(lines, title, owner);
    else
        dialogs.Message(owner, QMessageBox::Critical, QString(), errorText, QMessageBox::Ok, QMessageBox::Ok);
}
