#pragma once

#include "app/TMainForm.h"
#include "tests/support/TRecordingNotifyArea.h"
#include "tests/support/TScriptedDialogs.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

// A main window with its settings file in a folder of its own, the scripted dialogs and a
// notification area that records.
struct TMainFormFixture : ::testing::Test
{
    QTemporaryDir Dir; // the program folder
    TScriptedDialogs Dialogs;
    std::unique_ptr<TMainForm> Form = std::make_unique<TMainForm>(
        Dialogs, FileLocationsBeside(Dir.filePath(u"OrvaneWallpaperChanger.ini"_s).toStdString()),
        std::unique_ptr<TNotifyArea>(new TRecordingNotifyArea));

    // A plain picture of the given size and colour in the folder; its path.
    QString SavePicture(const QString& name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        // In the system's own form, as the program keeps names.
        const QString path = QDir::toNativeSeparators(Dir.filePath(name));
        EXPECT_TRUE(image.save(path));
        return path;
    }
};
