/*
 * Checks the text handed to sway and Plasma without running either. A plain path goes into the
 * sway command as it is; for another one the command names a symbolic link in XDG_RUNTIME_DIR that
 * points to it. Only the link test touches the disk and the environment, and it puts both back at
 * its end.
 */
#include "wallpaper/desktop/posix/TPlasmaApplier.h"
#include "wallpaper/desktop/posix/TSwayApplier.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>

// Paths sway would split, expand or run never reach its command line as they are.
TEST(SwayApplier, OnlyPlainPathsGoIntoTheCommand)
{
    const struct
    {
        const char* Path;
        bool Plain;
    } cases[] = {
        {"/home/ann/OvWallpaperChanger_Tmp_Wallpaper.bmp", true},
        {"/opt/wall-paper+1.bmp", true},
        {"relative.bmp", false},
        {"/home/ann/My Pictures/w.bmp", false},
        {"/tmp/$(touch x).bmp", false},
        {"/tmp/a\";exec rm,b.bmp", false},
        {"/tmp/~w.bmp", false},
        {"/tmp/caf\xc3\xa9.bmp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSwayApplier::IsPlainPath(c.Path), c.Plain) << c.Path;
    // Without a list of monitors the command addresses every output at once, with "*".
    EXPECT_EQ(TSwayApplier::Command(TWallpaper::SingleFile("/tmp/w.bmp", {})),
              "output * bg \"/tmp/w.bmp\" fill");
}

TEST(SwayApplier, OtherPathsGoThroughALink)
{
    char folder[] = "/tmp/orvane-sway-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied before setenv, which may invalidate the pointer getenv gave.
    const std::string runtime = saved != nullptr ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", folder, 1);
    // The blank and "$(x)" make this path not plain. The file is never created: a link may point
    // to nothing, and readlink still reads it.
    const std::string target = std::string(folder) + "/my $(x) wall.bmp";
    const std::string command = TSwayApplier::Command(TWallpaper::SingleFile(target, {}));
    const std::string alias =
        std::string(folder) + "/orvane-wallpaper-" + std::to_string(::getuid()) + ".bmp";
    EXPECT_EQ(command, "output * bg \"" + alias + "\" fill");
    // readlink writes no ending zero, so the zeroed buffer, one byte longer than the size passed,
    // supplies it.
    char linked[4096] = {};
    ASSERT_GT(::readlink(alias.c_str(), linked, sizeof linked - 1), 0);
    EXPECT_EQ(std::string(linked), target);
    ::unlink(alias.c_str());
    ::rmdir(folder);
    if (runtime.empty())
        ::unsetenv("XDG_RUNTIME_DIR");
    else
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

// Several monitors: each output by name gets its own file; a name sway cannot take is refused.
TEST(SwayApplier, EachOutputByName)
{
    TWallpaper wallpaper;
    wallpaper.Monitors = {
        {{"HEADLESS-1", {0, 0, 1920, 1080}, true}, {}, "/tmp/w.monitor-HEADLESS-1.bmp"},
        {{"HEADLESS-2", {1920, 0, 3200, 1024}, false}, {}, "/tmp/w.monitor-HEADLESS-2.bmp"}};
    EXPECT_EQ(TSwayApplier::Command(wallpaper),
              "output \"HEADLESS-1\" bg \"/tmp/w.monitor-HEADLESS-1.bmp\" fill; "
              "output \"HEADLESS-2\" bg \"/tmp/w.monitor-HEADLESS-2.bmp\" fill");
    // An empty name, one that closes the quotes and one with a blank. Each sits on the second
    // monitor, so a valid first output must not let the command through.
    for (const char* name : {"", "a\";exec x", "DP 1"})
    {
        wallpaper.Monitors[1].Monitor.Name = name;
        EXPECT_THROW(TSwayApplier::Command(wallpaper), std::runtime_error) << name;
    }
}

TEST(PlasmaApplier, UriCannotLeaveItsStringLiteral)
{
    // The quote, the backslash and the line feed must come out as \x22, \x5c and \x0a; as they
    // are, they would end or break the script's string.
    const std::string script = TPlasmaApplier::Script({{{0, 0, 10, 10}, true, "file:///tmp/a\"b\\c\n.bmp"}});
    EXPECT_NE(script.find("uri: \"file:///tmp/a\\x22b\\x5cc\\x0a.bmp\"}"), std::string::npos) << script;
}
