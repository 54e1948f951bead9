/*
 * Runs the picture intake from its three entrances, the file dialog, the folder command and a real
 * drop event, and checks what reaches the playlist. Dialog answers are scripted beforehand, and
 * refusals, dialog calls and progress signals are recorded for comparison afterwards. Intake goes
 * on after the command returns, so a test waits with WaitForIntake before it looks at the model. A
 * last test paints one playlist row into an image and compares single pixels with the row's
 * colours.
 */
#include "playlist/TFileIntake.h"
#include "playlist/TDocumentState.h"
#include "playlist/TDropTarget.h"
#include "playlist/TPlaylist.h"
#include "playlist/TPlaylistDelegate.h"
#include "playlist/TRowColors.h"
#include "tests/support/TScriptedDialogs.h"
#include "tests/support/WaitForIntake.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The members are built in the order written and destroyed in reverse: the playlist needs the
// document, and the intake needs the playlist and the dialogs, so the intake must stay last.
class FileIntakeTest : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    TDocumentState Document;
    TScriptedDialogs Dialogs;
    TPlaylist Playlist{Document};
    QStringList Progress; // "show N", "pos N", "hide"
    TFileIntake Intake{
        Playlist, Dialogs, nullptr, {QStringLiteral("Add pictures"), QStringLiteral("Pictures (*.jpg)")}};

    FileIntakeTest()
    {
        // Refusals land in the same record as the dialogs' own messages, so a test can check their
        // number, text and order in Dialogs.Messages.
        QObject::connect(&Playlist, &TPlaylist::Refused, &Playlist, [this](const QString& message) {
            Dialogs.Message(nullptr, QMessageBox::Critical, QString(), message, QMessageBox::Ok,
                            QMessageBox::Ok);
        });
        // The three progress signals go into one list, which lets a test compare their order as
        // well as their values.
        QObject::connect(&Intake, &TFileIntake::ProgressStarted, &Intake,
                         [this](int m) { Progress << QStringLiteral("show %1").arg(m); });
        QObject::connect(&Intake, &TFileIntake::ProgressMoved, &Intake,
                         [this](int p) { Progress << QStringLiteral("pos %1").arg(p); });
        QObject::connect(&Intake, &TFileIntake::ProgressEnded, &Intake,
                         [this] { Progress << QStringLiteral("hide"); });
    }

    // Files are named in the system's own form, as the program keeps names.
    QString File(const QString& name, const QByteArray& data)
    {
        const QString path = QDir::toNativeSeparators(Dir.filePath(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return path;
    }
    // A drop of a URI list of percent-encoded bytes, as the X window system delivers it.
    void Drop(const std::vector<std::string>& dropped)
    {
        QMimeData mime;
        QByteArray uris;
        // Percent-encoding keeps the slashes but hides the other special bytes: 0xE9 travels as
        // %E9 and a line feed as %0A. Without it a name with a line break would split the list,
        // whose entries end with CR LF.
        for (const std::string& p : dropped)
            uris += "file://" + QByteArray::fromStdString(p).toPercentEncoding("/") + "\r\n";
        mime.setData(QStringLiteral("text/uri-list"), uris);
        Drop(mime);
    }
    // A real drop event on the list's viewport, as the window system delivers it. The intake has
    // taken the drop on return.
    void Drop(const QMimeData& mime)
    {
        QListView view;
        view.setModel(&Playlist.Model());
        view.resize(400, 300);
        bool received = false;
        // Stands in for the window's wiring: the target hands over the paths as bytes, and the
        // flag shows that the handover has happened.
        TDropTarget target(view, [&](const std::vector<std::string>& paths) {
            received = true;
            Intake.HandleDropFiles(paths);
        });
        const QPoint at(50, 50);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // A drop is taken only where the drag was accepted before, so the enter event goes first,
        // at the same point and with the same data.
        QApplication::sendEvent(view.viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        // The paths may be handed over after the drop event has returned, so events are processed
        // until they come, for ten seconds at most. Only then is there an intake to wait for.
        const QDeadlineTimer deadline(10000);
        while (!received && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        WaitForIntake(Playlist);
        ASSERT_TRUE(received);
    }
    QString Jpeg(const QString& name)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = QDir::toNativeSeparators(Dir.filePath(name));
        // The format is named outright, so the contents are JPEG whatever the ending's spelling,
        // as in "Beach.JPG" or "b.jpeg".
        EXPECT_TRUE(image.save(path, "JPEG"));
        return path;
    }
};

} // namespace

TEST_F(FileIntakeTest, DialogFilesGoInUnfilteredWithTheBarAfterEachFile)
{
    const QString photo = Jpeg(u"a.jpg"_s), notes = File(u"notes.txt"_s, "text");
    // One answer holding two files: the text file goes to the playlist too, which refuses it with
    // a message instead of the intake dropping it quietly.
    Dialogs.OpenFilesAnswers = {{photo, notes}};
    Intake.AddFiles();
    WaitForIntake(Playlist);
    ASSERT_EQ(Dialogs.FileCalls.size(), 1u);
    EXPECT_EQ(Dialogs.FileCalls[0].Kind, u"OpenFiles"_s);
    EXPECT_EQ(Dialogs.FileCalls[0].Title, u"Add pictures"_s);
    EXPECT_EQ(Dialogs.FileCalls[0].FilterOrStart, u"Pictures (*.jpg)"_s);
    EXPECT_EQ(Playlist.Model().DisplayPaths(), QStringList{photo});
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text,
              u"Invalid Image: \r"_s + notes + u"\rUnknown picture file extension \"txt\""_s);
    // The maximum is the last file's index, so two files give 1. The refused file moves the bar
    // like the added one.
    EXPECT_EQ(Progress, (QStringList{u"show 1"_s, u"pos 0"_s, u"pos 1"_s, u"hide"_s}));
    // No override cursor may remain, or the whole application would keep showing it.
    EXPECT_FALSE(QApplication::overrideCursor());

    Progress.clear();
    // The single scripted answer is used up, so this call gets no files. Not even the start of the
    // progress may be signalled.
    Intake.AddFiles(); // cancelled
    EXPECT_TRUE(Progress.isEmpty());
    EXPECT_EQ(Playlist.Model().Count(), 1);
}

// The drop's names go on as bytes: a Latin-1 name is added as it is, a name with a line break is
// refused with a message of its own.
TEST_F(FileIntakeTest, DroppedPicturesAreAddedFoldersAndOtherFilesSkippedSilently)
{
    // A folder with a picture's ending: the name alone must not let it through.
    ASSERT_TRUE(QDir(Dir.path()).mkdir(u"folder.jpg"_s));
    const QString beach = Jpeg(u"Beach.JPG"_s), damaged = File(u"damaged.jpg"_s, "\xFF\xD8\xFF garbage");
    const std::string folder = Dir.path().toStdString() + "/";
    const std::string latin1 = folder + "caf\xe9.jpg", lineBreak = folder + "two\nlines.jpg";
    // The copies are made through byte strings, because a QString could not carry the lone 0xE9
    // byte unchanged.
    for (const std::string& name : {latin1, lineBreak})
        ASSERT_TRUE(std::filesystem::copy_file(beach.toStdString(), name));
    std::vector<std::string> dropped;
    // The files come into being while this list is evaluated; gone.png is only named, never
    // created. Their places matter below: folder 0, text 1, beach 2, damaged 3, gone 4, b.jpeg 5.
    for (const QString& p : {Dir.filePath(u"folder.jpg"_s), File(u"readme.txt"_s, "x"), beach, damaged,
                             Dir.filePath(u"gone.png"_s), Jpeg(u"b.jpeg"_s)})
        dropped.push_back(p.toStdString());
    dropped.push_back(latin1);
    dropped.push_back(lineBreak);

    Drop(dropped);
    EXPECT_EQ(Playlist.Model().Paths(), (std::vector<std::string>{beach.toStdString(), dropped[5], latin1}));
    // The model keeps the name's bytes for opening the file, while the displayed form shows U+FFFD
    // for the byte that is not UTF-8.
    EXPECT_EQ(Playlist.Model().DisplayPaths()[2], Dir.filePath(QStringLiteral("caf\uFFFD.jpg")));
    ASSERT_EQ(Dialogs.Messages.size(), 2u);
    EXPECT_TRUE(Dialogs.Messages[0].Text.startsWith(u"Invalid Image: \r"_s + damaged + u"\r"_s));
    EXPECT_TRUE(Dialogs.Messages[1].Text.startsWith(u"The file name holds a line break"_s))
        << Dialogs.Messages[1].Text.toStdString();
    // Eight names give the maximum 7. Indexes 0, 1 and 4 are skipped without a move; the damaged
    // picture (3) and the line-break name (7) are tried and so move the bar. The second 7 closes
    // the run.
    EXPECT_EQ(Progress, (QStringList{u"show 7"_s, u"pos 2"_s, u"pos 3"_s, u"pos 5"_s, u"pos 6"_s, u"pos 7"_s,
                                     u"pos 7"_s, u"hide"_s}));
    EXPECT_FALSE(QApplication::overrideCursor());
}

// Files dropped from the file manager, named in any script, go in as the system writes names:
// "C:\\Users\\...\\x.jpg" on Windows, where the URI reads "file:///C:/Users/.../x.jpg".
TEST_F(FileIntakeTest, DroppedNamesOfAnyScriptGoInInTheSystemsForm)
{
    QList<QUrl> urls;
    std::vector<std::string> expected;
    for (const QString& name :
         {u"\u0424\u043E\u0442\u043E.jpg"_s, u"\u5199\u771F.jpg"_s, u"\U0001F304 dawn.jpg"_s})
    {
        const QString path = Jpeg(name);
        urls << QUrl::fromLocalFile(path);
        // The expected bytes come from the conversion Qt uses for file names, so the comparison
        // holds for the platform's own encoding.
        expected.push_back(QFile::encodeName(path).toStdString());
    }
    QMimeData mime;
    mime.setUrls(urls);
    Drop(mime);
    EXPECT_EQ(Playlist.Model().Paths(), expected);
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// A folder's pictures, with its subfolders', in name order: other files, hidden ones and a link
// back up the tree add nothing and say nothing. The command and a drop add the same.
TEST_F(FileIntakeTest, FolderTreeGoesInByTheCommandAndByADrop)
{
    namespace fs = std::filesystem;
    for (const char* folder : {"tree/sub/deeper", "tree/.hidden"})
        ASSERT_TRUE(QDir(Dir.path()).mkpath(QLatin1String(folder)));
    QStringList pictures;
    // Written in the expected order: a subfolder takes its place by name among the files beside
    // it, so sub and what is below it come before z.jpg.
    for (const QString& name : {u"tree/a.jpg"_s, u"tree/b.JPEG"_s, u"tree/sub/c.jpg"_s,
                                u"tree/sub/deeper/d.jpg"_s, u"tree/z.jpg"_s})
        pictures << QDir::toNativeSeparators(Jpeg(name));
    // Both are loadable pictures, so only being hidden, or lying in a hidden folder, can keep them
    // out.
    Jpeg(u"tree/.hidden.jpg"_s);
    Jpeg(u"tree/.hidden/e.jpg"_s);
#ifdef _WIN32
    // There a name is hidden by its attribute, not by its dot.
    for (const char* name : {"tree/.hidden.jpg", "tree/.hidden"})
        ASSERT_TRUE(SetFileAttributesA(Dir.filePath(QLatin1String(name)).toLocal8Bit().constData(),
                                       FILE_ATTRIBUTE_HIDDEN));
#endif
    File(u"tree/notes.txt"_s, "text");
    // The last ending decides: ".jpg" in the middle of a name does not make a picture.
    File(u"tree/sub/c.jpg.bak"_s, "text");
    const QString folder = QDir::toNativeSeparators(Dir.filePath(u"tree"_s));
    const fs::path tree = folder.toStdString();
    // Links back up the tree, where the system makes them (Wine does not).
    std::error_code linked;
    // The error code keeps a system without links from throwing. The second link is tried only if
    // this one worked; its ".." is read from the folder holding it and so leads to tree/sub.
    // Following either would add pictures twice or never end.
    fs::create_directory_symlink(tree, tree / "sub" / "loop", linked);
    if (!linked)
        fs::create_directory_symlink("..", tree / "sub" / "deeper" / "up");

    Dialogs.FolderAnswers = {folder};
    Intake.AddFolder();
    WaitForIntake(Playlist);
    ASSERT_EQ(Dialogs.FileCalls.size(), 1u);
    EXPECT_EQ(Dialogs.FileCalls[0].Kind, u"ChooseFolder"_s);
    EXPECT_EQ(Dialogs.FileCalls[0].Title, u"Add folder"_s);
    EXPECT_EQ(Playlist.Model().DisplayPaths(), pictures);
    EXPECT_TRUE(Dialogs.Messages.empty());
    // Five pictures give the maximum 4 and a move for each index: the other files were left out
    // before the counting.
    EXPECT_EQ(Progress, (QStringList{u"show 4"_s, u"pos 0"_s, u"pos 1"_s, u"pos 2"_s, u"pos 3"_s, u"pos 4"_s,
                                     u"hide"_s}));

    // Emptied so that the drop's result is compared alone and not behind the command's entries.
    Playlist.ClearList();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(folder)});
    Drop(mime);
    EXPECT_EQ(Playlist.Model().DisplayPaths(), pictures);
    EXPECT_TRUE(Dialogs.Messages.empty());

    // Cancelled, or a folder without pictures: nothing happens.
    Progress.clear();
    // The empty string is the cancelled dialog, the second answer a folder without pictures, made
    // just below. The five entries counted at the end are the drop's.
    Dialogs.FolderAnswers = {QString(), Dir.filePath(u"tree/notes"_s)};
    ASSERT_TRUE(QDir(Dir.path()).mkpath(u"tree/notes"_s));
    Intake.AddFolder();
    Intake.AddFolder();
    EXPECT_TRUE(Progress.isEmpty());
    EXPECT_EQ(Playlist.Model().Count(), 5);
}

TEST(PlaylistDelegate, RowShowsThumbnailFrameAndHighlightWhenSelected)
{
    QTemporaryDir dir;
    // A square picture fills the square thumbnail to its corners, so the corner pixels checked
    // below must be red.
    QImage red(200, 200, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString path = dir.filePath(u"red.png"_s);
    ASSERT_TRUE(red.save(path));
    TDocumentState document;
    TPlaylist playlist(document);
    playlist.AddImage(path);
    ASSERT_EQ(playlist.Model().Count(), 1);

    TPlaylistDelegate delegate;
    // The fonts come from the delegate's own setters, so the expected height follows the machine's
    // fonts instead of a fixed number of pixels.
    QFontMetrics title([] {
        QFont f;
        TPlaylistDelegate::SetTitleFont(f);
        return f;
    }());
    QFontMetrics detail([] {
        QFont f;
        TPlaylistDelegate::SetDetailFont(f);
        return f;
    }());
    EXPECT_EQ(delegate.ItemTextHeight(), title.height() + 16 + 3 * detail.height());

    QListView view;
    const QPalette pal = view.palette();
    for (bool selected : {false, true})
    {
        SCOPED_TRACE(selected);
        QImage row(400, 108, QImage::Format_RGB32);
        row.fill(Qt::black);
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.rect = QRect(0, 0, 400, 108);
        option.state = selected ? QStyle::State_Selected | QStyle::State_Enabled : QStyle::State_Enabled;
        QPainter painter(&row);
        delegate.paint(&painter, option, playlist.Model().index(0));
        painter.end();
        // The highlight may be deepened for its text to read; its hue stays.
        const QColor fill = TRowColors::Of(pal, selected).Fill;
        // Only the hue is compared, with a small tolerance, since the lightness may differ from
        // the palette's. Colours without a hue, such as white, report -1 on both sides.
        EXPECT_NEAR(fill.hueF(),
                    (selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base)).hueF(), 0.01);
        const QColor frame =
            selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText);
        EXPECT_EQ(row.pixel(1, 1), fill.rgb());
        EXPECT_EQ(row.pixel(399, 107), fill.rgb());
        // The frame's outer corners are 4 and 103, a square of 100 pixels with a margin of 4 in a
        // row of 108. The picture lies one pixel further in, from 5 to 102.
        EXPECT_EQ(row.pixel(4, 4), frame.rgb());
        EXPECT_EQ(row.pixel(103, 103), frame.rgb());
        EXPECT_EQ(row.pixel(104, 104), fill.rgb());
        EXPECT_EQ(row.pixel(5, 5), qRgb(255, 0, 0)); // the thumbnail, unchanged by selection
        EXPECT_EQ(row.pixel(102, 102), qRgb(255, 0, 0));
        // The text column starts at 112; nothing is drawn between the frame and it.
        bool textDrawn = false;
        // Glyph shapes depend on the font, so one pixel that differs from the fill is proof
        // enough, and the search stops there.
        for (int y = 0; y < 108 && !textDrawn; ++y)
            for (int x = 112; x < 400 && !textDrawn; ++x)
                textDrawn = row.pixel(x, y) != fill.rgb();
        EXPECT_TRUE(textDrawn);
        for (int y = 0; y < 108; ++y)
            for (int x = 105; x < 112; ++x)
                ASSERT_EQ(row.pixel(x, y), fill.rgb()) << x << "," << y;
    }
    EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), playlist.Model().index(0)).height(), 108);
}
