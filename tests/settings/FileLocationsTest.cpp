/*
 * Checks where the program keeps its settings, list, state, thumbnail and wallpaper files, given
 * the executable's path, the user's folders and a system-install flag. The table test puts empty
 * settings files on disk before it calls ChooseFileLocations, so the answer depends on what exists
 * at that moment. The last test works on a TSettings object instead and follows the order of
 * preference inside WallpaperFolder.
 */
#include "settings/FileLocations.h"

#include "tests/settings/SettingsTestFolder.h"
#include "utils/FileRoutines.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class FileLocationsTest : public TSettingsTestFolder
{
protected:
    void SetUp() override
    {
        TSettingsTestFolder::SetUp();
        // The "missing" rows of the table rely on no folder of that name being created here.
        std::filesystem::create_directories(FFolder / "program");
        std::filesystem::create_directories(FFolder / "config");
        User = {PathOf("config"), PathOf("state"), PathOf("cache")};
    }

    std::string In(const std::string& folder, const std::string& name) const
    {
        return PathOf(folder) + PathSeparator() + name;
    }

    TUserFolders User;
};

} // namespace

// Beside the executable while its folder takes the settings file and the user's folder does not
// hold one already; a settings file beside it always wins; a folder it cannot write, or one of a
// system install, never does.
TEST_F(FileLocationsTest, ChoosesTheProgramFolderOrTheUsersFolders)
{
    struct TCase
    {
        const char* Name;
        const char* ProgramFolder;
        bool IniBeside;
        bool IniOfUser;
        bool PerUser;
        bool SystemInstall = false;
    };
    const TCase cases[] = {
        {"a fresh build or portable folder", "program", false, false, false},
        {"its own settings beside it", "program", true, false, false},
        {"settings in both places", "program", true, true, false},
        {"a folder that became writable later", "program", false, true, true},
        {"a folder that cannot be written", "missing", false, false, true},
        {"one that cannot be written, once its user settings exist", "missing", false, true, true},
        {"a system install its administrator can write", "program", false, false, true, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The rows share one test folder, so settings files left by the row before have to go
        // first. Removing a path that does not exist is no error.
        std::filesystem::remove(In("program", "Changer.ini"));
        std::filesystem::remove(In("config", "Changer.ini"));
        if (c.IniBeside)
            WriteText(In("program", "Changer.ini"), "");
        if (c.IniOfUser)
            WriteText(In("config", "Changer.ini"), "");

        // The executable is not created; its path supplies the folder and the base name, so
        // Changer.exe leads to Changer.ini.
        const TFileLocations files =
            ChooseFileLocations(In(c.ProgramFolder, "Changer.exe"), User, c.SystemInstall);
        EXPECT_EQ(files.PerUser, c.PerUser);
        if (c.PerUser)
        {
            EXPECT_EQ(files.IniFile, In("config", "Changer.ini"));
            EXPECT_EQ(files.ListFolder, PathOf("config") + PathSeparator());
            EXPECT_EQ(files.StateFile, In("state", "Changer.state"));
            EXPECT_EQ(files.ThumbnailCache, In("cache", "Changer.thumbnails"));
            EXPECT_EQ(files.WallpaperFolder, PathOf("cache") + PathSeparator());
        }
        else
        {
            EXPECT_EQ(files.IniFile, In(c.ProgramFolder, "Changer.ini"));
            EXPECT_EQ(files.ListFolder, PathOf(c.ProgramFolder) + PathSeparator());
            EXPECT_EQ(files.StateFile, In(c.ProgramFolder, "Changer.state"));
            EXPECT_EQ(files.ThumbnailCache, In(c.ProgramFolder, "Changer.thumbnails"));
            EXPECT_EQ(files.WallpaperFolder, files.ListFolder);
        }
    }
}

// Where the platform names no folder of the user's, the program stays beside its executable.
TEST_F(FileLocationsTest, StaysBesideTheExecutableWithoutUserFolders)
{
    // With user folders given, "missing" leads to PerUser in the table above; here the empty
    // TUserFolders decides. A name without an extension still gets .ini.
    const TFileLocations files = ChooseFileLocations(In("missing", "Changer"), TUserFolders{});
    EXPECT_FALSE(files.PerUser);
    EXPECT_EQ(files.IniFile, In("missing", "Changer.ini"));
}

TEST(WallpaperFolder, IsTheChosenFolderTheDefaultOrTheProgramsFolder)
{
    // One object is filled step by step, from the weakest source to the strongest: TempSaveDir
    // wins over DefaultSaveDir. A missing separator is added at the end, and one already there is
    // not doubled.
    TSettings settings;
    const std::string separator(1, PathSeparator());
    EXPECT_EQ(WallpaperFolder(settings).back(), PathSeparator());
    settings.DefaultSaveDir = "cache" + separator;
    EXPECT_EQ(WallpaperFolder(settings), "cache" + separator);
    settings.TempSaveDir = "chosen";
    EXPECT_EQ(WallpaperFolder(settings), "chosen" + separator);
}
