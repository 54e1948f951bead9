#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

// Commands for a running program from the command line, between programs of the same folder:
// the running one listens on the user's session bus under a name made from its folder, a
// starting one sends its command there. Where the platform has no such bus, nothing listens and
// nothing can be sent.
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
