/*
 * Checks the string rules that turn a list's path into its name and back, and the object that
 * remembers the current list's file and whether it has changed. The rules run over tables of input
 * and result, the state over one sequence where each step builds on those before.
 */
#include "playlist/ListNames.h"
#include "playlist/TDocumentState.h"

#include <gtest/gtest.h>

TEST(ListNames, NameFromPath)
{
    // Slash, backslash and drive colon end the folder part, and just the last extension is cut, so
    // "a.b.lst" gives "a.b".
    const std::pair<std::string, std::string> cases[] = {
        {"Untitled", "Untitled"}, {"/home/u/Summer.lst", "Summer"}, {"D:\\My.Lists\\a.b.lst", "a.b"},
        {"/lists/.lst", ""},      {"/my.dir/noext", "noext"},       {"C:x.lst", "x"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(ListNameFromPath(path), name) << path;
}

TEST(ListNames, EnsureListExtension)
{
    // A capital ".LST" counts as the ending, but one in a folder's name does not, so
    // "/my.lst/list" still gets its own.
    const std::pair<std::string, std::string> cases[] = {
        {"/l/mylist", "/l/mylist.lst"},
        {"/l/mylist.LST", "/l/mylist.LST"},
        {"/l/mylist.txt", "/l/mylist.txt.lst"},
        {"/my.lst/list", "/my.lst/list.lst"},
        {".lst", ".lst"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(EnsureListExtension(in), out) << in;
}

TEST(ListNames, ValidNamesAndAmpersands)
{
    for (const char* bad : {"a/b", "a&b", "a\\b", "a:b", "*", "?", "\"", "<", ">", "|"})
        EXPECT_FALSE(IsValidListName(bad)) << bad;
    for (const char* good : {"", "my.list", "Holiday 2026", "a-b_c (1)"})
        EXPECT_TRUE(IsValidListName(good)) << good;
    EXPECT_EQ(StripAmpersands("&Sum&mer&&"), "Summer");
    EXPECT_EQ(ListPathFromName("/opt/orvane/", "my.list"), "/opt/orvane/my.list.lst");
    EXPECT_EQ(ListPathFromName("/opt/orvane/", ""), "/opt/orvane/.lst");
}

TEST(DocumentState, Transitions)
{
    TDocumentState doc;
    EXPECT_EQ(doc.ListName(), "Untitled");
    EXPECT_TRUE(doc.MarkModified());
    EXPECT_FALSE(doc.MarkModified()) << "the caption changes only once";
    doc.Saved("/l/Summer.lst");
    EXPECT_FALSE(doc.Modified());
    EXPECT_TRUE(doc.ListSaved());
    EXPECT_EQ(doc.ListName(), "Summer");
    doc.MarkModified();
    doc.Reset();
    EXPECT_FALSE(doc.Modified());
    EXPECT_FALSE(doc.ListSaved());
    EXPECT_EQ(doc.ListFileName(), "Untitled");
}
