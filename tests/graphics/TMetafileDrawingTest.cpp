#include "graphics/TMetafileDrawing.h"
#include "graphics/PreviewWorker.h"
#include "tests/support/ChildrenCpuSeconds.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QString SaveSvg(const QTemporaryDir& folder, const char* name, int circles)
{
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\">";
    for (int i = 0; i < circles; ++i)
        svg += "<circle cx=\"100\" cy=\"100\" r=\"" + QByteArray::number(10 + i % 90) +
               "\" fill=\"none\" stroke=\"#123456\" stroke-width=\"7\" stroke-dasharray=\"0.1,0.1\"/>";
    svg += "</svg>";
    QFile file(folder.filePath(QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size());
    return file.fileName();
}

} // namespace

// A drawing past its limit of CPU time ends its worker, well before the request's own limit
// would, and leaves nothing running; the next drawing gets a fresh worker.
TEST(MetafileDrawing, SlowDrawingEndsItsWorkerByItsOwnLimit)
{
    QTemporaryDir folder;
    // Tens of CPU seconds of tiny dashes, where the drawing's limit allows two.
    const QString slow = SaveSvg(folder, "slow.svg", 30000);
    const QString good = SaveSvg(folder, "good.svg", 1);
    TWorkerPool pool;
    const TPreviewDecode decode = WorkerPreview(pool);
    const double before = ChildrenCpuSeconds();
    try
    {
        (void)decode(slow.toStdString(), QSize(200, 200), 96);
        ADD_FAILURE() << "the slow drawing was drawn";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "The picture could not be decoded: the decoder stopped");
    }
    EXPECT_TRUE(pool.Running().empty());
    EXPECT_LT(ChildrenCpuSeconds() - before, PreviewCpuSeconds / 2.0);
    EXPECT_EQ(decode(good.toStdString(), QSize(200, 200), 96).Size, QSize(200, 200));
}

// Coordinates no drawing has are refused before anything is drawn.
TEST(MetafileDrawing, AbsurdCoordinatesAreFound)
{
    EXPECT_TRUE(TMetafileDrawing::HasAbsurdCoordinates(
        "<svg id=\"12345678901\"><ellipse cx=\"0\" rx=\"934721947.0000\"/></svg>"));
    EXPECT_TRUE(TMetafileDrawing::HasAbsurdCoordinates("<svg><path d=\"M 0 0 L 2e9 5\"/></svg>"));
    EXPECT_FALSE(TMetafileDrawing::HasAbsurdCoordinates(
        "<!DOCTYPE svg \"-//W3C//DTD SVG 20001102//EN\"><svg><g id=\"clip-1804289383\" "
        "clip-path=\"url(#clip-1804289383)\"><text x=\"9999999.5\">12345678901</text></g></svg>"));
}
