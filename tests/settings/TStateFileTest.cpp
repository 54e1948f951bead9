/*
 * Checks that a session state survives being turned into text and back, and that damaged text is
 * refused. The first two tests work in memory through Format and Parse; the last goes through
 * Write and Read on a real file and checks how the file's name is derived from the settings
 * file's.
 */
#include "settings/TStateFile.h"

#include "tests/settings/SettingsTestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

// Paths are bytes: line breaks, "%", spaces and bytes that are no UTF-8 come back as they were.
TEST(TStateFile, KeepsEveryValueAndAnyPath)
{
    TSessionState state;
    // The "%" matters because it also starts an escape in the written text: a literal one must
    // come back as itself. The empty last entry must still count as an entry.
    state.Entries = {"/pictures/a b.jpg", "/odd/line\nbreak\r.png", "/odd/100%.gif", "/latin1/\xE9t\xE9.bmp",
                     ""};
    state.ListFileName = "/lists/Summer.lst";
    state.ListSaved = true;
    state.Modified = true;
    state.Playing = true;
    // Too large for 32 bits, so a narrower type anywhere on the way would change it.
    state.NextChangeAt = 1766000000123;
    // The two orders get different values, so a mix-up between Order and TallOrder shows up below.
    state.Order.ChangeIndex = 3;
    state.Order.Current = 2;
    state.Order.Shuffle = true;
    state.Order.Round = {4, 2, 0, 1, 3};
    state.Order.RoundPosition = 2;
    state.Order.History = {1, 4, 2};
    state.Order.Forward = {0};
    state.EachMonitor = true;
    state.TallOrder.ChangeIndex = 2;
    state.TallOrder.Current = 1;
    state.TallOrder.History = {3, 1};
    // Negative numbers must pass as well; an untouched state also writes its current entry as -1.
    state.MonitorEntries = {2, -1, 1};

    const TSessionState back = TStateFile::Parse(TStateFile::Format(state));
    EXPECT_EQ(back.Entries, state.Entries);
    EXPECT_EQ(back.ListFileName, state.ListFileName);
    EXPECT_TRUE(back.ListSaved && back.Modified && back.Playing);
    EXPECT_EQ(back.NextChangeAt, state.NextChangeAt);
    EXPECT_EQ(back.Order.ChangeIndex, 3);
    EXPECT_EQ(back.Order.Current, 2);
    EXPECT_TRUE(back.Order.Shuffle);
    EXPECT_EQ(back.Order.Round, state.Order.Round);
    EXPECT_EQ(back.Order.RoundPosition, 2u);
    EXPECT_EQ(back.Order.History, state.Order.History);
    EXPECT_EQ(back.Order.Forward, state.Order.Forward);
    EXPECT_TRUE(back.EachMonitor);
    EXPECT_EQ(back.TallOrder.ChangeIndex, 2);
    EXPECT_EQ(back.TallOrder.Current, 1);
    EXPECT_EQ(back.TallOrder.History, state.TallOrder.History);
    EXPECT_EQ(back.MonitorEntries, state.MonitorEntries);
}

// Anything but a complete file of this format is refused as a whole; later keys are passed over.
TEST(TStateFile, RefusesDamagedFiles)
{
    TSessionState two;
    two.Entries = {"/a.png", "/b.png"};
    const std::string good = TStateFile::Format(two);
    EXPECT_EQ(TStateFile::Parse(good).Entries.size(), 2u);
    // Cuts off the closing "end\n", four characters, and puts it back after a key the parser does
    // not know.
    EXPECT_EQ(TStateFile::Parse(good.substr(0, good.size() - 4) + "later-key 5\nend\n").Entries.size(), 2u);
    // Each case copies the good text and spoils one thing: the first line, the length, the closing
    // "end", a number or an escape ("%G1" is not hexadecimal, "%4" is cut short). If a searched
    // text were missing, replace() would throw and fail the test. The zero bytes need their length
    // given, as a plain literal would end at the first.
    const std::string damaged[] = {
        "",
        "Orvane Wallpaper Changer state 2\nend\n",
        good.substr(0, good.size() / 2),
        good.substr(0, good.size() - 4),
        std::string(good).replace(good.find("playing 0"), 9, "playing x"),
        std::string(good).replace(good.find("current -1"), 10, "current 1z"),
        std::string(good).replace(good.find("/a.png"), 6, "/a%G1.png"),
        std::string(good).replace(good.find("/a.png"), 6, "/a.png%4"),
        std::string("\0\0\0\0", 4),
    };
    // An exception is the only accepted outcome; a partly filled state would fail the test.
    for (const std::string& text : damaged)
        EXPECT_THROW(TStateFile::Parse(text), std::runtime_error) << text;
}

using TStateFileFolder = TSettingsTestFolder;

TEST_F(TStateFileFolder, WritesBesideTheSettingsFile)
{
    EXPECT_EQ(StateFileNameFor("/opt/p/OrvaneWallpaperChanger.ini"), "/opt/p/OrvaneWallpaperChanger.state");
    EXPECT_EQ(StateFileNameFor("C:\\p\\Changer.ini"), "C:\\p\\Changer.state");
    EXPECT_EQ(StateFileNameFor("/p/settings"), "/p/settings.state");

    const TStateFile file(PathOf("OrvaneWallpaperChanger.state"));
    // Nothing has been written yet: a missing state file is an error, whereas a missing INI gives
    // start values.
    EXPECT_THROW(file.Read(), std::runtime_error);
    TSessionState one;
    one.Entries = {"/x.jpg"};
    file.Write(one);
    EXPECT_EQ(file.Read().Entries, std::vector<std::string>{"/x.jpg"});
}
