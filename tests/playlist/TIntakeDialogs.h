/*
 * Lets code that opens dialogs run without a user. A test queues file selections, runs the code
 * and then reads what was shown and asked; dialogs other than the message box and the add dialog
 * answer with nothing chosen.
 */
#pragma once

#include "ui/TDialogs.h"

#include <QColor>

#include <deque>

// The dialog seam for the playlist tests: records every message box and answers the add dialog
// from a queue.
class TIntakeDialogs : public TDialogs
{
public:
    struct TMessage
    {
        QMessageBox::Icon Icon;
        QString Text;
    };
    std::vector<TMessage> Messages;
    std::deque<QStringList> ChosenFiles;
    // Each OpenFiles call overwrites these, so they describe the latest one.
    QString OpenTitle, OpenFilter;

    QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon icon, const QString&, const QString& text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton def) override
    {
        Messages.push_back({icon, text});
        // A question is answered with the caller's own default button, so that choice decides
        // which way the code goes on.
        return def;
    }
    QStringList OpenFiles(QWidget*, const QString& title, const QString& filter) override
    {
        OpenTitle = title;
        OpenFilter = filter;
        // A drained queue gives an empty selection; front() on an empty deque would be undefined.
        if (ChosenFiles.empty())
            return {};
        QStringList files = ChosenFiles.front();
        ChosenFiles.pop_front();
        return files;
    }
    QString OpenFile(QWidget*, const QString&, const QString&) override { return {}; }
    QString SaveFile(QWidget*, const QString&, const QString&) override { return {}; }
    QString ChooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QString> InputText(QWidget*, const QString&, const QString&, const QString&, int) override
    {
        return std::nullopt;
    }
    std::optional<QColor> ChooseColor(QWidget*, const QColor&) override { return std::nullopt; }
};
