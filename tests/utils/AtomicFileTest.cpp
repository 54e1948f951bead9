#include "utils/AtomicFile.h"

#include "tests/support/TTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p)
{
    // Binary mode gives the bytes back unchanged, zero bytes and line ends included.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(AtomicFile, ReplacesContentsAndLeavesNoSibling)
{
    const TTestFolder folder("orvane-atomic");
    const fs::path& dir = folder.Path();
    const fs::path file = dir / "a.ini";
    WriteFileAtomically(file.string(), "first");
    // The length is spelled out because a bare literal would end at the zero byte and give just
    // "se"; the full text is 2 + 1 + 4 = 7 bytes.
    WriteFileAtomically(file.string(), std::string("se\0cond", 7));
    EXPECT_EQ(ReadAll(file), std::string("se\0cond", 7));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(AtomicFile, MissingFolderRaisesAnErrorNamingTheFile)
{
    const std::string path = (fs::temp_directory_path() / "orvane-no-such-dir" / "x.bmp").string();
    try
    {
        WriteFileAtomically(path, "data");
        FAIL() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
}

#ifndef _WIN32
// Saving through a link (relative, into another folder) writes the target and keeps the link;
// a setuid target keeps its other permission bits only.
TEST(AtomicFile, SavingThroughALinkKeepsTheLinkAndDropsSetuid)
{
    const TTestFolder folder("orvane-atomic");
    const fs::path& dir = folder.Path();
    fs::create_directory(dir / "real");
    const fs::path target = dir / "real" / "wall.bmp";
    {
        std::ofstream(target) << "old";
    }
    // 04777 is the setuid bit plus all rights for everyone. The check below masks with 07777, so a
    // surviving setuid bit would show as 04777 instead of 0777.
    ASSERT_EQ(::chmod(target.c_str(), 04777), 0);
    // Two relative links in a row: link.bmp leads to hop, and hop to real/wall.bmp. The save has
    // to follow both, and its temporary file must not remain in the target's folder.
    fs::create_symlink("real/wall.bmp", dir / "hop");
    fs::create_symlink("hop", dir / "link.bmp");
    WriteFileAtomically((dir / "link.bmp").string(), "new");
    EXPECT_TRUE(fs::is_symlink(dir / "link.bmp"));
    EXPECT_EQ(fs::read_symlink(dir / "link.bmp"), "hop");
    EXPECT_EQ(ReadAll(target), "new");
    struct stat info
    {};
    // lstat does not follow links, so this proves that the target itself is still a regular file.
    ASSERT_EQ(::lstat(target.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0777u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()), 1);
}

// In a shared folder (sticky, writable by all, as /tmp) a link another user made is never followed:
// saving there must not overwrite what it points at, a file of ours it could not write itself. A
// link of ours, or of the folder's owner, is followed as everywhere. The link is made by a real
// second user, a child process that takes another user id, so root alone can run it.
TEST(AtomicFile, AnotherUsersLinkInASharedFolderIsNeverFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a second user";
    const TTestFolder folder("orvane-shared");
    const fs::path shared = folder.Path() / "tmp";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path notes = folder.Path() / "notes.txt";
    {
        std::ofstream(notes) << "mine";
    }
    ASSERT_EQ(::chmod(notes.c_str(), 0600), 0);
    const fs::path link = shared / "OrvaneWallpaper.bmp";
    constexpr uid_t Other = 65534;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const bool made =
            ::setgid(Other) == 0 && ::setuid(Other) == 0 && ::symlink(notes.c_str(), link.c_str()) == 0;
        ::_exit(made ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    struct stat info
    {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    ASSERT_EQ(info.st_uid, Other);

    EXPECT_THROW(WriteFileAtomically(link.string(), "bitmap"), std::runtime_error);
    EXPECT_EQ(ReadAll(notes), "mine");
    EXPECT_TRUE(fs::is_symlink(link));

    // The folder's owner's link, and our own, are followed.
    ASSERT_EQ(::chown(shared.c_str(), Other, Other), 0);
    WriteFileAtomically(link.string(), "theirs");
    EXPECT_EQ(ReadAll(notes), "theirs");
    ASSERT_EQ(::chown(shared.c_str(), 0, 0), 0);
    ASSERT_EQ(::lchown(link.c_str(), 0, 0), 0);
    WriteFileAtomically(link.string(), "ours");
    EXPECT_EQ(ReadAll(notes), "ours");
}

// Siblings of saves that were killed go before the next save into their folder; those of a
// living process, and files merely named alike, stay.
TEST(AtomicFile, SiblingsOfGoneProcessesAreRemoved)
{
    const TTestFolder folder("orvane-atomic");
    const fs::path& dir = folder.Path();
    // A child that exits at once supplies a process id that was real and is now gone. It must be
    // waited for, since an unreaped child still holds its id.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string gone = std::to_string(child);
    // The parent process is still running and its id differs from this process's own, so its
    // sibling stands for another program's save in progress.
    const std::string living = std::to_string(::getppid());
    const std::vector<std::string> removed = {"w.bmp.tmp~" + gone + "-0", "a.lst.tmp~" + gone + "-17"};
    // The near misses: a running process, letters where the process id belongs, an id without the
    // closing number, and the saved file itself.
    const std::vector<std::string> kept = {"w.bmp.tmp~" + living + "-3", "notes.tmp~x-1", "w.bmp.tmp~" + gone,
                                           "w.bmp"};
    for (const auto& name : removed)
        std::ofstream(dir / name) << "partial";
    for (const auto& name : kept)
        std::ofstream(dir / name) << "keep";
    // The name fits the pattern completely, but it is a directory, and those stay.
    fs::create_directory(dir / ("d.tmp~" + gone + "-1"));
    WriteFileAtomically((dir / "w.bmp").string(), "new");
    for (const auto& name : removed)
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::is_directory(dir / ("d.tmp~" + gone + "-1")));
}
#endif
