/*
 * Pins the text ProgramVersion returns, so a new version needs this changed too.
 */
#include "utils/Version.h"

#include <gtest/gtest.h>

#include <string>

TEST(Version, IsTheReleasedOne)
{
    EXPECT_EQ(std::string(ProgramVersion()), "1.1");
}
