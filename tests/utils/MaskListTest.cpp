#include "utils/MaskList.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr const char* PictureMasks = "*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf";

struct TMaskCase
{
    const char* name;
    const char* masks;
    bool matches;
};

// Test names show the case, not its bytes: those hold addresses and padding, which differ
// between the run that lists the tests and the run of one.
void PrintTo(const TMaskCase& c, std::ostream* os)
{
    *os << c.name << " against " << c.masks;
}

class MaskListTable : public testing::TestWithParam<TMaskCase>
{};

TEST_P(MaskListTable, Matches)
{
    const TMaskCase& c = GetParam();
    EXPECT_EQ(MatchesMaskList(c.name, c.masks), c.matches)
        << '"' << c.name << "\" against \"" << c.masks << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaskListTable,
    testing::Values(
        TMaskCase{"C:\\Pics\\Beach.JPG", PictureMasks, true},
        TMaskCase{"/home/me/Pics/beach.Jpeg", PictureMasks, true},
        TMaskCase{"C:\\Pics\\notes.txt", PictureMasks, false},
        // The whole name must be accounted for.
        TMaskCase{"C:\\Pics\\Summer.jpg.bak", "*.jpg", false}, TMaskCase{"Summer.jpg", "Summer", false},
        // "*" spans separators and dots, also nothing at all.
        TMaskCase{"a\\b.c/d.e", "a*e", true}, TMaskCase{"ab", "a*b*", true}, TMaskCase{"", "*", true},
        TMaskCase{"abcabd", "*abd", true}, TMaskCase{"abcab", "*ab?d", false},
        // "?" is exactly one character.
        TMaskCase{"a.bmp", "?.bmp", true}, TMaskCase{".bmp", "?.bmp", false},
        TMaskCase{"ab.bmp", "?.bmp", false},
        // Sets, ranges, negation; case folding inside sets; "-" at an end is literal.
        TMaskCase{"x7.png", "x[0-9].png", true}, TMaskCase{"xa.png", "x[0-9].png", false},
        TMaskCase{"xa.png", "x[!0-9].png", true}, TMaskCase{"x7.png", "x[!0-9].png", false},
        TMaskCase{"Q", "[a-z]", true}, TMaskCase{"q", "[A-Z]", true}, TMaskCase{"B", "[abc]", true},
        TMaskCase{"-", "[a-]", true}, TMaskCase{"b", "[a-]", false}, TMaskCase{"a", "[]", false},
        TMaskCase{"*", "[*?]", true}, TMaskCase{"x", "[*?]", false},
        // A "[" without its "]" stands for itself.
        TMaskCase{"[ab", "[ab", true}, TMaskCase{"a", "[ab", false},
        // Only ASCII letters fold; other bytes (UTF-8 here) must be equal.
        TMaskCase{"\xC3\x89t\xC3\xA9.bmp", "\xC3\x89T\xC3\xA9.BMP", true},
        TMaskCase{"\xC3\xA9.bmp", "\xC3\x89.bmp", false}, TMaskCase{"\xC3\xA9.bmp", "?\xA9.bmp", true},
        // Empty pieces: a trailing ";" adds a mask that matches only the empty name.
        TMaskCase{"C:\\a.bmp", "*.jpg;", false}, TMaskCase{"", "*.jpg;", true}, TMaskCase{"", "", true},
        TMaskCase{"a", "", false}, TMaskCase{"", "*.jpg;;*.png", true},
        TMaskCase{"b.png", "*.jpg;;*.png", true},
        // Blanks are part of the mask.
        TMaskCase{"a.png", "*.jpg; *.png", false}, TMaskCase{" a.png", "*.jpg; *.png", true}));

TEST(FilterByMaskList, KeepsMatchesInOrderAndDropsTheRest)
{
    std::vector<std::string> list = {"C:\\Prog\\Holiday.LST", "C:\\Prog\\Holiday.lst.bak", "b.lst", "c.txt",
                                     "a.lst"};
    FilterByMaskList(list, "*.lst");
    EXPECT_EQ(list, (std::vector<std::string>{"C:\\Prog\\Holiday.LST", "b.lst", "a.lst"}));
    FilterByMaskList(list, "*.none");
    EXPECT_TRUE(list.empty());
}

} // namespace
