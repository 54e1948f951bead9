#include "wallpaper/desktop/posix/TPlasmaApplier.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A desktop service that holds its name on the bus but has hung (here: stopped) gets a clear
// error within the call's time limit instead of holding the change for ever.
TEST(SilentDesktop, AHungShellIsReportedWithinFiveSeconds)
{
    // The service reports that it holds the name on a pipe, then stops.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t shell = ::fork();
    ASSERT_GE(shell, 0);
    if (shell == 0)
    {
        ::dup2(ready[1], STDOUT_FILENO);
        ::execl(ORVANE_SILENT_SERVICE, ORVANE_SILENT_SERVICE, "org.kde.plasmashell", nullptr);
        ::_exit(127);
    }
    ::close(ready[1]);
    char owned[6] = {};
    ASSERT_EQ(::read(ready[0], owned, 5), 5);
    ::close(ready[0]);
    ASSERT_STREQ(owned, "owned");
    // Until it has stopped, its bus library still answers a call itself (no such object).
    int status = 0;
    ASSERT_EQ(::waitpid(shell, &status, WUNTRACED), shell);
    ASSERT_TRUE(WIFSTOPPED(status));

    std::vector<std::uint8_t> pixels(16 * 16 * 4);
    const TWallpaper wallpaper =
        TWallpaper::SingleFile("/tmp/orvane-silent.bmp", {pixels.data(), 16, 16, 64});
    const auto start = std::chrono::steady_clock::now();
    std::string message;
    try
    {
        TPlasmaApplier().Apply(wallpaper);
    }
    catch (const std::runtime_error& e)
    {
        message = e.what();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::kill(shell, SIGKILL);
    ::waitpid(shell, nullptr, 0);
    EXPECT_NE(message.find("did not answer within 5 seconds"), std::string::npos) << message;
    // Well short of the bus library's own limit of 25 seconds, with room for a loaded machine.
    EXPECT_LT(seconds, 15);
}
