#pragma once

#include "playlist/TPlaylist.h"

#include <QTest>

#include <gtest/gtest.h>

// Lets the event loop run until the playlist's intake has handed over its last entry or stopped.
inline void WaitForIntake(TPlaylist& playlist)
{
    // The limit only ends a test that would otherwise hang; a loaded machine stays well within it.
    EXPECT_TRUE(QTest::qWaitFor([&playlist] { return !playlist.Intake().Running(); }, 120000));
}
