#include "graphics/posix/TEmfDecoder.h"

#include "tests/graphics/MetafileFixtures.h"

#include <gtest/gtest.h>

TEST(EmfDecoder, GlyphIndexTextIsLeftOut)
{
    // Glyph numbers of a font we do not have cannot become characters; the picture still draws.
    const TMetafileSvg svg = TEmfDecoder::ToSvg(GlyphIndexTextEmf(), 96);
    EXPECT_EQ(svg.Size, QSize(100, 50));
    EXPECT_TRUE(svg.Svg.contains("<![CDATA[]]>")) << svg.Svg.toStdString();
}
