#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <optional>

class QColor;
class QWidget;

// Every message box, file dialog and input box the program shows goes through this seam:
// the program uses TQtDialogs, tests a scripted implementation that checks every text.
class TDialogs
{
public:
    virtual ~TDialogs() = default;

    // A message box; title empty means the application title. Returns the button pressed.
    virtual QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                const QString& text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) = 0;

    // File dialogs; an empty result (or list) means cancelled. Filters in Qt's "Name (*.x)" form,
    // several separated by ";;". OpenFiles is the add dialog: several pictures, with a preview.
    virtual QStringList OpenFiles(QWidget* parent, const QString& title, const QString& filter) = 0;
    virtual QString OpenFile(QWidget* parent, const QString& title, const QString& filter) = 0;
    virtual QString SaveFile(QWidget* parent, const QString& title, const QString& filter) = 0;
    virtual QString ChooseFolder(QWidget* parent, const QString& title, const QString& start) = 0;

    // The input box: nullopt when cancelled. The default text comes preselected.
    virtual std::optional<QString> InputText(QWidget* parent, const QString& title, const QString& prompt,
                                             const QString& defaultText, int maxLength) = 0;

    // The colour dialog preset to a colour: nullopt when cancelled.
    virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) = 0;
};
