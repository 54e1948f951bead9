#include "utils/Autostart.h"

#include "tests/support/TTestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifndef _WIN32
namespace {

// The entry goes to a configuration folder of the test's own.
struct AutostartTest : ::testing::Test
{
    TTestFolder Folder{"orvane-autostart"};
    std::filesystem::path Config = Folder.Path() / "config";
    void SetUp() override { ::setenv("XDG_CONFIG_HOME", Config.c_str(), 1); }
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }
    static std::string Text(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

} // namespace

// The entry runs this program with the start argument, in the folder the base-directory rules
// name; a path with spaces and quotes is quoted as desktop entries quote; one with "%", which
// GLib's sessions cannot start, is refused before anything is written; the desktop's own switch
// counts; off removes the entry.
TEST_F(AutostartTest, WritesChecksAndRemovesTheEntry)
{
    const std::string program = "/opt/My \"Own\" $Changer 100/OrvaneWallpaperChanger";
    EXPECT_EQ(AutostartLocation().rfind(Config.string() + "/autostart/", 0), 0u);
    EXPECT_FALSE(AutostartEnabled(program));
    SetAutostart(true, program);
    EXPECT_TRUE(AutostartEnabled(program));
    EXPECT_FALSE(AutostartEnabled("/elsewhere/OrvaneWallpaperChanger"));
    const std::string text = Text(AutostartLocation());
    EXPECT_NE(
        text.find("\nExec=\"/opt/My \\\\\"Own\\\\\" \\\\$Changer 100/OrvaneWallpaperChanger\" --autostart\n"),
        std::string::npos)
        << text;

    std::ofstream(AutostartLocation(), std::ios::app) << "Hidden=true\n";
    EXPECT_FALSE(AutostartEnabled(program));
    SetAutostart(true, program);
    EXPECT_TRUE(AutostartEnabled(program));

    SetAutostart(false, program);
    EXPECT_FALSE(std::filesystem::exists(AutostartLocation()));
    EXPECT_FALSE(AutostartEnabled(program));
    SetAutostart(false, program); // nothing left to remove

    EXPECT_THROW(SetAutostart(true, "/opt/line\nbreak/OrvaneWallpaperChanger"), std::runtime_error);
    EXPECT_THROW(SetAutostart(true, "/opt/\xE9t\xE9/OrvaneWallpaperChanger"), std::runtime_error);
    EXPECT_THROW(SetAutostart(true, "/opt/100%/OrvaneWallpaperChanger"), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(AutostartLocation()));
}
#else
// The user's Run key, in the test prefix's registry.
TEST(Autostart, WritesChecksAndRemovesTheRunValue)
{
    const std::string program = "C:\\Program Files\\Orvane\\OrvaneWallpaperChanger.exe";
    SetAutostart(false, program);
    EXPECT_FALSE(AutostartEnabled(program));
    SetAutostart(true, program);
    EXPECT_TRUE(AutostartEnabled(program));
    EXPECT_FALSE(AutostartEnabled("C:\\elsewhere\\OrvaneWallpaperChanger.exe"));
    SetAutostart(false, program);
    EXPECT_FALSE(AutostartEnabled(program));
}
#endif
