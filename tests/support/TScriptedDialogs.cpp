/*
 * Replaces each dialog by a lookup, so a call returns at once and no window opens. The methods
 * first append their arguments to a record, then take the front of the answer queue that belongs
 * to them. The parent widget is ignored.
 */
#include "tests/support/TScriptedDialogs.h"

namespace {

// T is deduced from the queue and from the fallback, so both must have exactly the same type; this
// is why callers pass a typed empty value such as std::optional<QColor>().
template <class T> T Next(std::deque<T>& answers, T cancelled)
{
    if (answers.empty())
        return cancelled;
    // The answer is moved out first because pop_front destroys the element.
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

} // namespace

QMessageBox::StandardButton TScriptedDialogs::Message(QWidget*, QMessageBox::Icon icon, const QString& title,
                                                      const QString& text,
                                                      QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton defaultButton)
{
    Messages.push_back({icon, title, text, buttons, defaultButton});
    return Next(MessageAnswers, defaultButton);
}

QStringList TScriptedDialogs::OpenFiles(QWidget*, const QString& title, const QString& filter)
{
    FileCalls.push_back({QStringLiteral("OpenFiles"), title, filter});
    return Next(OpenFilesAnswers, QStringList());
}

QString TScriptedDialogs::OpenFile(QWidget*, const QString& title, const QString& filter)
{
    FileCalls.push_back({QStringLiteral("OpenFile"), title, filter});
    return Next(OpenFileAnswers, QString());
}

QString TScriptedDialogs::SaveFile(QWidget*, const QString& title, const QString& filter)
{
    FileCalls.push_back({QStringLiteral("SaveFile"), title, filter});
    return Next(SaveFileAnswers, QString());
}

QString TScriptedDialogs::ChooseFolder(QWidget*, const QString& title, const QString& start)
{
    // The third field carries the start folder here, not a filter.
    FileCalls.push_back({QStringLiteral("ChooseFolder"), title, start});
    return Next(FolderAnswers, QString());
}

std::optional<QString> TScriptedDialogs::InputText(QWidget*, const QString& title, const QString& prompt,
                                                   const QString& defaultText, int maxLength)
{
    Inputs.push_back({title, prompt, defaultText, maxLength});
    // A cancel comes from an empty queue or from a queued nullopt, and only the latter is used up.
    // With {nullopt, "a"} three calls return nullopt, "a" and nullopt.
    if (InputAnswers.empty() || !InputAnswers.front())
    {
        if (!InputAnswers.empty())
            InputAnswers.pop_front();
        return std::nullopt;
    }
    const QString answer = *InputAnswers.front();
    InputAnswers.pop_front();
    return answer;
}

std::optional<QColor> TScriptedDialogs::ChooseColor(QWidget*, const QColor& initial)
{
    ColorCalls.push_back(initial);
    return Next(ColorAnswers, std::optional<QColor>());
}
