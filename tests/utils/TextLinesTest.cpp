/*
 * Runs SplitTextLines over a table of texts: CR LF is one break, and a break at the very end adds
 * no empty last line.
 */
#include "utils/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace std::string_view_literals;

TEST(TextLines, SplitsAtEveryKindOfLineBreak)
{
    struct TCase
    {
        std::string_view Text;
        std::vector<std::string> Lines;
    };
    // The sv suffix keeps the zero byte in the view; splitting stops there, so "c" and "d" are not
    // returned.
    const TCase cases[] = {
        {"", {}},
        {"one line", {"one line"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}}, // LF CR is two breaks
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\r\nb\0c\r\nd"sv, {"a", "b"}},
        {"\0text"sv, {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SplitTextLines(c.Text), c.Lines) << '"' << c.Text << '"';
}
