/*
 * Checks which texts TryStrToInt accepts as a 32-bit integer and which it answers with an empty
 * optional, and that StrToInt raises EConvertError for a refused text. The accepted form is
 * leading blanks, one optional sign, an optional "$", "x" or "0x" prefix, then digits up to the
 * end.
 */
#include "settings/IntegerText.h"

#include "settings/EConvertError.h"

#include <climits>
#include <gtest/gtest.h>

TEST(IntegerText, AcceptedForms)
{
    // The sign stands before the prefix, so "-$10" is -16. Hexadecimal may use all 32 bits:
    // $80000014 is 2147483668, which wraps to -2147483628.
    const struct
    {
        const char* Text;
        std::int32_t Value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"   42", 42},
        {"+42", 42},
        {"-42", -42},
        {"007", 7},
        {"$1F", 31},
        {"$1f", 31},
        {"0x7530", 30000},
        {"0X7530", 30000},
        {"x10", 16},
        {"X10", 16},
        {"-$10", -16},
        {" -0x10", -16},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"$7FFFFFFF", INT_MAX},
        // Hexadecimal gives the bit pattern, so "$" + eight digits of any value reads back.
        {"$FFFFFFFF", -1},
        {"$80000014", static_cast<std::int32_t>(0x80000014u)},
        {"-$80000000", INT_MIN},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Text);
        const auto value = TryStrToInt(c.Text);
        // Must stop here when there is no value, because dereferencing an empty optional is
        // undefined.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.Value);
    }
}

TEST(IntegerText, RejectedForms)
{
    // Only blanks in front are skipped, so a tab or a trailing blank is refused. The range cases
    // lie just past the limits: 2147483648 is INT_MAX + 1, and $100000000 needs 33 bits.
    for (const char* text : {"",
                             " ",
                             "-",
                             "+",
                             "$",
                             "0x",
                             "x",
                             "--1",
                             "+-1",
                             "$$1",
                             "0xx1",
                             "$-1",
                             "$ 1",
                             "42 ",
                             "4 2",
                             "\t42",
                             "abc",
                             "true",
                             "1.5",
                             "1e3",
                             "12a",
                             "2147483648",
                             "-2147483649",
                             "$100000000",
                             "-$80000001",
                             "99999999999999999999"})
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TryStrToInt(text).has_value());
    }
}

TEST(IntegerText, StrToIntRaisesAConversionErrorQuotingTheText)
{
    EXPECT_EQ(StrToInt(" $10"), 16);
    try
    {
        StrToInt("Red");
        FAIL() << "no error";
    }
    catch (const EConvertError& e)
    {
        // The text is quoted as it was passed in.
        EXPECT_STREQ(e.what(), "'Red' is not a valid integer value");
    }
}
