#pragma once

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

// A fresh folder per test (tests run in parallel processes) with helpers for whole-file texts.
class TSettingsTestFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        FFolder = std::filesystem::temp_directory_path() /
                  (std::string("orvane-settings-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(FFolder);
        std::filesystem::create_directories(FFolder);
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(FFolder, ignored);
    }

    std::string PathOf(const std::string& name) const { return (FFolder / name).string(); }

    static void WriteText(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path FFolder;
};
