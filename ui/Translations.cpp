/*
 * Loads the toolkit's and the program's translations for the current locale and installs those it
 * finds.
 */
#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

void Install(QObject* owner, const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(owner);
    if (translator->load(QLocale(), name, QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void InstallTranslations(QObject* owner)
{
    Install(owner, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Installed last and therefore searched first: where both translate the same text, the
    // program's wording wins.
    Install(owner, QStringLiteral("orvane"), QStringLiteral(":/i18n"));
}
