/*
 * Checks how settings and window bounds pass between the program and its INI file. Some tests
 * write INI text into the fixture's folder, load it over start values and compare the fields;
 * others save and compare the exact text, or load it again. A new TSettingsStore is made for each
 * Load and Save, so only the files on disk carry anything from one call to the next. The last test
 * covers how the INI name is derived from the executable's path.
 */
#include "settings/TSettingsStore.h"

#include "SettingsTestFolder.h"
#include "settings/EConvertError.h"
#include "utils/ExecutablePath.h"

namespace fs = std::filesystem;

namespace {

// Expected for TempSaveName when the file has no such key; a key that is present but empty gives
// "" instead.
const std::string DefaultName = "OvWallpaperChanger_Tmp_Wallpaper.bmp";

// Puts [Main] before [Window]. Each key line passed in must bring its own "\r\n", or the section
// header that follows would be glued to it.
std::string IniText(const std::string& mainKeys, const std::string& windowKeys = "")
{
    return "[Main]\r\n" + mainKeys + "[Window]\r\n" + windowKeys;
}

class TSettingsStoreTest : public TSettingsTestFolder
{
protected:
    // Loads `text` as the settings file into a program at its start values.
    void LoadText(const std::string& text, int screenWidth = 1920, int screenHeight = 1080)
    {
        WriteText(Ini(), text);
        // Reset first because some tests load several texts in a row: a value left over from the
        // case before could otherwise pass for one read now.
        Settings = {};
        Bounds = {};
        TSettingsStore(Ini()).Load(Settings, Bounds, screenWidth, screenHeight);
    }

    std::string Ini() const { return PathOf("Changer.ini"); }

    TSettings Settings;
    TWindowBounds Bounds;
};

void ExpectStartValues(const TSettings& s)
{
    EXPECT_FALSE(s.StretchProportionally);
    EXPECT_EQ(s.Interval, 300000u);
    EXPECT_EQ(s.BGColor, 0);
    EXPECT_TRUE(s.ChangeOldFashioned);
    EXPECT_EQ(s.TempSaveDir, "");
    EXPECT_EQ(s.TempSaveName, DefaultName);
}

} // namespace

TEST_F(TSettingsStoreTest, NoFileGivesTheStartValuesAndACentredWindow)
{
    TSettings settings;
    TWindowBounds bounds;
    TSettingsStore(PathOf("none.ini")).Load(settings, bounds, 1920, 1080);
    ExpectStartValues(settings);
    // Half the screen less half the window: 960 - 357 = 603 across, 540 - 239 = 301 down.
    EXPECT_EQ(bounds.Left, 603);
    EXPECT_EQ(bounds.Top, 301);
    EXPECT_EQ(bounds.Width, 714);
    EXPECT_EQ(bounds.Height, 478);

    // Each half is truncated before the subtraction: 683 - 357, not 651 / 2.
    bounds = {.Left = 0, .Top = 0, .Width = 715, .Height = 479};
    // Without a file the size already held in `bounds` is kept and centred. Only Left shows the
    // rounding: Top is 383 - 239 = 144, and 288 / 2 gives 144 as well.
    TSettingsStore(PathOf("none.ini")).Load(settings, bounds, 1366, 767);
    EXPECT_EQ(bounds.Left, 326);
    EXPECT_EQ(bounds.Top, 144);
    EXPECT_FALSE(fs::exists(PathOf("none.ini")));
}

TEST_F(TSettingsStoreTest, IntervalIsLimitedToThirtySecondsToSixHours)
{
    // Numbers outside the range move to the nearer limit, while text that is no number gives the
    // start value 300000 instead. The value is limited as a signed one: "-1" ends at the lower
    // limit, and so does "$FFFFFFFF", which is -1 in 32 bits. Both "$" and "0x" mark hexadecimal;
    // 0x7530 is 30000 itself.
    const struct
    {
        const char* Text;
        std::uint32_t Interval;
    } cases[] = {
        {"1000", 30000}, {"-1", 30000},    {"86400000", 21600000}, {"0x7530", 30000}, {"abc", 300000},
        {"", 300000},    {"30000", 30000}, {"21600000", 21600000}, {"60000", 60000},  {"$FFFFFFFF", 30000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Text);
        LoadText(IniText(std::string("Interval=") + c.Text + "\r\n"));
        EXPECT_EQ(Settings.Interval, c.Interval);
    }
}

TEST_F(TSettingsStoreTest, BooleansReadAsIntegers)
{
    // Any number but zero is true. The same text goes to two keys with opposite start values,
    // which tells a zero that was read (false, false) from text that is no integer and falls back
    // to the start values (false, true).
    const struct
    {
        const char* Text;
        bool Stretch;
        bool OldFashioned;
    } cases[] = {
        {"2", true, true},     {"-1", true, true},   {"0", false, false}, {"$0", false, false},
        {"true", false, true}, {"yes", false, true}, {"", false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Text);
        LoadText(IniText(std::string("StretchProportionally=") + c.Text + "\r\nChangeOldFashioned=" + c.Text +
                         "\r\n"));
        EXPECT_EQ(Settings.StretchProportionally, c.Stretch);
        EXPECT_EQ(Settings.ChangeOldFashioned, c.OldFashioned);
    }
}

TEST_F(TSettingsStoreTest, ColourTextsReadTheSameAndAreWrittenBackByName)
{
    for (const char* text : {"clred", "$000000FF", "255", "0xFF"})
    {
        SCOPED_TRACE(text);
        LoadText(IniText(std::string("BGColor=") + text + "\r\n"));
        // The red part is the low byte of a colour, so pure red is 0x0000FF and 255 in decimal.
        EXPECT_EQ(Settings.BGColor, 0x0000FF);
        TSettingsStore(Ini()).Save(Settings, Bounds);
        // The line breaks on both sides make this match a whole line, so neither a longer value
        // nor a longer key name can satisfy it.
        EXPECT_NE(ReadText(Ini()).find("\r\nBGColor=clRed\r\n"), std::string::npos);
    }
}

TEST_F(TSettingsStoreTest, BadColourStopsTheLoadAfterTheKeysBeforeIt)
{
    for (const char* text : {"Red", ""})
    {
        SCOPED_TRACE(text);
        WriteText(Ini(), IniText(std::string("StretchProportionally=1\r\nInterval=60000\r\nBGColor=") + text +
                                     "\r\nChangeOldFashioned=0\r\nTempSaveDir=/tmp\r\nTempSaveName=x.bmp\r\n",
                                 "Left=1\r\nTop=2\r\nWidth=300\r\nHeight=200\r\n"));
        TSettings settings;
        // Differs from the start value 0, so the check below can tell a colour left alone from one
        // reset by the failed load.
        settings.BGColor = 0x00C08040;
        TWindowBounds bounds;
        try
        {
            TSettingsStore(Ini()).Load(settings, bounds, 1920, 1080);
            // Records the failure without leaving the loop body, so the checks after the catch
            // still run.
            ADD_FAILURE() << "no error";
        }
        catch (const EConvertError& e)
        {
            EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid integer value");
        }
        // The keys are applied one by one in file order of a save, with no rollback: the two
        // before BGColor hold their new values, and those after it keep what they had, although
        // the text gives them others.
        EXPECT_TRUE(settings.StretchProportionally);
        EXPECT_EQ(settings.Interval, 60000u);
        EXPECT_EQ(settings.BGColor, 0x00C08040);
        EXPECT_TRUE(settings.ChangeOldFashioned);
        EXPECT_EQ(settings.TempSaveDir, "");
        EXPECT_EQ(settings.TempSaveName, DefaultName);
        // The window section is not reached either. The bounds are not even centred: Left keeps
        // its start value and Width stays 714 instead of 300.
        EXPECT_EQ(bounds.Left, TWindowBounds{}.Left);
        EXPECT_EQ(bounds.Width, 714);

        // The next save replaces the bad text with the colour held.
        TSettingsStore(Ini()).Save(settings, bounds);
        // This colour has no name, so it is written as "$" and eight hexadecimal digits.
        EXPECT_NE(ReadText(Ini()).find("\r\nBGColor=$00C08040\r\n"), std::string::npos);
    }
}

TEST_F(TSettingsStoreTest, FileIsWrittenFromScratchWithTheTenKeysInOrder)
{
    // The old file has a comment, a foreign section, an extra key and the sections and keys in
    // reverse order. None of it may survive or influence the order of the new text.
    WriteText(Ini(), "; written by hand\r\n"
                     "[Foreign]\r\nKey=value\r\n"
                     "[Window]\r\nHeight=1\r\nWidth=2\r\nTop=3\r\nLeft=4\r\n"
                     "[Main]\r\nTempSaveName=a\r\nTempSaveDir=b\r\nChangeOldFashioned=0\r\nBGColor=clRed\r\n"
                     "Interval=60000\r\nStretchProportionally=1\r\nExtra=1\r\n");
    TSettings settings;
    settings.StretchProportionally = true;
    settings.Interval = 1800000;
    settings.BGColor = 0x00C08040;
    settings.TempSaveDir = "/home/me/Pictures";
    const TWindowBounds bounds{.Left = -8, .Top = 30, .Width = 800, .Height = 600};
    TSettingsStore(Ini()).Save(settings, bounds);
    EXPECT_EQ(ReadText(Ini()), "[Main]\r\n"
                               "StretchProportionally=1\r\n"
                               "Interval=1800000\r\n"
                               "BGColor=$00C08040\r\n"
                               "ChangeOldFashioned=1\r\n"
                               "TempSaveDir=/home/me/Pictures\r\n"
                               "TempSaveName=OvWallpaperChanger_Tmp_Wallpaper.bmp\r\n"
                               "[Window]\r\n"
                               "Left=-8\r\n"
                               "Top=30\r\n"
                               "Width=800\r\n"
                               "Height=600\r\n");
    // Counts the folder's entries. The INI must be the only one: a save leaves no temporary file
    // behind, and no options file while no zoom choice has been made.
    EXPECT_EQ(std::distance(fs::directory_iterator(FFolder), fs::directory_iterator()), 1);
}

TEST_F(TSettingsStoreTest, EverySavedValueReadsBack)
{
    TSettings saved;
    saved.StretchProportionally = true;
    // The upper limit itself, which the load must let through unchanged.
    saved.Interval = 21600000;
    saved.BGColor = static_cast<TColor>(0x8000001Au); // a system colour without a name
    saved.ChangeOldFashioned = false;
    saved.TempSaveDir = "/srv/wall papers/";
    // Blanks at both ends of a value must survive the round trip, although "key = 1" with blanks
    // around the sign is read as well.
    saved.TempSaveName = " leading and trailing blanks.bmp ";
    const TWindowBounds savedBounds{.Left = -5000, .Top = 99999, .Width = 1, .Height = 2};
    TSettingsStore(Ini()).Save(saved, savedBounds);

    TWindowBounds bounds;
    TSettingsStore(Ini()).Load(Settings, bounds, 1920, 1080);
    EXPECT_EQ(Settings.StretchProportionally, saved.StretchProportionally);
    EXPECT_EQ(Settings.Interval, saved.Interval);
    EXPECT_EQ(Settings.BGColor, saved.BGColor);
    EXPECT_EQ(Settings.ChangeOldFashioned, saved.ChangeOldFashioned);
    EXPECT_EQ(Settings.TempSaveDir, saved.TempSaveDir);
    EXPECT_EQ(Settings.TempSaveName, saved.TempSaveName);
    // Placement is applied as stored, even off the screen.
    EXPECT_EQ(bounds.Left, -5000);
    EXPECT_EQ(bounds.Top, 99999);
    EXPECT_EQ(bounds.Width, 1);
    EXPECT_EQ(bounds.Height, 2);
}

// The zoom choice has no key in the INI: it goes to the options file beside it, which is written
// once the choice has been made and read back with the INI.
TEST_F(TSettingsStoreTest, ZoomIsKeptInTheOptionsFileBesideTheIni)
{
    TSettings saved;
    TSettingsStore(Ini()).Save(saved, {});
    // A save with the zoom at its start value must not create the options file.
    EXPECT_FALSE(fs::exists(PathOf("Changer.options")));
    saved.Zoom = true;
    TSettingsStore(Ini()).Save(saved, {});
    EXPECT_EQ(ReadText(PathOf("Changer.options")), "[Display]\r\nZoom=1\r\n");
    EXPECT_EQ(ReadText(Ini()).find("Zoom"), std::string::npos);
    TSettingsStore(Ini()).Load(Settings, Bounds, 1920, 1080);
    EXPECT_TRUE(Settings.Zoom);
    // Zoom and StretchProportionally are separate settings; reading one must not switch the other
    // on.
    EXPECT_FALSE(Settings.StretchProportionally);

    saved.Zoom = false;
    TSettingsStore(Ini()).Save(saved, {});
    // Turning the zoom off again writes an explicit 0 into the existing file; the file is not
    // removed.
    EXPECT_EQ(ReadText(PathOf("Changer.options")), "[Display]\r\nZoom=0\r\n");
    TSettingsStore(Ini()).Load(Settings, Bounds, 1920, 1080);
    EXPECT_FALSE(Settings.Zoom);
}

TEST_F(TSettingsStoreTest, PresentEmptyStringsAndOverlongStrings)
{
    LoadText(IniText("TempSaveDir=\r\nTempSaveName=\r\n"));
    EXPECT_EQ(Settings.TempSaveDir, "");
    // An empty name that is present counts as a value, so the default name must not replace it.
    EXPECT_EQ(Settings.TempSaveName, "");

    // 2101 characters with the slash, of which the load keeps the first 2047 and drops the rest
    // without an error.
    const std::string longDir = "/" + std::string(2100, 'd');
    LoadText(IniText("TempSaveDir=" + longDir + "\r\n"));
    EXPECT_EQ(Settings.TempSaveDir, longDir.substr(0, 2047));
    EXPECT_EQ(Settings.TempSaveName, DefaultName);
}

TEST_F(TSettingsStoreTest, FileWrittenOnWindowsReadsTheSame)
{
    // Section and key names match in any mix of case, and a blank line between sections is passed
    // over. The backslash that ends TempSaveDir is an ordinary character: it must neither be lost
    // nor join the next line to this one. "$1E0" is 256 + 224 = 480.
    LoadText("[MAIN]\r\n"
             "stretchproportionally = 1\r\n"
             "INTERVAL=600000\r\n"
             "bgColor=clSkyBlue\r\n"
             "ChangeOldfashioned=0\r\n"
             "TempSaveDir=C:\\Documents and Settings\\me\\Local Settings\\Temp\\\r\n"
             "TEMPSAVENAME=wall.bmp\r\n"
             "\r\n"
             "[window]\r\n"
             "left=-1200\r\n"
             "TOP=40\r\n"
             "Width=640\r\n"
             "height=$1E0\r\n");
    EXPECT_TRUE(Settings.StretchProportionally);
    EXPECT_EQ(Settings.Interval, 600000u);
    EXPECT_EQ(Settings.BGColor, 0x00F0CAA6);
    EXPECT_FALSE(Settings.ChangeOldFashioned);
    EXPECT_EQ(Settings.TempSaveDir, "C:\\Documents and Settings\\me\\Local Settings\\Temp\\");
    EXPECT_EQ(Settings.TempSaveName, "wall.bmp");
    EXPECT_EQ(Bounds.Left, -1200);
    EXPECT_EQ(Bounds.Top, 40);
    EXPECT_EQ(Bounds.Width, 640);
    EXPECT_EQ(Bounds.Height, 480);
}

TEST_F(TSettingsStoreTest, MissingFolderIsLeftAloneQuietly)
{
    // The folder "gone" is never created, so the save cannot write here. It must give up without
    // an exception and without making the folder.
    const std::string ini = PathOf("gone/Changer.ini");
    EXPECT_NO_THROW(TSettingsStore(ini).Save(TSettings{}, TWindowBounds{}));
    EXPECT_FALSE(fs::exists(PathOf("gone")));
}

TEST(IniFileName, ExtensionIsReplacedOrAppended)
{
    // Only the last extension of the file name is replaced, so "changer.tar.gz" keeps its ".tar".
    // A dot in a folder name, as in "v1.2", is no extension, and ".ini" is then appended.
    const struct
    {
        const char* Exe;
        const char* Ini;
    } cases[] = {
        {"/opt/orvane/orvane-wallpaper-changer", "/opt/orvane/orvane-wallpaper-changer.ini"},
        {"/opt/orvane/Changer.exe", "/opt/orvane/Changer.ini"},
        {"/opt/orvane/changer.tar.gz", "/opt/orvane/changer.tar.ini"},
        {"/opt/v1.2/changer", "/opt/v1.2/changer.ini"},
        {"changer", "changer.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniFileNameFor(c.Exe), c.Ini) << c.Exe;
    const std::string exe = ExecutablePath();
#ifdef _WIN32
    // The last four characters are the ".exe" that gives way to ".ini".
    EXPECT_EQ(GetIniFileName(), exe.substr(0, exe.size() - 4) + ".ini");
#else
    // Holds as long as the test executable's own name has no dot; with one, the part after it
    // would be replaced.
    EXPECT_EQ(GetIniFileName(), exe + ".ini");
#endif
}
