/*
 * Covers the list file format in memory first, then on disk. FormatListFile and ParseListFile work
 * on strings alone, while WriteListFile and ReadListFile add the file access and its errors.
 */
#include "playlist/ListFile.h"

#include "tests/support/TTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// An empty line still gets its break, so a list of one empty line differs from an empty list.
TEST(ListFile, WritesCrLfAfterEveryLineAndNothingForNoLines)
{
    EXPECT_EQ(FormatListFile({}), "");
    EXPECT_EQ(FormatListFile({"/a.png", "", "/b c.jpg "}), "/a.png\r\n\r\n/b c.jpg \r\n");
}

// The inputs with a NUL pass their length explicitly, as a plain literal would end at it. In the
// first, the 9 bytes include c and d, which must not come back.
TEST(ListFile, ParsesEveryLineEnd)
{
    const struct
    {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},             // last line without a break
        {"a\r\n\r\nb\r\n", {"a", "", "b"}}, // an empty line inside stays
        {"a\n\rb", {"a", "", "b"}},         // LF then CR: two breaks
        {"\r\n", {""}},
        {std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}}, // the text ends at NUL
        {std::string("\0a", 2), {}},
        {" a \t\r\n", {" a \t"}}, // not trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseListFile(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

TEST(ListFile, RoundTripsThroughTheFileAndReportsUnreadableFiles)
{
    const TTestFolder folder("orvane-listfile");
    const fs::path& dir = folder.Path();
    const std::string path = (dir / "Summer.lst").string();
    const Lines lines = {"/pics/a.png", "relative/b.bmp", ""};
    WriteListFile(path, lines);
    // 11 + 14 + 0 characters and three two-byte breaks make 31. A text-mode write on Windows would
    // add bytes and show up here.
    EXPECT_EQ(fs::file_size(path), 31u);
    EXPECT_EQ(ReadListFile(path), lines);

    WriteListFile(path, {});
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_EQ(ReadListFile(path), Lines{});

    // A missing file and a folder must both raise an error that names the path.
    for (const std::string& bad : {(dir / "missing.lst").string(), dir.string()})
    {
        try
        {
            ReadListFile(bad);
            ADD_FAILURE() << "no error for " << bad;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
}
