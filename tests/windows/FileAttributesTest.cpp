/*
 * Checks ListFilesInDir and GetFileSize against real files marked hidden, system and read-only.
 * The fixture builds a fresh folder with four files and two subfolders before each test, and
 * clears the attributes before deleting it afterwards. One test compares full paths; the other
 * changes the current directory, which belongs to the whole process and has to be put back.
 */
#include "utils/FileRoutines.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Files carrying the Windows attributes a plain folder walk could miss, and folders with them.
class FileAttributes : public testing::Test
{
protected:
    void SetUp() override
    {
        FDir = (fs::temp_directory_path() /
                ("orvane-attributes-" +
                 std::string(testing::UnitTest::GetInstance()->current_test_info()->name())))
                   .string();
        // Clears what an interrupted earlier run of the same test may have left behind.
        fs::remove_all(FDir);
        fs::create_directories(FDir);
        Make("plain.jpg", 0);
        Make("hidden.jpg", FILE_ATTRIBUTE_HIDDEN);
        Make("system.bmp", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);
        Make("readonly.png", FILE_ATTRIBUTE_READONLY);
        fs::create_directories(FDir + "\\sub");
        fs::create_directories(FDir + "\\hidden sub");
        SetFileAttributesA((FDir + "\\hidden sub").c_str(), FILE_ATTRIBUTE_HIDDEN);
    }
    void TearDown() override
    {
        // Windows refuses to delete a read-only file, so the attributes have to go first.
        for (const char* name : {"hidden.jpg", "system.bmp", "readonly.png"})
            SetFileAttributesA((FDir + "\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
        std::error_code ignored;
        fs::remove_all(FDir, ignored);
    }

    void Make(const char* name, DWORD attributes)
    {
        const std::string path = FDir + "\\" + name;
        // The temporary stream closes at the end of this statement, before the attributes are set;
        // its five bytes are the size the tests expect.
        std::ofstream(path, std::ios::binary) << "12345";
        if (attributes)
        {
            ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes));
            ASSERT_EQ(GetFileAttributesA(path.c_str()) & attributes, attributes) << name;
        }
    }

    std::string FDir;
};

} // namespace

TEST_F(FileAttributes, ListFilesInDirListsEveryFileWhateverItsAttributesAndNoFolder)
{
    std::vector<std::string> list;
    ListFilesInDir(FDir, list);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<std::string>{FDir + "\\hidden.jpg", FDir + "\\plain.jpg",
                                              FDir + "\\readonly.png", FDir + "\\system.bmp"}));
}

TEST_F(FileAttributes, GetFileSizeFindsHiddenFilesAndFoldersByRelativeName)
{
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(FDir.c_str()));
    EXPECT_EQ(GetFileSize("system.bmp"), 5);
    EXPECT_EQ(GetFileSize("readonly.png"), 5);
    EXPECT_EQ(GetFileSize("hidden sub"), 0);
    EXPECT_EQ(GetFileSize("missing.jpg"), -1);
    // Has to happen before TearDown: Windows does not remove a folder that is still a current
    // directory.
    SetCurrentDirectoryA(previous);
}
