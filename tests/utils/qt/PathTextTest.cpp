#include "utils/qt/PathText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// A name the toolkit could not decode comes back from a dialog with U+FFFD for its stray bytes:
// its real bytes are found again among its folder's entries, part by part.
TEST(PathText, ToolkitNamesFindTheirBytesAgain)
{
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    const std::string folder = base + "/Fotos \xe9t\xe9", file = folder + "/caf\xe9.png";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    std::ofstream(file) << "x";
    const QString shown = DecodePath(file);
    EXPECT_TRUE(shown.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(ToolkitPathBytes(shown), file);
    // Plain names, and names of nothing, pass as they are.
    EXPECT_EQ(ToolkitPathBytes(dir.path() + u"/plain.png"_s), base + "/plain.png");
    EXPECT_EQ(ToolkitPathBytes(QStringLiteral("/nowhere/caf\uFFFD.png")), "/nowhere/caf\xef\xbf\xbd.png");
}
