#include "app/TApplication.h"

#include <gtest/gtest.h>

// GUI tests share one application object. Without a platform chosen by the caller they run
// offscreen on a 1920 x 1080 screen (also while ctest lists them).
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ORVANE_TEST_SCREENS);
    TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
