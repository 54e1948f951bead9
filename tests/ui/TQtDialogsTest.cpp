// The add dialog's starting folder through the program's own dialogs.
#include "ui/TQtDialogs.h"
#include "graphics/TPictureLoader.h"
#include "ui/TPictureFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(QtDialogs, AddDialogFirstOpensInThePicturesFolderLaterWhereTheLastChoiceWas)
{
    QTemporaryDir Dir;
    const QString pictures = Dir.filePath(QStringLiteral("Bilder"));
    const QString elsewhere = Dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(pictures) && QDir().mkpath(elsewhere) &&
                QDir().mkpath(Dir.filePath(u"config"_s)));
    QFile dirs(Dir.filePath(QStringLiteral("config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_PICTURES_DIR=\"%1\"\n").arg(pictures).toUtf8());
    dirs.close();
    // Kept so that the end of the test can put the environment back for the tests that run after
    // it in the same process.
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", Dir.filePath(QStringLiteral("config")).toUtf8());
    const QString chosen = Dir.filePath(QStringLiteral("elsewhere/one.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(chosen));

    TQtDialogs dialogs(QStringLiteral("Orvane Wallpaper Changer"));
    QStringList opened;
    // Answers the dialog once it is up: notes its folder, then chooses `answer` or cancels.
    const auto answer = [&](const QString& choice) {
        // OpenFiles returns only when its dialog closes, so the answer has to come from a timer
        // that fires inside the dialog's own event loop.
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            TPictureFileDialog* dialog = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<TPictureFileDialog*>(widget); shown && shown->isVisible())
                    dialog = shown;
            // The dialog is not up yet; the timer keeps running and looks again 10 ms later.
            if (!dialog)
                return;
            // Stopped before the answer, so that no later tick answers the same dialog twice.
            timer.stop();
            opened << dialog->directory().absolutePath();
            if (choice.isEmpty())
                dialog->reject();
            else
            {
                // The full path typed as the name, then OK.
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(choice);
                // accept() is protected in QFileDialog but public in QDialog. The call is virtual,
                // so the file dialog's own version still runs.
                static_cast<QDialog*>(dialog)->accept();
            }
        });
        timer.start();
        return dialogs.OpenFiles(nullptr, QStringLiteral("Add image files"), TPictureLoader::DialogFilter());
    };
    EXPECT_EQ(TQtDialogs::PicturesFolder(), pictures);
    // Three openings: cancelled, answered with a file in "elsewhere", cancelled. The second still
    // starts in the pictures folder, because the first chose nothing; the third starts where the
    // chosen file lies.
    EXPECT_EQ(answer(QString()), QStringList());
    EXPECT_EQ(answer(chosen), QStringList{chosen});
    EXPECT_EQ(answer(QString()), QStringList());
    // The configuration still names the folder, but it no longer exists on disk.
    ASSERT_TRUE(QDir(pictures).removeRecursively());
    EXPECT_EQ(TQtDialogs::PicturesFolder(), QDir::homePath()); // no pictures folder: home
    // A null value means the variable was not set at all, which differs from set but empty, so it
    // is removed again.
    if (config.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", config);
    // A cancelled opening leaves the folder as it was.
    EXPECT_EQ(opened, (QStringList{pictures, pictures, elsewhere}));
}
