/*
 * Checks the static mapping from Qt's tray activation reasons to the codes in TrayMouse: single
 * activations become button-down codes and a double click becomes the left double-click code.
 */
#include "ui/posix/TQtNotifyArea.h"

#include "ui/TrayDispatch.h"

#include <gtest/gtest.h>

TEST(QtNotifyArea, ActivationsBecomeTheMouseMessagesOfPresses)
{
    EXPECT_EQ(TQtNotifyArea::MouseMessageOf(QSystemTrayIcon::Trigger), TrayMouse::LButtonDown);
    EXPECT_EQ(TQtNotifyArea::MouseMessageOf(QSystemTrayIcon::MiddleClick), TrayMouse::MButtonDown);
    EXPECT_EQ(TQtNotifyArea::MouseMessageOf(QSystemTrayIcon::Context), TrayMouse::RButtonDown);
    EXPECT_EQ(TQtNotifyArea::MouseMessageOf(QSystemTrayIcon::DoubleClick), TrayMouse::LButtonDblClk);
}
