/*
 * Stands in for the dialogs of TDialogs, so that code which opens them can run with no user
 * present. A test fills the answer queues before the program acts and reads the recorded calls
 * afterwards. Each kind of dialog has a queue of its own, so the order of answers matters within
 * one kind but not between kinds. The four file and folder dialogs share one record, which keeps
 * their order among themselves.
 */
#pragma once

#include "ui/TDialogs.h"

#include <QColor>

#include <deque>
#include <optional>
#include <vector>

// The dialog seam for tests: records every dialog the program opens and answers from queues
// filled beforehand. An empty queue answers as a user who cancels (a message box: its default).
class TScriptedDialogs final : public TDialogs
{
public:
    struct TMessageCall
    {
        QMessageBox::Icon Icon;
        QString Title;
        QString Text;
        QMessageBox::StandardButtons Buttons;
        QMessageBox::StandardButton DefaultButton;
    };
    struct TFileCall
    {
        QString Kind; // "OpenFiles", "OpenFile", "SaveFile", "ChooseFolder"
        QString Title;
        // ChooseFolder takes a starting folder where the other three take a filter, so Kind tells
        // which of the two this is.
        QString FilterOrStart;
    };
    struct TInputCall
    {
        QString Title;
        QString Prompt;
        QString DefaultText;
        int MaxLength;
    };

    std::vector<TMessageCall> Messages;
    // The texts of Messages, in order.
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const TMessageCall& message : Messages)
            texts << message.Text;
        return texts;
    }
    std::vector<TFileCall> FileCalls;
    std::vector<TInputCall> Inputs;
    std::vector<QColor> ColorCalls;

    std::deque<QMessageBox::StandardButton> MessageAnswers;
    std::deque<QStringList> OpenFilesAnswers;
    std::deque<QString> OpenFileAnswers;
    std::deque<QString> SaveFileAnswers;
    std::deque<QString> FolderAnswers;
    // A queued std::nullopt cancels one call while later calls still get their answers; an empty
    // string is a different answer, a text with nothing in it.
    std::deque<std::optional<QString>> InputAnswers;
    std::deque<std::optional<QColor>> ColorAnswers;

    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QStringList OpenFiles(QWidget* parent, const QString& title, const QString& filter) override;
    QString OpenFile(QWidget* parent, const QString& title, const QString& filter) override;
    QString SaveFile(QWidget* parent, const QString& title, const QString& filter) override;
    QString ChooseFolder(QWidget* parent, const QString& title, const QString& start) override;
    std::optional<QString> InputText(QWidget* parent, const QString& title, const QString& prompt,
                                     const QString& defaultText, int maxLength) override;
    std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
};
