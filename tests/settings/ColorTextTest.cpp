/*
 * Checks the conversion between colour values and their text in both directions. ColorToString
 * prefers a name from the ColorNames table and otherwise writes "$" with eight hexadecimal digits;
 * StringToColor reads both forms and other integer spellings, and raises EConvertError for the
 * rest.
 */
#include "settings/ColorText.h"

#include "settings/EConvertError.h"

#include <gtest/gtest.h>
#include <set>

TEST(ColorText, NameTableIsTheStoredOne)
{
    const auto names = ColorNames();
    ASSERT_EQ(names.size(), 49u);
    EXPECT_STREQ(names.front().Name, "clBlack");
    EXPECT_STREQ(names.back().Name, "clWindowText");
    std::set<TColor> values;
    for (const TColorName& entry : names)
    {
        SCOPED_TRACE(entry.Name);
        // insert() reports false for a value already seen. Two names with one value would make the
        // way from value to name ambiguous, and one of them could not survive the round trip
        // below.
        EXPECT_TRUE(values.insert(entry.Value).second) << "value shared";
        EXPECT_EQ(ColorToString(entry.Value), entry.Name);
        EXPECT_EQ(StringToColor(entry.Name), entry.Value);
    }
}

TEST(ColorText, WrittenForms)
{
    const struct
    {
        TColor Color;
        const char* Text;
    } cases[] = {
        {0x000000, "clBlack"},
        {0x0000FF, "clRed"},
        {0xC0DCC0, "clMoneyGreen"},
        {static_cast<TColor>(0x80000014u), "clBtnHighlight"},
        {0x1FFFFFFF, "clNone"},
        {0x20000000, "clDefault"},
        {0x00C08040, "$00C08040"},
        {0x00000001, "$00000001"},
        {0x00ABCDEF, "$00ABCDEF"},
        // A system colour without a name keeps its eight digits and reads back.
        {static_cast<TColor>(0x8000001Au), "$8000001A"},
        {-1, "$FFFFFFFF"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Text);
        // Both directions are checked on the same pair, so whatever is written must read back to
        // the same 32 bits, including -1 as $FFFFFFFF.
        EXPECT_EQ(ColorToString(c.Color), c.Text);
        EXPECT_EQ(StringToColor(c.Text), c.Color);
    }
}

TEST(ColorText, ReadForms)
{
    // Names match in any letter case, and 12615744 is the decimal form of 0x00C08040.
    const struct
    {
        const char* Text;
        TColor Color;
    } cases[] = {
        {"clred", 0x0000FF},
        {"CLRED", 0x0000FF},
        {"$000000FF", 0x0000FF},
        {"255", 0x0000FF},
        {"0x00C08040", 0x00C08040},
        {"12615744", 0x00C08040},
        {"cl3ddkshadow", static_cast<TColor>(0x80000015u)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(StringToColor(c.Text), c.Color);
    }
}

TEST(ColorText, TextThatIsNeitherNameNorIntegerRaises)
{
    // The blank after "clRed " is not trimmed, so the name does not match and the text is judged
    // as an integer. The message quotes the text unchanged.
    const struct
    {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"Red", "'Red' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {"clRed ", "'clRed ' is not a valid integer value"},
        {"$GG", "'$GG' is not a valid integer value"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Text);
        try
        {
            StringToColor(c.Text);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << "no error";
        }
        catch (const EConvertError& e)
        {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
}
