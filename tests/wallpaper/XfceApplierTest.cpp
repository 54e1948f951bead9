#include "DesktopTestSupport.h"

#include "wallpaper/desktop/TXfceApplier.h"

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

void Seed(const std::string& property)
{
    RunProgram({"xfconf-query", "-c", Channel, "-p", property, "-n", "-t", "string", "-s", "/old.png"});
}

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
    Seed(style);
    TXfceApplier().Apply(TWallpaper::SingleFile("/tmp/orvane wall.bmp", {}));
    EXPECT_EQ(Stored(a), "/tmp/orvane wall.bmp\n");
    EXPECT_EQ(Stored(b), "/tmp/orvane wall.bmp\n");
    EXPECT_EQ(Stored(style), "/old.png\n");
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
        EXPECT_NE(std::string(e.what()).find("xfdesktop"), std::string::npos) << e.what();
    }
}

// The desktop keeps UTF-8 strings: a Latin-1 name goes by a link that names its bytes exactly.
TEST(XfceApplier, NameThatIsNotUtf8GoesByALink)
{
    ClearBackdrops();
    const std::string property = "/backdrop/screen0/monitor0/workspace0/last-image";
    Seed(property);
    const std::string path = MakeTempFolder() + "/caf\xe9 wall.bmp";
    TXfceApplier().Apply(TWallpaper::SingleFile(path, {}));
    std::string stored = Stored(property);
    ASSERT_FALSE(stored.empty());
    stored.pop_back();
    EXPECT_TRUE(g_utf8_validate(stored.data(), static_cast<gssize>(stored.size()), nullptr)) << stored;
    char linked[4096] = {};
    ASSERT_GT(::readlink(stored.c_str(), linked, sizeof linked - 1), 0) << stored;
    EXPECT_EQ(std::string(linked), path);
}
