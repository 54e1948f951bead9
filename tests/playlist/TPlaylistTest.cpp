/*
 * Drives a playlist with picture files written to a temporary directory and checks the records,
 * thumbnails, refusal messages and modified flag that come out. Each test gets its own fixture,
 * whose playlist reports through signals: a change of the modified flag raises a counter, and a
 * refusal is passed to scripted dialogs whose texts the test reads back. AddImage is checked
 * straight after the call, while AddImages needs WaitForIntake before its results can be checked.
 */
#include "playlist/TPlaylist.h"
#include "playlist/TDocumentState.h"
#include "playlist/TThumbnailer.h"
#include "tests/support/TScriptedDialogs.h"
#include "tests/support/WaitForIntake.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class PlaylistTest : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    TDocumentState Document;
    TScriptedDialogs Dialogs;
    int Captions = 0;
    // Declared last because it is built on Document and its handlers use Dialogs and Captions.
    // Members are destroyed in reverse order, so the playlist and its connections go before what
    // they refer to.
    TPlaylist Playlist{Document};

    PlaylistTest()
    {
        QObject::connect(&Playlist, &TPlaylist::ModifiedChanged, &Playlist, [this] { ++Captions; });
        // Refusals show as the main window shows them.
        QObject::connect(&Playlist, &TPlaylist::Refused, &Playlist, [this](const QString& message) {
            Dialogs.Message(nullptr, QMessageBox::Critical, QString(), message, QMessageBox::Ok,
                            QMessageBox::Ok);
        });
    }

    // With a null format Qt chooses the encoder from the name's extension. The save is checked
    // with EXPECT, since ASSERT cannot be used in a function that returns a value.
    QString Picture(const QString& name, const QImage& image, const char* format = nullptr)
    {
        // In the system's own form, as the program keeps names.
        const QString path = QDir::toNativeSeparators(Dir.filePath(name));
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    QString Solid(const QString& name, int w, int h, QColor color = Qt::red)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(color);
        return Picture(name, image);
    }
    // Writes a file whose content is no picture, whatever its name claims. The local QFile closes
    // on return, so the bytes are on disk before a caller passes the path on.
    QString Text(const QString& name)
    {
        const QString path = QDir::toNativeSeparators(Dir.filePath(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        return path;
    }
    QStringList MessageTexts() const { return Dialogs.MessageTexts(); }
};

// Leaves a tolerance because JPEG is lossy and pure red may come back slightly changed.
bool IsRed(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}
// Exact, unlike IsRed: the white is painted around or behind the picture rather than decoded from
// it.
bool IsWhite(QRgb p)
{
    return p == qRgb(255, 255, 255);
}

} // namespace

TEST_F(PlaylistTest, WidePictureFillsTheMiddleBandOfAWhiteThumbnail)
{
    for (const QString& name : {u"wide.png"_s, u"wide.jpg"_s})
    {
        SCOPED_TRACE(name.toStdString());
        // Empties the list left by the previous round, so that row 0 is this round's picture.
        Playlist.ClearList();
        Playlist.AddImage(Solid(name, 1920, 1080));
        ASSERT_EQ(Playlist.Model().Count(), 1);
        const TItemInfo& info = Playlist.Model().Info(0);
        EXPECT_EQ(info.ImageSize, (TPoint{1920, 1080}));
        EXPECT_EQ(info.FileSize, QFileInfo(Dir.filePath(name)).size());
        // Only the picture's band is kept; the list shows it on white.
        EXPECT_EQ(info.Thumbnail.size(), QSize(98, 55));
        // Scaled to 98 wide, 1080 rows become 98 * 1080 / 1920, about 55. The 43 rows left over
        // put 21 above the picture and 22 below.
        EXPECT_EQ(info.ThumbnailAt, QPoint(0, 21));
        const QImage t = TThumbnailer::Square(info);
        ASSERT_EQ(t.size(), QSize(98, 98));
        // (0, 21, 98, 76): rows 21 to 75 hold the picture.
        for (int x : {0, 49, 97})
        {
            EXPECT_TRUE(IsWhite(t.pixel(x, 20))) << x;
            EXPECT_TRUE(IsRed(t.pixel(x, 21))) << x;
            EXPECT_TRUE(IsRed(t.pixel(x, 75))) << x;
            EXPECT_TRUE(IsWhite(t.pixel(x, 76))) << x;
        }
    }
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(PlaylistTest, SmallIconIsStretchedOverTheWholeThumbnailWithTransparencyWhite)
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    // The painter is a temporary, so it has finished with the icon by the end of this statement,
    // before the icon is saved. The left 16 columns become red and the right 16 stay transparent.
    QPainter(&icon).fillRect(0, 0, 16, 32, Qt::red);
    for (const QString& name : {u"icon.ico"_s, u"half.png"_s})
        Playlist.AddImage(Picture(name, icon));
    ASSERT_EQ(Playlist.Model().Count(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const TItemInfo& info = Playlist.Model().Info(i);
        EXPECT_EQ(info.ImageSize, (TPoint{32, 32}));
        EXPECT_TRUE(IsRed(info.Thumbnail.pixel(0, 0)));
        // The 32 columns stretch to 98, so the colour edge falls at 16 * 98 / 32 = 49. Columns 48
        // and 50 lie on either side of it.
        EXPECT_TRUE(IsRed(info.Thumbnail.pixel(48, 97)));
        EXPECT_TRUE(IsWhite(info.Thumbnail.pixel(50, 0)));
        EXPECT_TRUE(IsWhite(info.Thumbnail.pixel(97, 97)));
    }
}

TEST_F(PlaylistTest, FailedImageShowsOneBoxAddsNothingAndStillMarksModified)
{
    // Three different failures: an extension that is not known, a file that was never created, and
    // a known extension over content that does not decode.
    const QString bad[] = {Text(u"notes.txt"_s), QDir::toNativeSeparators(Dir.filePath(u"missing.png"_s)),
                           Text(u"photo.jpg"_s)};
    // A copy keeps the bytes, so this is a real JPEG under a BMP name. Its refusal shows that the
    // extension decides which decoder is used.
    QFile::copy(Solid(u"real.jpg"_s, 8, 8), Dir.filePath(u"jpeg-named.bmp"_s));
    for (const QString& path : bad)
        Playlist.AddImage(path);
    Playlist.AddImage(Dir.filePath(u"jpeg-named.bmp"_s));
    EXPECT_EQ(Playlist.Model().Count(), 0);
    // The reason follows on a line of its own: the extension, the file system's (in the system's
    // words), the damage.
    const QString expected[] = {
        u"Invalid Image: \r"_s + bad[0] + u"\rUnknown picture file extension \"txt\""_s,
        u"Invalid Image: \r"_s + bad[1] + u"\rCannot open the file"_s,
        u"Invalid Image: \r"_s + bad[2] + u"\rThe file is damaged: its JPG picture could not be decoded"_s,
        u"Invalid Image: \r"_s + QDir::toNativeSeparators(Dir.filePath(u"jpeg-named.bmp"_s)) +
            u"\rThe file is damaged or is not a valid BMP file"_s};
    const QStringList texts = MessageTexts();
    ASSERT_EQ(texts.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(i == 1 ? texts[i].startsWith(expected[i]) : texts[i] == expected[i])
            << texts[i].toStdString();
    EXPECT_EQ(Dialogs.Messages.front().Icon, QMessageBox::Critical);
    EXPECT_TRUE(Document.Modified());
    EXPECT_EQ(Captions, 1); // composed once, on the change from false to true
}

TEST_F(PlaylistTest, WhileAListLoadsAddingLeavesTheModifiedFlag)
{
    Document.SetLoading(true);
    Playlist.AddImage(Solid(u"a.png"_s, 4, 4));
    Playlist.AddImage(Text(u"b.txt"_s));
    EXPECT_EQ(Playlist.Model().Count(), 1);
    EXPECT_FALSE(Document.Modified());
    EXPECT_EQ(Captions, 0);
}

TEST_F(PlaylistTest, SameFileTwiceDeleteOutOfRangeAndClear)
{
    const QString a = Solid(u"a.png"_s, 4, 4);
    Playlist.AddImage(a);
    Playlist.AddImage(a);
    ASSERT_EQ(Playlist.Model().Count(), 2);
    // QImage shares its pixels between copies, so differing addresses show that the second entry
    // has a thumbnail of its own.
    EXPECT_NE(Playlist.Model().Info(0).Thumbnail.constBits(), Playlist.Model().Info(1).Thumbnail.constBits());
    // With two rows the valid indexes are 0 and 1. Those just outside on either side must be
    // ignored.
    Playlist.DeleteItem(-1);
    Playlist.DeleteItem(2);
    EXPECT_EQ(Playlist.Model().Count(), 2);
    Playlist.ClearList();
    EXPECT_EQ(Playlist.Model().Count(), 0);
    EXPECT_TRUE(Document.Modified()); // kept by ClearList
}

TEST_F(PlaylistTest, DeletingRowsGoesFromTheLastToTheFirst)
{
    for (const QString& name : {u"0.png"_s, u"1.png"_s, u"2.png"_s, u"3.png"_s, u"4.png"_s})
        Playlist.AddImage(Solid(name, 4, 4));
    // The adds above set the flag. Without this reset the check after the empty deletion would
    // fail, and the last check would prove nothing.
    Document.Saved("/tmp/x.lst"); // unmodified again
    Playlist.DeleteRows({});
    EXPECT_FALSE(Document.Modified());
    // Deleting in the order given would shift rows: after 3 and 0 are gone, row 1 is 2.png,
    // leaving 1.png and 4.png. Going 3, 1, 0 leaves 2.png and 4.png.
    Playlist.DeleteRows({3, 0, 1});
    EXPECT_EQ(Playlist.Model().DisplayPaths(),
              (QStringList{QDir::toNativeSeparators(Dir.filePath(u"2.png"_s)),
                           QDir::toNativeSeparators(Dir.filePath(u"4.png"_s))}));
    EXPECT_TRUE(Document.Modified());
}

TEST_F(PlaylistTest, ParallelIntakeAppliesEntriesAndErrorsInListOrder)
{
    QStringList paths;
    // Entries 1, 4, 7 and 10 are damaged, the other eight good. Each good picture has its own
    // width, so a record attached to the wrong path would show.
    for (int i = 0; i < 12; ++i)
        paths << (i % 3 == 1 ? Text(QStringLiteral("bad%1.jpg").arg(i))
                             : Solid(QStringLiteral("p%1.png").arg(i), 40 + i, 30));
    std::vector<int> after, countAfter;
    std::vector<std::string> bytes;
    for (const QString& path : paths)
        bytes.push_back(path.toStdString());
    // Connected after the playlist's own handler: each entry is in the model when it is told.
    QObject::connect(&Playlist.Intake(), &TImageIntake::EntryReady, &Playlist,
                     [&](int k, const std::string&, const TIntakeResult&) {
                         after.push_back(k);
                         countAfter.push_back(Playlist.Model().Count());
                     });
    // The handler above must be connected before this call, or entries could be told before it
    // listens.
    Playlist.AddImages(bytes);
    WaitForIntake(Playlist);
    QStringList good, errors;
    for (int i = 0; i < paths.size(); ++i)
        (i % 3 == 1 ? errors : good)
            << (i % 3 == 1 ? u"Invalid Image: \r"_s + paths[i] +
                                 u"\rThe file is damaged: its JPG picture could not be decoded"_s
                           : paths[i]);
    EXPECT_EQ(Playlist.Model().DisplayPaths(), good);
    EXPECT_EQ(MessageTexts(), errors);
    // Reads each file again by the row's own path, tying the record to its path and not just to
    // its position.
    for (int i = 0; i < Playlist.Model().Count(); ++i)
        EXPECT_EQ(Playlist.Model().Info(i).ImageSize.X,
                  QImage(QString::fromStdString(Playlist.Model().Path(i))).width());
    const std::vector<int> order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(after, order);
    // The count stands still at each damaged entry: 1 after entry 0, still 1 after entry 1, then 2
    // after entry 2, up to 8.
    EXPECT_EQ(countAfter, (std::vector<int>{1, 1, 2, 3, 3, 4, 5, 5, 6, 7, 7, 8}));
}
