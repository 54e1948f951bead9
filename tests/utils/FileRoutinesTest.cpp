/*
 * Checks the file helpers against real files: listing a folder, file sizes, write probes, free
 * space and trailing separators. Tests that touch files use a fixture that makes a folder named
 * after the test and the process, and removes it afterwards. Separators come from PathSeparator,
 * so the same tables serve Windows and POSIX, while links, user ids and drive letters are tested
 * only where they exist.
 */
#include "utils/FileRoutines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

const std::string S(1, PathSeparator());

long ProcessId()
{
#ifdef _WIN32
    return static_cast<long>(::_getpid());
#else
    return static_cast<long>(::getpid());
#endif
}

// A fresh folder per test, so that tests can run in parallel processes.
class FileRoutines : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        FDir = fs::temp_directory_path() /
               ("orvane-files-" + std::string(info->name()) + "-" + std::to_string(ProcessId()));
        // A killed run may have left a folder of the same name, and its files would spoil the
        // listings.
        fs::remove_all(FDir);
        fs::create_directories(FDir);
    }

    void TearDown() override
    {
        std::error_code ignored;
        // Full rights come back first, since a folder without them could not be emptied. The
        // error_code forms do not throw, so a failed clean-up does not fail the test.
        fs::permissions(FDir, fs::perms::all, ignored);
        fs::remove_all(FDir, ignored);
    }

    std::string Path(const std::string& name) const { return (FDir / name).string(); }

    void Write(const std::string& name, const std::string& data) const
    {
        // The stream is a temporary, so the data is flushed and the file closed by the end of this
        // statement.
        std::ofstream(FDir / name, std::ios::binary) << data;
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream in(FDir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path FDir;
};

// Removal takes away a single separator: with "/" as separator, "C:/Pics//" becomes "C:/Pics/" and
// "/" becomes empty. Adding leaves an existing separator single and an empty path empty.
TEST(SetTrailingBackslash, AddsOrRemovesExactlyOneSeparator)
{
    const std::string other = PathSeparator() == '/' ? "\\" : "/";
    // path, add, result
    const std::tuple<std::string, bool, std::string> cases[] = {
        {"C:" + S + "Pics", true, "C:" + S + "Pics" + S},
        {"C:" + S + "Pics" + S, true, "C:" + S + "Pics" + S},
        {"C:" + S, false, "C:"},
        {"C:" + S + "Pics" + S + S, false, "C:" + S + "Pics" + S},
        {"C:" + S + "Pics", false, "C:" + S + "Pics"},
        {S, false, ""},
        // Only the platform's separator counts.
        {"Pics" + other, true, "Pics" + other + S},
        {"Pics" + other, false, "Pics" + other},
        {"", true, ""},
    };
    for (const auto& [path, add, result] : cases)
        EXPECT_EQ(SetTrailingBackslash(path, add), result) << '"' << path << "\" add " << add;
}

TEST_F(FileRoutines, ListFilesInDirListsPlainFilesHiddenOnesIncluded)
{
    Write("b.jpg", "x");
    Write("a.lst", "");
    Write(".hidden", "h");
    fs::create_directories(FDir / "sub" / "deeper");
    Write("sub/inner.jpg", "i");
#ifndef _WIN32
    // The kind of target decides: a link to a folder is left out like the folder itself, a link to
    // a file is listed under the link's own name.
    fs::create_symlink(FDir / "sub", FDir / "link-to-sub");
    fs::create_symlink(FDir / "b.jpg", FDir / "link-to-b.jpg");
#endif
    std::vector<std::string> expected = {Path("b.jpg"), Path("a.lst"), Path(".hidden")};
#ifndef _WIN32
    expected.push_back(Path("link-to-b.jpg"));
#endif
    // Directory order is unspecified, so both lists are sorted before they are compared.
    std::sort(expected.begin(), expected.end());

    // A trailing separator on the folder must not double the one inside the listed paths.
    for (const std::string& folder : {FDir.string(), FDir.string() + S})
    {
        // The stale entry shows that the list is replaced and not appended to.
        std::vector<std::string> list = {"stale entry"};
        ListFilesInDir(folder, list);
        std::sort(list.begin(), list.end());
        EXPECT_EQ(list, expected) << folder;
    }
}

TEST_F(FileRoutines, ListFilesInDirEmptiesTheListForAMissingOrEmptyFolder)
{
    std::vector<std::string> list = {"stale entry"};
    ListFilesInDir(Path("missing"), list);
    EXPECT_TRUE(list.empty());
    list = {"stale entry"};
    ListFilesInDir(FDir.string(), list);
    EXPECT_TRUE(list.empty());
    list = {"stale entry"};
    ListFilesInDir("", list);
    EXPECT_TRUE(list.empty());
}

TEST_F(FileRoutines, GetFileSizeGivesTheLowThirtyTwoBitsOrMinusOne)
{
    Write("empty", "");
    Write("five", "12345");
    fs::create_directories(FDir / "folder");
    EXPECT_EQ(GetFileSize(Path("missing")), -1);
    EXPECT_EQ(GetFileSize(""), -1);
    EXPECT_EQ(GetFileSize(Path("empty")), 0);
    EXPECT_EQ(GetFileSize(Path("five")), 5);
    EXPECT_EQ(GetFileSize(Path("folder")), 0);
    // Sparse files: only the low 32 bits count, as a signed number.
    Write("three-gib", "");
    fs::resize_file(FDir / "three-gib", 3ull << 30);
    // 3 GiB is 3221225472; read as a signed 32-bit number that is 3221225472 - 4294967296 =
    // -1073741824. A negative size therefore does not by itself mean a missing file; only -1 is
    // the failure value.
    EXPECT_EQ(GetFileSize(Path("three-gib")), -1073741824);
    Write("four-gib-and-three", "");
    fs::resize_file(FDir / "four-gib-and-three", (4ull << 30) + 3);
    EXPECT_EQ(GetFileSize(Path("four-gib-and-three")), 3);
}

TEST_F(FileRoutines, IsFileWritableProbesByCreatingAndDeleting)
{
    Write("settings.ini", "[Settings]\n");
    EXPECT_TRUE(IsFileWritable(Path("settings.ini")));
    // The probe deletes the file it has opened, even one that was there before, so a true answer
    // costs the old contents.
    EXPECT_FALSE(fs::exists(FDir / "settings.ini"));
    EXPECT_TRUE(IsFileWritable(Path("new.ini")));
    EXPECT_FALSE(fs::exists(FDir / "new.ini"));
    EXPECT_FALSE(IsFileWritable(Path("missing") + S + "x.ini"));
    fs::create_directories(FDir / "folder");
    EXPECT_FALSE(IsFileWritable(Path("folder")));
    EXPECT_TRUE(fs::is_directory(FDir / "folder"));
}

// The probe never writes through a name already there: a planted link leaves its target alone.
TEST_F(FileRoutines, WriteProbeFileCreatesOnlyAFreshFile)
{
    EXPECT_EQ(WriteProbeFile(Path("probe_0"), "data"), TProbe::Written);
    EXPECT_FALSE(fs::exists(FDir / "probe_0"));
    Write("taken", "keep");
    EXPECT_EQ(WriteProbeFile(Path("taken"), "data"), TProbe::Exists);
    EXPECT_EQ(fs::file_size(FDir / "taken"), 4u);
#ifndef _WIN32
    // The link dangles, because victim does not exist. Creating a file through it would make
    // victim appear, which the check below rules out.
    fs::create_symlink(FDir / "victim", FDir / "planted");
    EXPECT_EQ(WriteProbeFile(Path("planted"), "data"), TProbe::Exists);
    EXPECT_FALSE(fs::exists(FDir / "victim"));
#endif
    EXPECT_EQ(WriteProbeFile(Path("missing") + S + "probe", "data"), TProbe::Failed);
}

TEST_F(FileRoutines, IsFileWritableLeavesAReadOnlyFileUntouched)
{
    Write("settings.ini", "keep me");
    fs::permissions(FDir / "settings.ini",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Starts as the wrong answer, so the final check passes only if a probe really ran and
    // refused.
    bool writable = true;
#ifdef _WIN32
    // Wine run by root maps the attribute onto file modes, which root writes through.
    if (std::ofstream(FDir / "settings.ini", std::ios::app))
        GTEST_SKIP() << "this system lets a read-only file be written (Wine run by root?)";
    writable = IsFileWritable(Path("settings.ini"));
#else
    if (::geteuid() != 0)
    {
        writable = IsFileWritable(Path("settings.ini"));
    }
    else
    {
        // Root writes through file modes: probe from a child that has become an ordinary user.
        fs::permissions(FDir, fs::perms::all);
        // Giving up root cannot be undone, so it happens in a child process. The folder was opened
        // to everyone just before, which leaves the file's own mode as the reason for a refusal.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // The group goes first, because after setuid the process may no longer change it. The
            // child answers by exit code: 2 for could not drop, 1 for writable, 0 for not. _exit
            // keeps it from running the rest of the test program.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            ::_exit(IsFileWritable(Path("settings.ini")) ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The exit code means something only if the child ended by itself and not by a signal.
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 2)
            GTEST_SKIP() << "running as root and cannot drop to an ordinary user: root ignores file modes";
        writable = WEXITSTATUS(status) == 1;
    }
#endif
    EXPECT_FALSE(writable);
    EXPECT_EQ(Read("settings.ini"), "keep me");
}

TEST_F(FileRoutines, FolderFreeSpaceAsksTheFileSystemOfTheFolder)
{
    EXPECT_GT(FolderFreeSpace(FDir.string()), 0);
    EXPECT_GT(FolderFreeSpace(fs::temp_directory_path().string()), 0);
    // Failure is -1, which keeps it apart from 0 for a full disk.
    EXPECT_EQ(FolderFreeSpace(Path("missing")), -1);
    EXPECT_EQ(FolderFreeSpace(""), -1);
}

#ifdef _WIN32
TEST(DriveFreeSpace, LettersIgnoreCaseAndNonLettersFail)
{
    const std::int64_t lower = DriveFreeSpace('c');
    const std::int64_t upper = DriveFreeSpace('C');
    EXPECT_GT(lower, 0);
    // Other programs write to the drive between the two calls.
    EXPECT_LT(std::abs(lower - upper), std::int64_t{1} << 30);
    EXPECT_EQ(DriveFreeSpace('\\'), -1);
    EXPECT_GT(DriveFreeSpace('@'), 0);
}
#endif

} // namespace
