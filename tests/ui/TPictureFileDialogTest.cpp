/*
 * Drives the picture file dialog as a user would, by typing names, clicking and pressing keys, and
 * checks what its preview pane shows. The fixture writes real picture files and broken ones into a
 * temporary folder, which the dialog then opens. Decoding ends some time after a selection, so the
 * tests wait for the preview's Shown signal before they look at the picture, the size text or the
 * grabbed pixels. One test passes the dialog a preview that decodes through a worker pool; the
 * others use the default.
 */
#include "ui/TPictureFileDialog.h"
#include "graphics/TPictureLoader.h"
#include "tests/support/ExifSegment.h"
#include "ui/TPicturePreview.h"
#include "utils/TWorkerPool.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct PictureFileDialogTest : ::testing::Test
{
    QTemporaryDir Dir;

    // Without a format the suffix of the name decides how the picture is written. Naming one
    // allows a file whose content does not match its suffix, such as PNG data called
    // "really-png.bmp".
    QString Picture(const QString& name, QSize size, QColor colour, const char* format = nullptr)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = Dir.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    QString Broken(const QString& name)
    {
        const QString path = Dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // A correct PNG signature with plain text after it: the file looks like a picture from its
        // first eight bytes, but has no image data. The file is closed on return, so the text is
        // on disk before the path is used.
        file.write("\x89PNG\r\n\x1a\n and then nothing of a picture");
        return path;
    }
};

// Types the name of `path` (in the dialog's folder) and waits until the preview has shown it or
// given up on it.
void Select(TPictureFileDialog& dialog, const QString& path)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->clear();
    // Attached before the typing, so a signal sent while the keys are handled is counted. The
    // check of the count below is needed for that case, as wait() alone would wait for a further
    // signal.
    QSignalSpy shown(dialog.Preview(), &TPicturePreview::Shown);
    QTest::keyClicks(edit, QFileInfo(path).fileName());
    ASSERT_EQ(dialog.Preview()->Path(), path);
    ASSERT_TRUE(shown.count() > 0 || shown.wait(10000));
}

// How much of the grabbed pane is the colour.
int Pixels(const QImage& shot, QColor colour)
{
    // Counts exact matches only, which suits the flat colours of PNG files; JPEG changes colours
    // slightly and needs a tolerance.
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += shot.pixelColor(x, y) == colour;
    return n;
}

bool MessageBoxShown()
{
    // A message box is a window of its own even when it has a parent, so it is found among the
    // top-level widgets. One that exists but is hidden does not count.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(widget) && widget->isVisible())
            return true;
    return false;
}

} // namespace

TEST_F(PictureFileDialogTest, PreviewBesideTheListShowsTheSelectedPictureFittedWithItsSize)
{
    const QString large = Picture(QStringLiteral("large.png"), QSize(1600, 1200), Qt::red);
    const QString small = Picture(QStringLiteral("small.jpg"), QSize(50, 40), Qt::blue);
    TPictureFileDialog dialog(nullptr, QStringLiteral("Add image files"), Dir.path(),
                              TPictureLoader::DialogFilter());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    TPicturePreview& preview = *dialog.Preview();
    const auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(preview.isVisible());
    for (const char* name : {"listView", "treeView"}) // whichever shows the files
    {
        const auto* view = dialog.findChild<QAbstractItemView*>(QLatin1String(name));
        if (view->isVisible())
        {
            // Both edges are converted to the dialog's coordinates, since the view and the preview
            // need not share a parent.
            EXPECT_GE(preview.mapTo(&dialog, QPoint(0, 0)).x(),
                      view->mapTo(&dialog, QPoint(view->width(), 0)).x());
        }
    }
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog)); // the preview needs the toolkit's own

    Select(dialog, large);
    EXPECT_EQ(preview.SizeText(), u"1600x1200"_s);
    EXPECT_EQ(preview.PictureSize(), QSize(1600, 1200));
    // Decoded only as large as the pane, and drawn within it.
    EXPECT_LE(preview.Picture().width(), preview.width() * preview.devicePixelRatioF());
    QImage shot = preview.grab().toImage();
    const int red = Pixels(shot, Qt::red);
    // The pane's size is not fixed here, so the bounds are loose: more than a third shows that the
    // picture was enlarged to a good part of the pane, less than the whole that it did not cover
    // everything.
    EXPECT_GT(red, shot.width() * shot.height() / 3);
    EXPECT_LT(red, shot.width() * shot.height());

    // Small pictures keep their own size.
    Select(dialog, small);
    EXPECT_EQ(preview.SizeText(), u"50x40"_s);
    shot = preview.grab().toImage();
    EXPECT_EQ(Pixels(shot, Qt::red), 0);
    int blue = 0;
    // The small picture is a JPEG, so its blue is matched by thresholds. The expected count is 50
    // * 40 = 2000 pixels, give or take 200; a picture stretched to the pane would go far beyond
    // that.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            blue += qBlue(shot.pixel(x, y)) > 200 && qRed(shot.pixel(x, y)) < 60;
    EXPECT_NEAR(blue, 50 * 40, 200);
}

// The preview decodes in a worker process as the program's does (this test executable started
// again, where a picture named "decoder-aborts" makes the decoder abort): a decoder's fault is
// one more broken file.
TEST_F(PictureFileDialogTest, BrokenFileShowsNoPictureAndNoMessage)
{
    const QString good = Picture(QStringLiteral("good.png"), QSize(300, 200), Qt::red);
    // Declared before the dialog, so it outlives the preview that decodes through it.
    TWorkerPool decoders;
    TPictureFileDialog dialog(nullptr, QStringLiteral("Add image files"), Dir.path(),
                              TPictureLoader::DialogFilter(), WorkerPreview(decoders));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    TPicturePreview& preview = *dialog.Preview();
    // Four ways to fail: a signature with no picture under a matching and a wrong suffix, sound
    // PNG data under a BMP name, and a picture that ends the decoder. The last two are red, so
    // they would show up in the pixel count if they were drawn.
    QStringList broken{Broken(QStringLiteral("broken.png")), Broken(QStringLiteral("jpeg.jpg")),
                       Picture(QStringLiteral("really-png.bmp"), QSize(30, 30), Qt::red, "PNG"),
                       Picture(QStringLiteral("decoder-aborts.png"), QSize(30, 30), Qt::red)};
    for (const QString& bad : broken)
    {
        SCOPED_TRACE(bad.toStdString());
        // Fills the pane with red first, so that an empty pane afterwards is the work of the
        // broken file and any remains of the old picture are counted.
        Select(dialog, good);
        ASSERT_FALSE(preview.Picture().isNull());
        Select(dialog, bad);
        EXPECT_TRUE(preview.Picture().isNull());
        EXPECT_EQ(preview.SizeText(), QString());
        EXPECT_EQ(Pixels(preview.grab().toImage(), Qt::red), 0);
        EXPECT_FALSE(MessageBoxShown());
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST_F(PictureFileDialogTest, AClickOnAFilePreviewsItAndALaterSelectionWins)
{
    // The names put this file in the first row and the small one below it, so a click on row 0 and
    // one Down key select them in that order.
    const QString first = Picture(QStringLiteral("a-first.png"), QSize(2000, 1500), Qt::red);
    const QString second = Picture(QStringLiteral("b-second.png"), QSize(64, 32), Qt::blue);
    TPictureFileDialog dialog(nullptr, QStringLiteral("Add image files"), Dir.path(),
                              TPictureLoader::DialogFilter());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_TRUE(list && model);
    QRect item;
    // The file model reads the folder in the background: a click makes sense only once both rows
    // are there and the first has a place on screen.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        item = list->visualRect(list->model()->index(0, 0, list->rootIndex()));
        return !item.isEmpty() && list->model()->rowCount(list->rootIndex()) == 2;
    }));

    // The large picture is still decoding when the small one is chosen: only the small one shows.
    QSignalSpy shown(dialog.Preview(), &TPicturePreview::Shown);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(dialog.Preview()->Path(), first);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(dialog.Preview()->Path(), second);
    // The first signal must already belong to the small picture; if the large one were still
    // reported, the size text would read 2000x1500.
    ASSERT_TRUE(shown.wait(10000));
    EXPECT_EQ(dialog.Preview()->SizeText(), u"64x32"_s);
}

// A photo its metadata turns previews upright, with its upright size.
TEST_F(PictureFileDialogTest, TurnedPhotoPreviewsUpright)
{
    // Stored lying, 80 wide and 60 high. Orientation 6 asks for a quarter turn, so the preview
    // must report 60x80. The JPEG is made in memory because the orientation is added to its bytes
    // before they are written.
    QImage stored(80, 60, QImage::Format_RGB32);
    stored.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(stored.save(&buffer, "JPEG"));
    const std::string turned = WithExifOrientation(jpeg.toStdString(), 6);
    const QString path = Dir.filePath(u"turned.jpg"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(turned.data(), static_cast<qint64>(turned.size()));
    file.close();
    TPictureFileDialog dialog(nullptr, QStringLiteral("Add image files"), Dir.path(),
                              TPictureLoader::DialogFilter());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    Select(dialog, path);
    EXPECT_EQ(dialog.Preview()->SizeText(), u"60x80"_s);
    EXPECT_LT(dialog.Preview()->Picture().width(), dialog.Preview()->Picture().height());
}
