#include "utils/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(AtomicFile, ReplacesContentsAndLeavesNoSibling)
{
    const fs::path dir = fs::temp_directory_path() / "orvane-atomic-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "a.ini";
    WriteFileAtomically(file.string(), "first");
    WriteFileAtomically(file.string(), std::string("se\0cond", 7));
    EXPECT_EQ(ReadAll(file), std::string("se\0cond", 7));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST(AtomicFile, MissingFolderRaisesAnErrorNamingTheFile)
{
    const std::string path = (fs::temp_directory_path() / "orvane-no-such-dir" / "x.bmp").string();
    try
    {
        WriteFileAtomically(path, "data");
        FAIL() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
}
