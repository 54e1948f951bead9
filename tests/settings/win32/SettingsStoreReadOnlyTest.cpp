/*
 * Checks that a settings file that cannot be replaced makes Save give up without throwing. Each
 * case saves once, blocks the file by attribute or by an open handle, then saves a different value
 * and compares the text.
 */
#include "settings/TSettingsStore.h"
#include "tests/settings/SettingsTestFolder.h"

#include <windows.h>

namespace fs = std::filesystem;

namespace {

class TSettingsStoreReadOnlyTest : public TSettingsTestFolder
{
protected:
    std::string Ini() const { return PathOf("Changer.ini"); }

    std::string SaveFirst()
    {
        TSettings first;
        first.TempSaveDir = "C:\\first";
        TSettingsStore(Ini()).Save(first, TWindowBounds{});
        return ReadText(Ini());
    }

    void ExpectSecondSaveLeavesTheFile(const std::string& before)
    {
        TSettings second;
        second.TempSaveDir = "C:\\second";
        EXPECT_NO_THROW(TSettingsStore(Ini()).Save(second, TWindowBounds{}));
        EXPECT_EQ(ReadText(Ini()), before);
        // Only the settings file may remain: a temporary file left by the failed save would make
        // the count 2.
        EXPECT_EQ(std::distance(fs::directory_iterator(FFolder), fs::directory_iterator()), 1);
    }
};

} // namespace

TEST_F(TSettingsStoreReadOnlyTest, ReadOnlyFileIsLeftUntouched)
{
    const std::string before = SaveFirst();
    ASSERT_TRUE(SetFileAttributesA(Ini().c_str(), FILE_ATTRIBUTE_READONLY));
    ExpectSecondSaveLeavesTheFile(before);
    // DeleteFile refuses a read-only file, so the attribute is cleared to leave it removable.
    SetFileAttributesA(Ini().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(TSettingsStoreReadOnlyTest, FileHeldOpenByAnotherProgramIsLeftUntouched)
{
    const std::string before = SaveFirst();
    // Sharing only reads lets ReadText still open the file, while opening it for writing, deleting
    // it or renaming it fails until the handle is closed.
    HANDLE held = CreateFileA(Ini().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ExpectSecondSaveLeavesTheFile(before);
    CloseHandle(held);
}
