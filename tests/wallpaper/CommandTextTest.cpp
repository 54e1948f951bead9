/*
 * Checks the text that the sway and Plasma appliers build for a wallpaper change, and the symbolic
 * links that stand in for paths sway cannot take as they are. No desktop is needed: the commands
 * and the script come back as strings, and the links are made in temporary folders and read back.
 * Two tests steer where the links go through XDG_RUNTIME_DIR, one of them through TMPDIR too, so
 * they change the environment of the whole process and put XDG_RUNTIME_DIR back at their end.
 */
#include "wallpaper/desktop/posix/TPlasmaApplier.h"
#include "wallpaper/desktop/posix/TSwayApplier.h"
#include "wallpaper/desktop/posix/WallpaperAlias.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Paths sway would split, expand or run never reach its command line as they are.
TEST(SwayApplier, OnlyPlainPathsGoIntoTheCommand)
{
    // Each refused row fails for its own reason: no leading slash, a space, a command
    // substitution, a quote with separators, a tilde even after a slash, and bytes outside ASCII.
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
    EXPECT_EQ(TSwayApplier::Command(TWallpaper::SingleFile("/tmp/w.bmp", {})),
              "output * bg \"/tmp/w.bmp\" fill");
}

// A path with a space and $( ) is replaced in the command by a link that names it. The target is
// never created, since readlink reads the link and not the file behind it.
TEST(SwayApplier, OtherPathsGoThroughALink)
{
    char folder[] = "/tmp/orvane-sway-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string runtime = saved != nullptr ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", folder, 1);
    const std::string target = std::string(folder) + "/my $(x) wall.bmp";
    const std::string command = TSwayApplier::Command(TWallpaper::SingleFile(target, {}));
    const std::string alias =
        std::string(folder) + "/orvane-wallpaper-" + std::to_string(::getuid()) + ".bmp";
    EXPECT_EQ(command, "output * bg \"" + alias + "\" fill");
    // readlink writes no terminating zero; the zeroed buffer and the size less one supply it.
    char linked[4096] = {};
    ASSERT_GT(::readlink(alias.c_str(), linked, sizeof linked - 1), 0);
    EXPECT_EQ(std::string(linked), target);
    ::unlink(alias.c_str());
    ::rmdir(folder);
    // An empty copy means unset or set to nothing; both are restored as unset.
    if (runtime.empty())
        ::unsetenv("XDG_RUNTIME_DIR");
    else
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

// Without a private runtime folder the link goes to a folder of ours in the temporary folder,
// checked before use: a name someone else took there (a link to elsewhere, a folder others may
// enter, another user's folder) is passed over, and left as it was.
TEST(WallpaperAlias, LivesInAPrivateFolderOfOurs)
{
    char temporary[] = "/tmp/orvane-alias-XXXXXX";
    ASSERT_NE(::mkdtemp(temporary), nullptr);
    // The first folder name to be tried; the next ones add "-1", "-2" and so on.
    const std::string base = std::string(temporary) + "/orvane-wallpaper-" + std::to_string(::geteuid());
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtime = saved != nullptr ? saved : "";
    const std::string open = std::string(temporary) + "/open";
    ASSERT_EQ(::mkdir(open.c_str(), 0777), 0);
    // mkdir's mode is cut by the umask (0777 becomes 0755 under 022), so chmod opens the folder to
    // others for certain.
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    ::setenv("XDG_RUNTIME_DIR", open.c_str(), 1); // others may write it: not used
    ::setenv("TMPDIR", temporary, 1);
    ASSERT_EQ(::symlink(open.c_str(), base.c_str()), 0);
    ASSERT_EQ(::mkdir((base + "-1").c_str(), 0755), 0);
    // Only root can give a folder to another user, so the third taken name exists only then, and
    // the expected folder moves from "-2" to "-3".
    const bool root = ::geteuid() == 0;
    if (root)
    {
        ASSERT_EQ(::mkdir((base + "-2").c_str(), 0700), 0);
        ASSERT_EQ(::chown((base + "-2").c_str(), 65534, 65534), 0);
    }
    const std::string target = std::string(temporary) + "/my wall.bmp";
    const std::string alias = WallpaperAlias(target, "sway");
    const std::string chosen = base + (root ? "-3" : "-2");
    EXPECT_EQ(alias, chosen + "/orvane-wallpaper-" + std::to_string(::getuid()) + ".bmp");
    struct stat info
    {};
    // lstat does not follow links, so a link in the folder's place would not pass for it.
    ASSERT_EQ(::lstat(chosen.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    char linked[4096] = {};
    ASSERT_GT(::readlink(alias.c_str(), linked, sizeof linked - 1), 0);
    EXPECT_EQ(std::string(linked), target);
    // Still empty: nothing was written there, either as the runtime folder or through the link at
    // the first name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(open), std::filesystem::directory_iterator()),
              0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(base + "-1"),
                            std::filesystem::directory_iterator()),
              0);
    ::unsetenv("TMPDIR");
    if (runtime.empty())
        ::unsetenv("XDG_RUNTIME_DIR");
    else
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    std::filesystem::remove_all(temporary);
}

// The links of a desktop that keeps pictures by name are told apart by their index.
TEST(WallpaperAlias, IndexOfALinksPath)
{
    EXPECT_EQ(WallpaperAliasIndex(WallpaperAliasPath(7)), 7u);
    EXPECT_EQ(WallpaperAliasIndex(WallpaperAliasPath(0)), 0u);
    // The right file name in another folder, or with something after it, gives 0, the same answer
    // as for index 0.
    EXPECT_EQ(WallpaperAliasIndex("/home/me/orvane-wallpaper-7.bmp"), 0u);
    EXPECT_EQ(WallpaperAliasIndex(WallpaperAliasPath(1) + ".new"), 0u);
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
    // The first output stays valid, so one bad name is enough to refuse the whole command.
    for (const char* name : {"", "a\";exec x", "DP 1"})
    {
        wallpaper.Monitors[1].Monitor.Name = name;
        EXPECT_THROW(TSwayApplier::Command(wallpaper), std::runtime_error) << name;
    }
}

// A quote, a backslash and a line break each become \x and two hex digits. In \x5cc the last c is
// the letter after the backslash, as the escape takes exactly two digits.
TEST(PlasmaApplier, UriCannotLeaveItsStringLiteral)
{
    const std::string script = TPlasmaApplier::Script({{{0, 0, 10, 10}, true, "file:///tmp/a\"b\\c\n.bmp"}});
    EXPECT_NE(script.find("uri: \"file:///tmp/a\\x22b\\x5cc\\x0a.bmp\"}"), std::string::npos) << script;
}
