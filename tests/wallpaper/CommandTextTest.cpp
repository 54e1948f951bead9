#include "wallpaper/desktop/TPlasmaApplier.h"
#include "wallpaper/desktop/TSwayApplier.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
    EXPECT_EQ(TSwayApplier::Command("/tmp/w.bmp"), "output * bg \"/tmp/w.bmp\" fill");
}

TEST(SwayApplier, OtherPathsGoThroughALink)
{
    char folder[] = "/tmp/orvane-sway-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtime = saved != nullptr ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", folder, 1);
    const std::string target = std::string(folder) + "/my $(x) wall.bmp";
    const std::string command = TSwayApplier::Command(target);
    const std::string alias =
        std::string(folder) + "/orvane-wallpaper-" + std::to_string(::getuid()) + ".bmp";
    EXPECT_EQ(command, "output * bg \"" + alias + "\" fill");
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

TEST(PlasmaApplier, UriCannotLeaveItsStringLiteral)
{
    const std::string script = TPlasmaApplier::Script("file:///tmp/a\"b\\c\n.bmp");
    EXPECT_NE(script.find("var uri = \"file:///tmp/a\\x22b\\x5cc\\x0a.bmp\";"), std::string::npos) << script;
}
