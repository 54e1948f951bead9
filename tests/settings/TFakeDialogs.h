/*
 * Stands in for the real dialogs so that code under test can run without a user. Calls that matter
 * are logged in order, and folder and colour calls take their result from the front of a queue the
 * test filled beforehand; the remaining prompts behave as if cancelled.
 */
#pragma once

#include "ui/TDialogs.h"

#include <QColor>

#include <deque>
#include <optional>

// Records what the settings tests ask of the dialog seam and answers from queues.
class TFakeDialogs : public TDialogs
{
public:
    struct TMessage
    {
        QMessageBox::Icon Icon;
        QString Text;
    };
    std::deque<TMessage> Messages;
    std::deque<std::optional<QColor>> Colors;
    std::deque<QColor> ColorPresets;
    std::deque<QString> Folders;
    std::deque<QString> FolderStarts;

    // Answers with the default button the caller proposed, so the caller's own default decides the
    // path taken.
    QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon icon, const QString&, const QString& text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton def) override
    {
        Messages.push_back({icon, text});
        return def;
    }
    QStringList OpenFiles(QWidget*, const QString&, const QString&) override { return {}; }
    QString OpenFile(QWidget*, const QString&, const QString&) override { return {}; }
    QString SaveFile(QWidget*, const QString&, const QString&) override { return {}; }
    QString ChooseFolder(QWidget*, const QString&, const QString& start) override
    {
        FolderStarts.push_back(start);
        QString r = Folders.front();
        // Each call uses up one answer, so a test must queue as many as it expects calls: front()
        // and pop_front() need a non-empty deque.
        Folders.pop_front();
        return r;
    }
    std::optional<QString> InputText(QWidget*, const QString&, const QString&, const QString&, int) override
    {
        return std::nullopt;
    }
    std::optional<QColor> ChooseColor(QWidget*, const QColor& initial) override
    {
        ColorPresets.push_back(initial);
        auto r = Colors.front();
        Colors.pop_front();
        return r;
    }
};
