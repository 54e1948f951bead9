/*
 * Runs the Xfce applier against a live xfconf store and reads the result back with xfconf-query. A
 * test clears the stored backdrops, seeds the properties the desktop is supposed to know, applies
 * a wallpaper and compares the stored values. All of them work on the same channel, so they must
 * not run at the same time against one store, and each has to begin with ClearBackdrops to be free
 * of what the previous one left.
 */
#include "DesktopTestSupport.h"

#include "wallpaper/desktop/posix/TXfceApplier.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace {
const char* const Channel = "xfce4-desktop";

void ClearBackdrops()
{
    try
    {
        RunProgram({"xfconf-query", "-c", Channel, "-p", "/backdrop", "-r", "-R"});
    }
    catch (const std::runtime_error&)
    {
        // nothing stored yet
    }
}

// Creates the property with a placeholder value. Seeding comes before Apply because the applier
// updates the backdrops it finds stored and raises when there are none.
void Seed(const std::string& property)
{
    RunProgram({"xfconf-query", "-c", Channel, "-p", property, "-n", "-t", "string", "-s", "/old.png"});
}

// The output keeps its final newline, which is why the expected values end in \n.
std::string Stored(const std::string& property)
{
    return RunProgram({"xfconf-query", "-c", Channel, "-p", property});
}
} // namespace

// Every monitor and workspace the desktop knows gets the path; other backdrop keys stay.
TEST(XfceApplier, EveryMonitorAndWorkspace)
{
    ClearBackdrops();
    const std::string a = "/backdrop/screen0/monitorVirtual-1/workspace0/last-image";
    const std::string b = "/backdrop/screen0/monitorHDMI-2/workspace3/last-image";
    const std::string style = "/backdrop/screen0/monitorVirtual-1/workspace0/image-style";
    Seed(a);
    Seed(b);
    // An image path is no real style; it merely shows whether the applier touched the key.
    Seed(style);
    TXfceApplier().Apply(TWallpaper::SingleFile("/tmp/orvane wall.bmp", {}));
    EXPECT_EQ(Stored(a), "/tmp/orvane wall.bmp\n");
    EXPECT_EQ(Stored(b), "/tmp/orvane wall.bmp\n");
    EXPECT_EQ(Stored(style), "/old.png\n");
}

// Two monitors: each output's backdrops get its own file on every workspace; a monitor the
// layout does not know gets the primary's, and a style spanning every monitor becomes zoom.
TEST(XfceApplier, EachMonitorItsOwnFile)
{
    ClearBackdrops();
    const std::string left0 = "/backdrop/screen0/monitorDUMMY0/workspace0/last-image";
    const std::string left1 = "/backdrop/screen0/monitorDUMMY0/workspace1/last-image";
    const std::string right0 = "/backdrop/screen0/monitorDUMMY1/workspace0/last-image";
    const std::string gone = "/backdrop/screen0/monitor0/workspace0/last-image";
    const std::string rightStyle = "/backdrop/screen0/monitorDUMMY1/workspace0/image-style";
    const std::string leftStyle = "/backdrop/screen0/monitorDUMMY0/workspace0/image-style";
    for (const auto& property : {left0, left1, right0, gone})
        Seed(property);
    // Style 6 is the one that spans all monitors and must come back as 5; style 3 below must stay
    // as it is.
    RunProgram({"xfconf-query", "-c", Channel, "-p", rightStyle, "-n", "-t", "int", "-s", "6"});
    RunProgram({"xfconf-query", "-c", Channel, "-p", leftStyle, "-n", "-t", "int", "-s", "3"});
    TWallpaper wallpaper;
    // The primary monitor is listed second on purpose: taking the first entry for the unknown
    // monitor0 would store DUMMY1's file and fail.
    wallpaper.Monitors = {{{"DUMMY1", {1920, 0, 3200, 1024}, false}, {}, "/tmp/w.monitor-DUMMY1.bmp"},
                          {{"DUMMY0", {0, 0, 1920, 1080}, true}, {}, "/tmp/w.monitor-DUMMY0.bmp"}};
    TXfceApplier().Apply(wallpaper);
    EXPECT_EQ(Stored(left0), "/tmp/w.monitor-DUMMY0.bmp\n");
    EXPECT_EQ(Stored(left1), "/tmp/w.monitor-DUMMY0.bmp\n");
    EXPECT_EQ(Stored(right0), "/tmp/w.monitor-DUMMY1.bmp\n");
    EXPECT_EQ(Stored(gone), "/tmp/w.monitor-DUMMY0.bmp\n");
    EXPECT_EQ(Stored(rightStyle), "5\n");
    EXPECT_EQ(Stored(leftStyle), "3\n");
}

TEST(XfceApplier, NoBackdropRaises)
{
    ClearBackdrops();
    try
    {
        TXfceApplier().Apply(TWallpaper::SingleFile("/tmp/orvane.bmp", {}));
        ADD_FAILURE() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        // The message has to name xfdesktop, so that the user learns which program is concerned.
        EXPECT_NE(std::string(e.what()).find("xfdesktop"), std::string::npos) << e.what();
    }
}

// The desktop keeps UTF-8 strings: a Latin-1 name goes by a link that names its bytes exactly.
TEST(XfceApplier, NameThatIsNotUtf8GoesByALink)
{
    ClearBackdrops();
    const std::string property = "/backdrop/screen0/monitor0/workspace0/last-image";
    Seed(property);
    // The byte 0xE9 followed by a space is not valid UTF-8. The file itself is never created, as
    // the link only has to name it.
    const std::string path = MakeTempFolder() + "/caf\xe9 wall.bmp";
    TXfceApplier().Apply(TWallpaper::SingleFile(path, {}));
    std::string stored = Stored(property);
    ASSERT_FALSE(stored.empty());
    // Drops the newline, which would otherwise become part of the path given to readlink.
    stored.pop_back();
    EXPECT_TRUE(g_utf8_validate(stored.data(), static_cast<gssize>(stored.size()), nullptr)) << stored;
    char linked[4096] = {};
    // readlink adds no terminator, so one byte of the zeroed buffer is held back for it. It
    // returns -1 if the stored path is not a link.
    ASSERT_GT(::readlink(stored.c_str(), linked, sizeof linked - 1), 0) << stored;
    EXPECT_EQ(std::string(linked), path);
}
