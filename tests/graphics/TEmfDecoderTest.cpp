#include "graphics/posix/TEmfDecoder.h"

#include "tests/graphics/MetafileFixtures.h"

#include <QFile>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <stdexcept>

TEST(EmfDecoder, GlyphIndexTextIsLeftOut)
{
    // Glyph numbers of a font we do not have cannot become characters; the picture still draws.
    const TMetafileSvg svg = TEmfDecoder::ToSvg(GlyphIndexTextEmf(), 96);
    EXPECT_EQ(svg.Size, QSize(100, 50));
    EXPECT_TRUE(svg.Svg.contains("<![CDATA[]]>")) << svg.Svg.toStdString();
}

// Text whose font the translator looks up (a file found by fuzzing): the translator's call that
// ends fontconfig does nothing, so the configuration the toolkit holds is still the current one.
// Were it ended, fontconfig would abort on the caches still held, or make a new configuration.
TEST(EmfDecoder, FontLookupLeavesFontconfigStanding)
{
    QFile file(QStringLiteral(ORVANE_EMF_FIXTURES_DIR "/font-lookup.emf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    FcConfig* const held = FcConfigReference(nullptr);
    try
    {
        (void)TEmfDecoder::ToSvg(data, 96);
    }
    catch (const std::runtime_error&)
    {}
    EXPECT_EQ(FcConfigGetCurrent(), held);
    FcConfigDestroy(held);
}
