#include "graphics/TMetafileDrawing.h"

#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <stdexcept>

// A drawing past its limit of CPU time is given up with an error; it finishes on its own and
// gives its budget back then.
TEST(MetafileDrawing, SlowDrawingIsGivenUpAndItsBudgetComesBack)
{
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\">";
    for (int i = 0; i < 300; ++i)
        svg += "<circle cx=\"500\" cy=\"500\" r=\"" + QByteArray::number(10 + i % 480) +
               "\" fill=\"none\" stroke=\"#123456\" stroke-width=\"7\" stroke-dasharray=\"1,1\"/>";
    svg += "</svg>";
    TDecodeBudget budget(1 << 30);
    try
    {
        TMetafileDrawing::Draw(svg, QSize(1000, 1000), budget.Reserve(1000), std::chrono::milliseconds(1));
        ADD_FAILURE() << "drawn within a millisecond";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "The metafile takes too long to draw");
    }
    const QDeadlineTimer deadline(60000);
    while (budget.InUse() != 0 && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(budget.InUse(), 0);

    // Coordinates no drawing has are refused before anything is drawn.
    EXPECT_TRUE(TMetafileDrawing::HasAbsurdCoordinates(
        "<svg id=\"12345678901\"><ellipse cx=\"0\" rx=\"934721947.0000\"/></svg>"));
    EXPECT_TRUE(TMetafileDrawing::HasAbsurdCoordinates("<svg><path d=\"M 0 0 L 2e9 5\"/></svg>"));
    EXPECT_FALSE(TMetafileDrawing::HasAbsurdCoordinates(
        "<!DOCTYPE svg \"-//W3C//DTD SVG 20001102//EN\"><svg><g id=\"clip-1804289383\" "
        "clip-path=\"url(#clip-1804289383)\"><text x=\"9999999.5\">12345678901</text></g></svg>"));
}
