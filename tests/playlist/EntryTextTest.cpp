/*
 * Pins down the size, file name and folder texts made from an entry. Each test walks literal
 * inputs, and the path test has a separate version for Windows, where drives and backslashes
 * change the splitting.
 */
#include "playlist/EntryText.h"

#include <gtest/gtest.h>

// Anything that rounds to zero shows no digit at all. 511 bytes stay below half a kilobyte, 512
// give 1, and 2560 / 1024 = 2.5 gives 3.
TEST(EntryText, KilobytesRoundHalfAwayFromZeroWithGroupedDigits)
{
    const struct
    {
        std::int32_t bytes;
        const char* text;
    } cases[] = {
        {0, " kB"},
        {400, " kB"},
        {511, " kB"},
        {512, "1 kB"},
        {2560, "3 kB"},
        {1536000, "1,500 kB"},
        {1024 * 999, "999 kB"},
        {1024 * 1000, "1,000 kB"},
        {2147483647, "2,097,152 kB"},
        {-1, " kB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KilobyteText(c.bytes, ","), c.text) << c.bytes;
    EXPECT_EQ(KilobyteText(1536000, "."), "1.500 kB");
    // The separator may be several bytes, here a UTF-8 no-break space. The literal is split
    // because \xA0 would otherwise take the digits 500 into its escape.
    EXPECT_EQ(KilobyteText(1536000, "\xC2\xA0"), "1\xC2\xA0"
                                                 "500 kB");
}

#ifndef _WIN32
TEST(EntryText, FileNameAndFolderKeepTheRootsSeparator)
{
    const struct
    {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"/home/pics/a.jpg", "a.jpg", "/home/pics"},
        {"/a.jpg", "a.jpg", "/"},
        {"a.jpg", "a.jpg", ""},
        {"/pics/", "", "/pics"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
    }
}
#else
TEST(EntryText, FileNameAndFolderKeepTheRootsSeparator)
{
    EXPECT_EQ(FolderPart("C:\\Pics\\a.jpg"), "C:\\Pics");
    EXPECT_EQ(FolderPart("C:\\a.jpg"), "C:\\");
    EXPECT_EQ(FileNamePart("C:a.jpg"), "a.jpg");
}
#endif
