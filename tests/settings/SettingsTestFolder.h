/*
 * Gives each test its own folder, named after the running suite and test so that two tests do not
 * share one, plus byte-exact text helpers. The folder is made before the test body and released
 * after it.
 */
#pragma once

#include "tests/support/TTestFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>

// A fresh folder per test with helpers for whole-file texts.
class TSettingsTestFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        FTestFolder.emplace(std::string("orvane-settings-") + info->test_suite_name() + "-" + info->name());
        FFolder = FTestFolder->Path();
    }

    void TearDown() override { FTestFolder.reset(); }

    std::string PathOf(const std::string& name) const { return (FFolder / name).string(); }

    static void WriteText(const std::string& path, const std::string& text)
    {
        // Binary mode keeps \r\n as given; text mode on Windows would turn each \n into \r\n and
        // upset whole-file comparisons.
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

private:
    std::optional<TTestFolder> FTestFolder;
};
