/*
 * Checks that saving settings never damages the file already there, in three situations: a full
 * disk, a read-only folder and a read-only file. Each test saves a first set, brings about the
 * obstacle, saves a second set and compares the file's text with the first. A full disk must raise
 * an error that names the file, while read-only targets are passed over silently. The fixture
 * records its mounts and undoes them in TearDown.
 */
#include "SettingsTestFolder.h"
#include "settings/TSettingsStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Root ignores file modes, so as root the tests use real mounts: a small tmpfs that fills up,
// and read-only remounts and bind mounts. Other users get the same cases from file modes.
class TSettingsStoreOnMountsTest : public TSettingsTestFolder
{
protected:
    // Unmounts in reverse order, as a later mount may lie on top of an earlier one. MNT_DETACH
    // takes a mount away even if it is still in use. The base class comes last, when the mounts
    // are gone and the folder is writable again.
    void TearDown() override
    {
        for (auto it = FMounts.rbegin(); it != FMounts.rend(); ++it)
            ::umount2(it->c_str(), MNT_DETACH);
        ::chmod(FFolder.c_str(), 0755);
        TSettingsTestFolder::TearDown();
    }

    static bool IsRoot() { return ::geteuid() == 0; }

    // Mounts a tmpfs of `bytes` on the test folder; false when mounting is refused.
    bool MountTmpfs(std::size_t bytes)
    {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", FFolder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            return false;
        // Recorded only after success, so TearDown does not try to unmount what was never mounted.
        FMounts.push_back(FFolder.string());
        return true;
    }

    // Makes `path` (the mounted folder or a file in it) read-only.
    bool MakeReadOnly(const std::string& path, bool isMountedFolder)
    {
        // Only a mount can be made read-only, so a plain file is first bound onto itself. That
        // bind is recorded at once and is undone even if the remount fails.
        if (!isMountedFolder)
        {
            if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
                return false;
            FMounts.push_back(path);
        }
        // MS_BIND together with MS_REMOUNT changes the flags of this one mount and not those of
        // the whole file system.
        return ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }

    std::string Ini() const { return PathOf("Changer.ini"); }

    // Stores a first set of settings and gives the file's text.
    std::string SaveFirst()
    {
        TSettings first;
        first.TempSaveDir = "/first";
        TSettingsStore(Ini()).Save(first, TWindowBounds{});
        return ReadText(Ini());
    }

    // Differs from the first set and is over 3000 characters long, so a partly written or replaced
    // file cannot pass for the old one.
    static TSettings Second()
    {
        TSettings second;
        second.TempSaveDir = "/second/" + std::string(3000, 's');
        second.Interval = 60000;
        return second;
    }

    std::vector<std::string> FMounts;
};

} // namespace

TEST_F(TSettingsStoreOnMountsTest, FullDiskKeepsThePreviousFileAndNamesIt)
{
    if (!IsRoot())
        GTEST_SKIP() << "filling a file system needs a tmpfs mount, which needs root";
    if (!MountTmpfs(64 * 1024))
        GTEST_SKIP() << "mounting a tmpfs was refused: " << std::strerror(errno);
    const std::string before = SaveFirst();
    // Makes sure the first save really stored something; otherwise comparing with `before` would
    // prove little.
    ASSERT_NE(before.find("TempSaveDir=/first\r\n"), std::string::npos);

    {
        const int fd = ::open(PathOf("filler").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(4096, 'f');
        // Writes until the file system takes no more. 64 KiB has room for at most 16 blocks of
        // 4096 bytes, so the loop ends quickly.
        while (::write(fd, block.data(), block.size()) > 0)
        {}
        ::close(fd);
    }

    try
    {
        TSettingsStore(Ini()).Save(Second(), TWindowBounds{});
        FAIL() << "no error on a full disk";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find(Ini()), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadText(Ini()), before);
    // The two entries are the filler and the ini file. A third would be a temporary file left by
    // the failed save.
    EXPECT_EQ(std::distance(fs::directory_iterator(FFolder), fs::directory_iterator()), 2)
        << "a sibling was left";
}

TEST_F(TSettingsStoreOnMountsTest, ReadOnlyFolderIsReadButNeverWritten)
{
    std::string before;
    if (IsRoot())
    {
        if (!MountTmpfs(64 * 1024))
            GTEST_SKIP() << "mounting a tmpfs was refused: " << std::strerror(errno);
        before = SaveFirst();
        // Only after SaveFirst(), which still has to write into the folder.
        ASSERT_TRUE(MakeReadOnly(FFolder.string(), true)) << std::strerror(errno);
    }
    else
    {
        before = SaveFirst();
        ASSERT_EQ(::chmod(FFolder.c_str(), 0555), 0);
    }

    // Unlike the full disk, a folder that cannot be written is no error: Save returns normally and
    // changes nothing.
    EXPECT_NO_THROW(TSettingsStore(Ini()).Save(Second(), TWindowBounds{}));
    EXPECT_EQ(ReadText(Ini()), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(FFolder), fs::directory_iterator()), 1);

    TSettings loaded;
    TWindowBounds bounds;
    // Reading must still work, and it finds the first set.
    TSettingsStore(Ini()).Load(loaded, bounds, 1920, 1080);
    EXPECT_EQ(loaded.TempSaveDir, "/first");
}

TEST_F(TSettingsStoreOnMountsTest, ReadOnlyFileIsLeftUntouched)
{
    const std::string before = SaveFirst();
    if (IsRoot())
    {
        if (!MakeReadOnly(Ini(), false))
            GTEST_SKIP() << "a read-only bind mount was refused: " << std::strerror(errno);
    }
    else
    {
        // The folder stays writable here, so the file could still be replaced by a rename. The
        // test demands that Save respects the file's own mode.
        ASSERT_EQ(::chmod(Ini().c_str(), 0444), 0);
    }

    EXPECT_NO_THROW(TSettingsStore(Ini()).Save(Second(), TWindowBounds{}));
    EXPECT_EQ(ReadText(Ini()), before);
    // A file bound onto itself is still one directory entry, so the count is 1 for root and for
    // other users.
    EXPECT_EQ(std::distance(fs::directory_iterator(FFolder), fs::directory_iterator()), 1);
}
