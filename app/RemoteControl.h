#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

// Commands for a running program from the command line, between programs of the same folder and
// user: the running one listens under a name made from its folder (on the user's session bus, or
// a named pipe only the user can open on Windows), a starting one sends its command there. Where
// there is no such channel, nothing listens and nothing can be sent.
class TRemoteControl : public QObject
{
    Q_OBJECT

public:
    using THandler = std::function<void(const QString& command)>;

    // Listens for the commands sent to the program of `programFolder`; `handler` runs on the UI
    // thread. Another program of the folder already listening keeps its name.
    static std::unique_ptr<TRemoteControl> Listen(const std::string& programFolder, THandler handler);

    // Sends `command` to the program of `programFolder`; false with `error` set when none runs
    // or it does not answer.
    static bool Send(const std::string& programFolder, const QString& command, QString& error);

protected:
    using QObject::QObject;
};
