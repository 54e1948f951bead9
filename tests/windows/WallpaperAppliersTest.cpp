#include "wallpaper/desktop/CreateWallpaperApplier.h"
#include "wallpaper/desktop/win32/DesktopMonitors.h"
#include "wallpaper/desktop/win32/TActiveDesktopApplier.h"
#include "wallpaper/desktop/win32/TSystemParametersApplier.h"

#include "tests/windows/WineHost.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// A 1 x 1 32-bit BMP: enough for the shell to accept the file as a wallpaper.
void WriteTinyBmp(const fs::path& path)
{
    const unsigned char bmp[] = {
        'B', 'M', 58,   0,    0,    0,    0,    0,    0, 0, 54, 0, 0, 0, // file header
        40,  0,   0,    0,    1,    0,    0,    0,    1, 0, 0,  0, 1, 0,
        32,  0,   0,    0,    0,    0,    4,    0, // info header
        0,   0,   0x13, 0x0B, 0,    0,    0x13, 0x0B, 0, 0, 0,  0, 0, 0,
        0,   0,   0,    0,    0x20, 0x40, 0x80, 0}; // one pixel
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
}

// A value of the user's desktop settings in the profile.
std::string ProfileValue(const char* name)
{
    std::array<char, MAX_PATH> value{};
    DWORD size = static_cast<DWORD>(value.size() - 1);
    RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", name, RRF_RT_REG_SZ, nullptr, value.data(),
                 &size);
    return value.data();
}

std::string CurrentWallpaper()
{
    std::array<char, MAX_PATH> path{};
    SystemParametersInfoA(SPI_GETDESKWALLPAPER, static_cast<UINT>(path.size()), path.data(), 0);
    return path.data();
}

class WallpaperAppliers : public testing::Test
{
protected:
    void SetUp() override
    {
        // Test processes run in parallel: each gets a folder of its own.
        FDir = fs::temp_directory_path() /
               ("orvane-wallpaper-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(FDir);
        FBmp = (FDir / "OvWallpaperChanger_Tmp_Wallpaper.bmp").string();
        WriteTinyBmp(FBmp);
    }
    void TearDown() override { fs::remove_all(FDir); }

    fs::path FDir;
    std::string FBmp;
};

} // namespace

// The only test that changes the wallpaper; the user's own comes back at the end. The profile
// keeps it for the next login, in the style a bitmap of the screen's size needs: centred, not
// tiled.
TEST_F(WallpaperAppliers, ClassicCallSetsThePathTheSystemReadsBack)
{
    std::string previous = CurrentWallpaper();
    TSystemParametersApplier applier;
    applier.Apply(TWallpaper::SingleFile(FBmp, {}));
    EXPECT_EQ(CurrentWallpaper(), FBmp);
    EXPECT_EQ(ProfileValue("Wallpaper"), FBmp);
    EXPECT_EQ(ProfileValue("WallpaperStyle"), "0");
    EXPECT_EQ(ProfileValue("TileWallpaper"), "0");
    // Every change rewrites the same file: setting the same path again must go through too.
    WriteTinyBmp(FBmp);
    applier.Apply(TWallpaper::SingleFile(FBmp, {}));
    EXPECT_EQ(CurrentWallpaper(), FBmp);
    // A bitmap of several monitors spans them.
    TWallpaper spanned = TWallpaper::SingleFile(FBmp, {});
    spanned.Monitors.push_back(spanned.Monitors.front());
    applier.Apply(spanned);
    EXPECT_EQ(ProfileValue("WallpaperStyle"), "22");
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, previous.data(),
                          SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE);
}

TEST_F(WallpaperAppliers, ActiveDesktopRaisesWhenTheObjectRefuses)
{
    TActiveDesktopApplier applier;
    if (!RunningUnderWine())
    {
        EXPECT_NO_THROW(applier.Apply(TWallpaper::SingleFile(FBmp, {})));
        return;
    }
    // Wine's object exists but implements none of its methods: the failure must reach the caller
    // with a message that names the file (the system may have no text for the code itself).
    try
    {
        applier.Apply(TWallpaper::SingleFile(FBmp, {}));
        FAIL() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find(FBmp), std::string::npos) << e.what();
    }
}

TEST_F(WallpaperAppliers, ActiveDesktopRaisesWhenTheObjectIsMissing)
{
    if (!RunningUnderWine())
        GTEST_SKIP() << "unregisters the shell's class, which only a throw-away Wine prefix may lose";
    // Point the class at a server that is not there, and put the real one back afterwards.
    const char* key = "CLSID\\{75048700-EF1F-11D0-9888-006097DEACF9}\\InprocServer32";
    HKEY server = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, key, 0, KEY_READ | KEY_WRITE, &server), ERROR_SUCCESS);
    char original[MAX_PATH] = {};
    DWORD size = sizeof original - 1;
    ASSERT_EQ(RegQueryValueExA(server, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(original), &size),
              ERROR_SUCCESS);
    const char missing[] = "orvane-no-such-server.dll";
    RegSetValueExA(server, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(missing), sizeof missing);
    try
    {
        TActiveDesktopApplier().Apply(TWallpaper::SingleFile(FBmp, {}));
        ADD_FAILURE() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find(FBmp), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("(0x80004001)"), std::string::npos) << "the object was created";
    }
    RegSetValueExA(server, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(original),
                   static_cast<DWORD>(std::strlen(original) + 1));
    RegCloseKey(server);
}

TEST_F(WallpaperAppliers, ActiveDesktopRefusesAPathItWouldHaveToCut)
{
    const std::string longPath = FDir.string() + "\\" + std::string(300, 'a') + ".bmp";
    EXPECT_THROW(TActiveDesktopApplier().Apply(TWallpaper::SingleFile(longPath, {})), std::runtime_error);
}

// The monitors come from the display settings, in physical pixels, and the program's one
// monitor under Wine is the X screen.
TEST(WallpaperApplierChoice, MonitorsAreTheDisplaysInPhysicalPixels)
{
    const TMonitorLayout layout = DesktopMonitors();
    ASSERT_FALSE(layout.Monitors().empty());
    const TRect& primary = layout.Primary().Rect;
    EXPECT_EQ(primary.Left, 0);
    EXPECT_EQ(primary.Top, 0);
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    EXPECT_EQ(primary.Right, static_cast<std::int32_t>(mode.dmPelsWidth));
    EXPECT_EQ(primary.Bottom, static_cast<std::int32_t>(mode.dmPelsHeight));
}

TEST(WallpaperApplierChoice, ClassicModeIsTheSystemCallOtherwiseActiveDesktop)
{
    EXPECT_NE(dynamic_cast<TSystemParametersApplier*>(CreateWallpaperApplier(true).get()), nullptr);
    EXPECT_NE(dynamic_cast<TActiveDesktopApplier*>(CreateWallpaperApplier(false).get()), nullptr);
}
