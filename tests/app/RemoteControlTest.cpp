#include "app/RemoteControl.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// One program listens per folder: a second one of the same folder cannot, and a command sent to
// the folder reaches the first one's handler on the UI thread; a folder without a program
// answers that none runs.
TEST(RemoteControl, OneListenerPerFolderTakesTheCommands)
{
    QTemporaryDir folder, other;
    QStringList received;
    const std::string name = folder.path().toStdString();
    const std::unique_ptr<TRemoteControl> first =
        TRemoteControl::Listen(name, [&received](const QString& command) { received << command; });
    if (!first)
        GTEST_SKIP() << "no channel for commands here (no session bus)";
    EXPECT_EQ(TRemoteControl::Listen(name, [](const QString&) { ADD_FAILURE() << "a second listener"; }),
              nullptr);

    QString error;
    for (const QString& command : {u"next"_s, u"activate "_s})
        EXPECT_TRUE(TRemoteControl::Send(name, command, error)) << error.toStdString();
    const QDeadlineTimer deadline(10000);
    while (received.size() < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(received, (QStringList{u"next"_s, u"activate "_s}));

    EXPECT_FALSE(TRemoteControl::Send(other.path().toStdString(), u"next"_s, error));
    EXPECT_EQ(error, u"The program is not running."_s);
}
