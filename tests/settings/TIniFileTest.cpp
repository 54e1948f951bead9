/*
 * Pins down how INI text is parsed, how typed reads fall back to a default, and how written values
 * are laid out and quoted. Parsing is checked on literal texts; writing is checked on the exact
 * output, which is then parsed again to show that quoting and unquoting cancel out.
 */
#include "settings/TIniFile.h"

#include <gtest/gtest.h>

TEST(TIniFile, ReadsByTheProfileRules)
{
    const TIniFile ini("\xEF\xBB\xBF"
                       "Orphan=before any section\r\n"
                       "[ main ]\r\n"
                       "; a comment=not a key\r\n"
                       "\r\n"
                       "  SomeKey  =   spaced value  \r\n"
                       "Empty=\r\n"
                       "Quoted=\" kept blanks \"\r\n"
                       "Single='x'\r\n"
                       "Half=\"open\r\n"
                       "Dup=first\r\n"
                       "DUP=second\r\n"
                       "no equals sign\r\n"
                       "Equals=a=b\n"
                       "[Other]\n"
                       "SomeKey=other\n"
                       "[MAIN]\n"
                       "Later=shadowed by the first section\n");
    const std::string none = "<default>";
    EXPECT_EQ(ini.ReadString("Main", "somekey", none), "spaced value");
    EXPECT_EQ(ini.ReadString("MAIN", "SOMEKEY", none), "spaced value");
    EXPECT_EQ(ini.ReadString("Main", "Empty", none), "");
    EXPECT_EQ(ini.ReadString("Main", "Quoted", none), " kept blanks ");
    EXPECT_EQ(ini.ReadString("Main", "Single", none), "x");
    // A single opening quote has no partner, so nothing is stripped, unlike Quoted and Single,
    // which lose one matching pair.
    EXPECT_EQ(ini.ReadString("Main", "Half", none), "\"open");
    EXPECT_EQ(ini.ReadString("Main", "Dup", none), "first");
    EXPECT_EQ(ini.ReadString("Main", "Equals", none), "a=b");
    EXPECT_EQ(ini.ReadString("Main", "; a comment", none), none);
    // [MAIN] matches [ main ] once case and blanks are ignored, and the lookup stays in the first
    // match, so keys in the repeated section are not found.
    EXPECT_EQ(ini.ReadString("Main", "Later", none), none);
    EXPECT_EQ(ini.ReadString("Main", "Orphan", none), none);
    EXPECT_EQ(ini.ReadString("Other", "SomeKey", none), "other");
    EXPECT_EQ(ini.ReadString("Missing", "SomeKey", none), none);
}

TEST(TIniFile, IntegersAndBooleansFallBackToTheDefault)
{
    const TIniFile ini("[S]\nHex=$10\nNeg=-1\nTwo=2\nZero=0\nWord=true\nEmpty=\n");
    // The $ prefix marks hexadecimal: $10 is 16.
    EXPECT_EQ(ini.ReadInteger("S", "Hex", 7), 16);
    EXPECT_EQ(ini.ReadInteger("S", "Word", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "Missing", 7), 7);
    EXPECT_TRUE(ini.ReadBool("S", "Neg", false));
    EXPECT_TRUE(ini.ReadBool("S", "Two", false));
    EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
    // The same unreadable word is read with both defaults, which shows that the default is
    // returned and the word "true" has no meaning of its own.
    EXPECT_TRUE(ini.ReadBool("S", "Word", true));
    EXPECT_FALSE(ini.ReadBool("S", "Word", false));
    EXPECT_TRUE(ini.ReadBool("S", "Empty", true));
}

TEST(TIniFile, LongValuesAreCut)
{
    // The value is 2050 characters long; the reader keeps 2047, so exactly "bcd" is lost.
    const std::string longValue = std::string(2047, 'a') + "bcd";
    const TIniFile ini("[S]\r\nKey=" + longValue + "\r\n");
    EXPECT_EQ(ini.ReadString("S", "Key", ""), std::string(2047, 'a'));
}

TEST(TIniFile, WritesInOrderAndReadsBackEveryValue)
{
    // Reading trims outer blanks and strips one pair of matching quotes, so values with either
    // need an extra pair on writing. "quoted" becomes ""quoted"", while a"b goes out bare.
    const std::string values[] = {"plain",      "",         " leading", "trailing\t",
                                  "\"quoted\"", "'single'", "a\"b",     "x=y"};
    TIniFile ini;
    for (std::size_t i = 0; i < std::size(values); ++i)
        ini.WriteString("Values", "K" + std::to_string(i), values[i]);
    ini.WriteInteger("Numbers", "Negative", -5);
    ini.WriteBool("Numbers", "Yes", true);
    // Section and key match without regard to case. A match keeps its place and its first
    // spelling, so this changes K0 and adds neither a section nor a key.
    ini.WriteString("values", "k0", "replaced in place");
    ini.WriteString("VALUES", "Extra", "joins the first section");
    ini.WriteInteger("NUMBERS", "negative", 6);

    EXPECT_EQ(ini.Text(), "[Values]\r\n"
                          "K0=replaced in place\r\n"
                          "K1=\r\n"
                          "K2=\" leading\"\r\n"
                          "K3=\"trailing\t\"\r\n"
                          "K4=\"\"quoted\"\"\r\n"
                          "K5=\"'single'\"\r\n"
                          "K6=a\"b\r\n"
                          "K7=x=y\r\n"
                          "Extra=joins the first section\r\n"
                          "[Numbers]\r\n"
                          "Negative=6\r\n"
                          "Yes=1\r\n");

    const TIniFile back(ini.Text());
    // Starts at 1 because K0 no longer holds values[0].
    for (std::size_t i = 1; i < std::size(values); ++i)
    {
        SCOPED_TRACE(values[i]);
        EXPECT_EQ(back.ReadString("Values", "K" + std::to_string(i), "<missing>"), values[i]);
    }
}
