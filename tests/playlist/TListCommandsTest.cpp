/*
 * Runs the playlist commands against real list files in temporary folders: new, open, save, save
 * under a new name, and the named lists shown in four menus. The fixture scripts the dialog
 * answers and records messages, progress, stop requests and caption changes. A test usually
 * prepares files and a playlist, runs a command, waits for the intake if the command loads, then
 * compares file bytes, entries and the document's state. Load and save throw when called directly
 * and fail, and must then leave the playlist and state as they were.
 */
#include "playlist/TListCommands.h"

#include "playlist/TDocumentState.h"
#include "playlist/TPlaylist.h"
#include "tests/support/TScriptedDialogs.h"
#include "tests/support/WaitForIntake.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The declaration order is part of the setup: the separators are made from menus and actions
// declared above them, and the commands take references to nearly everything, so they come last
// and are destroyed first.
class ListCommandsTest : public ::testing::Test
{
protected:
    QTemporaryDir Folder; // the program folder
    QTemporaryDir Pictures;
    TDocumentState Document;
    TScriptedDialogs Dialogs;
    QWidget Window;
    QWidget View;
    // Counts both the playlist's ModifiedChanged and the commands' CaptionChanged, so a test can
    // see that one save leads to a single caption update.
    int Captions = 0;
    int Stops = 0;
    QStringList Progress;
    // Messages of the Failed signal. Commands started from a menu entry have no caller to catch an
    // exception, so a test of those checks that this list is empty.
    QStringList Errors;
    TPlaylist Playlist{Document};
    QMenu miOpen, miSave, pmOpen, pmSave;
    QAction aOpenFromFile{QStringLiteral("From file...")};
    QAction aSaveToCurrentList{QStringLiteral("To current list")};
    QAction* mbOpen = Fixed(miOpen, {&aOpenFromFile});
    QAction* mbSave = Fixed(miSave, {&aSaveToCurrentList});
    QAction* mbOpen2 = Fixed(pmOpen, {&aOpenFromFile});
    QAction* mbSave2 = Fixed(pmSave, {&aSaveToCurrentList});
    // Each menu is paired with its separator: entries before it are fixed, entries behind it
    // belong to the commands and are rebuilt. The last argument is the program folder, where named
    // lists live.
    TListCommands Commands{Playlist,
                           Document,
                           Dialogs,
                           {{&miOpen, mbOpen}, {&miSave, mbSave}, {&pmOpen, mbOpen2}, {&pmSave, mbSave2}},
                           &Window,
                           {QString(), QStringLiteral("Playlists (*.lst)")},
                           {QString(), QStringLiteral("Playlist (*.lst)")},
                           Folder.path().toStdString()};

    ListCommandsTest()
    {
        QObject::connect(&Playlist, &TPlaylist::ModifiedChanged, &Playlist, [this] { ++Captions; });
        QObject::connect(&Playlist, &TPlaylist::Refused, &Playlist, [this](const QString& message) {
            Dialogs.Message(nullptr, QMessageBox::Critical, QString(), message, QMessageBox::Ok,
                            QMessageBox::Ok);
        });
        QObject::connect(&Commands, &TListCommands::StopRequested, &Commands, [this] { ++Stops; });
        QObject::connect(&Commands, &TListCommands::CaptionChanged, &Commands, [this] { ++Captions; });
        // The widget stands in for the list view. If a load, even a failed one, did not report its
        // end, the updates would stay off, which the tests check through updatesEnabled.
        QObject::connect(&Commands, &TListCommands::LoadingChanged, &View,
                         [this](bool loading) { View.setUpdatesEnabled(!loading); });
        QObject::connect(&Commands, &TListCommands::ProgressStarted, &Commands,
                         [this](int maximum) { Progress << QStringLiteral("show %1").arg(maximum); });
        QObject::connect(&Commands, &TListCommands::ProgressMoved, &Commands,
                         [this](int position) { Progress << QString::number(position); });
        QObject::connect(&Commands, &TListCommands::ProgressEnded, &Commands,
                         [this] { Progress << u"hide"_s; });
        QObject::connect(&Commands, &TListCommands::Failed, &Commands,
                         [this](const QString& message) { Errors << message; });
    }

    // Fills a menu's fixed part and returns the separator that closes it. The menu does not take
    // over the added actions, so the same action can sit in two menus; the separator belongs to
    // the menu.
    static QAction* Fixed(QMenu& menu, std::initializer_list<QAction*> entries)
    {
        for (QAction* entry : entries)
            menu.addAction(entry);
        return menu.addSeparator();
    }

    std::string InFolder(const QString& name) const { return Folder.filePath(name).toStdString(); }

    // Makes a small real picture whose format follows from the name's ending, and returns its path
    // in the form the playlist reports, so that the two can be compared directly.
    QString Picture(const QString& name)
    {
        // In the system's own form, as the program keeps names.
        const QString path = QDir::toNativeSeparators(Pictures.filePath(name));
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::blue);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // The file is closed on return, so the command under test finds the bytes written.
    static void Write(const std::string& path, const QByteArray& bytes)
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QByteArray Read(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        // The marker tells a file that cannot be opened from an empty one, which is a valid list
        // here.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The named-list entries behind the separator, as the menu shows them.
    static QStringList Entries(const QMenu& menu, const QAction* separator)
    {
        const QList<QAction*> actions = menu.actions();
        QStringList captions;
        // Starts right behind the separator. For a separator that is not in the menu indexOf gives
        // -1, and the whole menu would be listed.
        for (qsizetype k = actions.indexOf(separator) + 1; k < actions.size(); ++k)
            captions << actions[k]->text();
        return captions;
    }

    // Captions are compared as the menu holds them, with a doubled "&": the list R&B is found as
    // "R&&B". A missing entry fails the test and gives nullptr.
    QAction* Entry(QMenu& menu, const QAction* separator, const QString& caption)
    {
        const QList<QAction*> actions = menu.actions();
        for (qsizetype k = actions.indexOf(separator) + 1; k < actions.size(); ++k)
            if (actions[k]->text() == caption)
                return actions[k];
        ADD_FAILURE() << "no entry " << caption.toStdString();
        return nullptr;
    }

    // Also demands that no load is under way, so after a load it may only be called once
    // WaitForIntake has returned.
    void ExpectState(bool modified, bool saved, const std::string& file)
    {
        EXPECT_EQ(Document.Modified(), modified);
        EXPECT_EQ(Document.ListSaved(), saved);
        // The program joins its folder and a list's name with the platform's separator.
        EXPECT_EQ(QDir::toNativeSeparators(QString::fromStdString(Document.ListFileName())),
                  QDir::toNativeSeparators(QString::fromStdString(file)));
        EXPECT_FALSE(Document.Loading());
    }

    QStringList Paths() const { return Playlist.Model().DisplayPaths(); }

    QStringList MessageTexts() const { return Dialogs.MessageTexts(); }

    // A playlist of two pictures, modified and without a file.
    QStringList Modified()
    {
        // The two pictures are added to whatever the playlist already holds. Adding is what sets
        // the modified mark; a list file known before stays the current one.
        const QStringList paths{Picture(QStringLiteral("a.png")), Picture(QStringLiteral("b.png"))};
        for (const QString& path : paths)
            Playlist.AddImage(path);
        EXPECT_TRUE(Document.Modified());
        return paths;
    }
};

const QString InvalidNameText =
    QStringLiteral("The name must not contain the following characters:\r\\ / : * ? \" < > | &");
const QString OverwriteText =
    QStringLiteral("A list with that name already exists. Do you want to overwrite it?");

} // namespace

TEST_F(ListCommandsTest, SaveThenLoadRoundTripsTheEntriesAndSetsTheDocumentState)
{
    const QStringList paths = Modified();
    const std::string file = InFolder(u"Summer.lst"_s);
    // Adding the pictures has already changed the caption, so the count starts anew to measure the
    // save alone.
    Captions = 0;
    Commands.SaveListToFile(file);
    // Each entry ends with CR LF, the last one included.
    EXPECT_EQ(Read(file), (paths[0] + u"\r\n"_s + paths[1] + u"\r\n"_s).toUtf8());
    ExpectState(false, true, file);
    EXPECT_EQ(Captions, 1);
    EXPECT_EQ(Entries(miOpen, mbOpen), QStringList{u"Summer"_s});

    // The playlist is made different from the file first, so the load has to replace its entries;
    // merely adding to them would show three.
    Playlist.ClearList();
    Playlist.AddImage(paths[1]);
    Commands.LoadListFromFile(file);
    WaitForIntake(Playlist);
    EXPECT_EQ(Paths(), paths);
    ExpectState(false, true, file);
    // Only the load asks for playback to stop; the save before it did not.
    EXPECT_EQ(Stops, 1);
    // The maximum is the number of lines. The bar moves after each of the two, and the closing
    // move to the maximum repeats the 2.
    EXPECT_EQ(Progress, (QStringList{u"show 2"_s, u"1"_s, u"2"_s, u"2"_s, u"hide"_s}));
    EXPECT_TRUE(View.updatesEnabled());
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// POSIX names are bytes; Windows names are UTF-16, which no byte string can be outside of.
#ifndef _WIN32
// Names are the file system's bytes: ones that are not UTF-8 (in a folder that is not either) go
// from the list into the playlist and back into a saved list byte for byte.
TEST_F(ListCommandsTest, NamesOfAnyBytesRoundTripByteForByte)
{
    const std::string folder = Pictures.path().toStdString() + "/Bilder \xe9t\xe9";
    // The folder is made by the system call, which takes the bytes as they are; a QString path
    // would have to be decoded first.
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const QString plain = Picture(QStringLiteral("plain.png"));
    std::vector<std::string> lines;
    for (const char* name : {"/caf\xe9.png", "/\xff\xfe\x80.png", "/ok.png"})
    {
        lines.push_back(folder + name);
        // QFile copies to a plain name, then rename gives the copy its byte name, because the 0xE9
        // and 0xFF bytes do not survive a trip through QString.
        ASSERT_TRUE(QFile::copy(plain, QStringLiteral("%1/copy.png").arg(Pictures.path())));
        ASSERT_EQ(std::rename((Pictures.path() + u"/copy.png"_s).toStdString().c_str(), lines.back().c_str()),
                  0);
    }
    QByteArray bytes;
    for (const std::string& line : lines)
        bytes += QByteArray::fromStdString(line) + "\r\n";
    const std::string file = InFolder(u"bytes.lst"_s);
    Write(file, bytes);
    Commands.LoadListFromFile(file);
    WaitForIntake(Playlist);
    // Compared as bytes: the displayed paths would show replacement characters and hide a
    // difference.
    EXPECT_EQ(Playlist.Model().Paths(), lines);
    EXPECT_TRUE(Dialogs.Messages.empty());
    ExpectState(false, true, file);
    const std::string copy = InFolder(u"copy.lst"_s);
    Commands.SaveListToFile(copy);
    EXPECT_EQ(Read(copy), bytes);
}
#endif

TEST_F(ListCommandsTest, LoadKeepsLinesNamingFilesAndReportsOnlyUnloadablePictures)
{
    const QString a = Picture(QStringLiteral("a.png"));
    const QString b = Picture(QStringLiteral("b b.png"));
    const QString text = Pictures.filePath(QStringLiteral("text.png"));
    // The ending promises a picture but the contents are none, so the line passes as an existing
    // file and fails only at loading.
    Write(text.toStdString(), "not a picture");
    // Every line end, an empty line, a folder, a missing file, and nothing after the NUL.
    const QByteArray bytes = (a + u"\n\n"_s + Pictures.path() + u"\r"_s +
                              Pictures.filePath(u"missing.png"_s) + u"\r\n"_s + text + u"\r\n"_s + b)
                                 .toUtf8() +
                             QByteArray("\0", 1) + a.toUtf8() + "\r\n";
    const std::string file = InFolder(u"mixed.lst"_s);
    Write(file, bytes);
    Commands.LoadListFromFile(file);
    WaitForIntake(Playlist);
    // The first picture is named again behind the NUL; if reading went on there, it would show up
    // as a third entry.
    EXPECT_EQ(Paths(), (QStringList{a, b}));
    // The empty line, the folder and the missing file are dropped without a word. Only a file that
    // exists and cannot be loaded is worth a message.
    EXPECT_EQ(MessageTexts(), QStringList{u"Invalid Image: \r"_s + text + u"\rNot a PNG image"_s});
    EXPECT_EQ(Progress, (QStringList{u"show 6"_s, u"1"_s, u"5"_s, u"6"_s, u"6"_s, u"hide"_s}));
    // The dropped lines do not count as a change: a save now writes the two entries only.
    ExpectState(false, true, file);
    Commands.SaveListToFile(file);
    EXPECT_EQ(Read(file), (a + u"\r\n"_s + b + u"\r\n"_s).toUtf8());
}

TEST_F(ListCommandsTest, EmptyPlaylistGivesAZeroByteFileThatLoadsAsAnUnchangedList)
{
    const std::string file = InFolder(u"empty.lst"_s);
    Commands.SaveListToFile(file);
    // An empty file, not a missing one: for that, Read would give its marker.
    EXPECT_EQ(Read(file), QByteArray());
    // Two entries are put in first, so that loading the empty list has something to clear.
    Modified();
    Commands.LoadListFromFile(file);
    WaitForIntake(Playlist);
    EXPECT_EQ(Playlist.Model().Count(), 0);
    ExpectState(false, true, file);
    // Without lines there is no move for an entry, only the closing one to the maximum, here 0.
    EXPECT_EQ(Progress, (QStringList{u"show 0"_s, u"0"_s, u"hide"_s}));
}

TEST_F(ListCommandsTest, UnreadableListReportsTheFileAndLeavesThePlaylistAndTheState)
{
    const std::string previous = InFolder(u"previous.lst"_s);
    const QStringList paths = Modified();
    Commands.SaveListToFile(previous);
    // A change after the save gives the state that must survive: modified, yet with a list file of
    // its own.
    Playlist.AddImage(paths[0]);
    ASSERT_TRUE(Document.Modified());
    const QStringList before = Paths();
    // Two ways to fail: a file that does not exist and a folder, which exists but cannot be read
    // as a list.
    for (const std::string& bad : {InFolder(u"missing.lst"_s), Pictures.path().toStdString()})
    {
        SCOPED_TRACE(bad);
        // Counted for each attempt, since the stop is requested even when the load then fails.
        Stops = 0;
        try
        {
            Commands.LoadListFromFile(bad);
            ADD_FAILURE() << "no error";
        }
        catch (const std::runtime_error& e)
        {
            // The message has to name the file, as it is what the user gets to see of the failure.
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
        EXPECT_EQ(Stops, 1);
        EXPECT_EQ(Paths(), before);
        ExpectState(true, true, previous);
        EXPECT_TRUE(View.updatesEnabled());
    }
}

TEST_F(ListCommandsTest, NewListNamesAreCheckedAndSavedInTheProgramFolder)
{
    Modified();
    // A refused name leaves no file. The dot in "my.list" does not count as the list ending, so
    // ".lst" is still added, and an empty name is accepted as ".lst" with an empty caption.
    const struct
    {
        QString Name;
        const char* File; // nullptr: refused
        QString Caption;
    } cases[] = {
        {QStringLiteral("a/b"), nullptr, {}},
        {QStringLiteral("a&b"), nullptr, {}},
        {QStringLiteral("a|b"), nullptr, {}},
        {QStringLiteral("my.list"), "my.list.lst", QStringLiteral("my.list")},
        {QString(), ".lst", QString()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name.toStdString());
        Dialogs.Messages.clear();
        Dialogs.InputAnswers = {c.Name};
        Commands.aSaveToNewListExecute();
        const auto& input = Dialogs.Inputs.back();
        EXPECT_EQ(input.Title, u"Save to new list"_s);
        EXPECT_EQ(input.Prompt, u"Enter the new list's name:"_s);
        EXPECT_EQ(input.DefaultText, u"Untitled"_s);
        EXPECT_EQ(input.MaxLength, 255);
        if (!c.File)
        {
            ASSERT_EQ(Dialogs.Messages.size(), 1u);
            EXPECT_EQ(Dialogs.Messages[0].Text, InvalidNameText);
            EXPECT_EQ(Dialogs.Messages[0].Icon, QMessageBox::Critical);
            EXPECT_TRUE(Document.Modified());
            continue;
        }
        EXPECT_TRUE(Dialogs.Messages.empty());
        ExpectState(false, true, InFolder(QString::fromLatin1(c.File)));
        EXPECT_TRUE(Entries(miOpen, mbOpen).contains(c.Caption));
        // Marked as changed again, so the next case's save, or the cancelled one at the end, can
        // be judged by the mark.
        Playlist.MarkModified();
    }
    // Hidden files are counted because ".lst" starts with a dot. Two files mean that the three
    // refused names left nothing behind.
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // Cancel in the name box saves nothing.
    Dialogs.InputAnswers = {std::nullopt};
    // No answer at all is Cancel, unlike the empty string above, which is an accepted name.
    Commands.aSaveToNewListExecute();
    EXPECT_TRUE(Document.Modified());
}

TEST_F(ListCommandsTest, ExistingNameAsksBeforeOverwritingAndNoKeepsEverything)
{
    const std::string file = InFolder(u"Summer.lst"_s);
    // Written behind the commands' back and without rebuilding the menus, so the question must
    // come from looking at the folder.
    Write(file, "old\r\n");
    Modified();
    // Answers are used up in order: the first call gets "Summer" and No, the second "Summer" and
    // Yes.
    Dialogs.InputAnswers = {QStringLiteral("Summer"), QStringLiteral("Summer")};
    Dialogs.MessageAnswers = {QMessageBox::No, QMessageBox::Yes};
    Commands.aSaveToNewListExecute();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, OverwriteText);
    EXPECT_EQ(Dialogs.Messages[0].Buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(Read(file), "old\r\n");
    // After No the list is still untitled and changed; the refused name has not become its file.
    ExpectState(true, false, TDocumentState::Untitled);

    Commands.aSaveToNewListExecute();
    EXPECT_NE(Read(file), "old\r\n");
    ExpectState(false, true, file);
}

TEST_F(ListCommandsTest, SaveDialogNamesGetTheListEndingUnlessTheyHaveIt)
{
    // The ending is recognised in capitals too and then kept as typed. Another ending is not
    // replaced: "mylist.txt" becomes "mylist.txt.lst".
    const struct
    {
        const char* Chosen;
        const char* Saved;
    } cases[] = {{"mylist", "mylist.lst"}, {"mylist.LST", "mylist.LST"}, {"mylist.txt", "mylist.txt.lst"}};
    for (const auto& c : cases)
    {
        Dialogs.SaveFileAnswers = {Pictures.filePath(QLatin1String(c.Chosen))};
        Commands.aSaveToFileExecute();
        EXPECT_EQ(Dialogs.FileCalls.back().FilterOrStart, u"Playlist (*.lst)"_s);
        EXPECT_EQ(Document.ListFileName(),
                  QDir::toNativeSeparators(Pictures.filePath(QLatin1String(c.Saved))).toStdString());
        EXPECT_TRUE(QFile::exists(Pictures.filePath(QLatin1String(c.Saved))));
    }
    // A list outside the program folder is current but not a named list.
    EXPECT_TRUE(Entries(miSave, mbSave).isEmpty());
    const std::string current = Document.ListFileName();
    Modified();
    // The list already has a file, the last one saved in the loop, so it is written there without
    // asking for a name.
    Commands.aSaveToCurrentListExecute();
    EXPECT_TRUE(Dialogs.Inputs.empty());
    ExpectState(false, true, current);
}

TEST_F(ListCommandsTest, OpenFromFileReplacesAModifiedListWithoutAsking)
{
    const std::string file = InFolder(u"one.lst"_s);
    Write(file, (Picture(QStringLiteral("one.png")) + u"\r\n"_s).toUtf8());
    Modified();
    // The empty string is the cancelled file dialog; the second call gets the real file.
    Dialogs.OpenFileAnswers = {QString(), QString::fromStdString(file)};
    Commands.aOpenFromFileExecute(); // cancelled
    EXPECT_EQ(Playlist.Model().Count(), 2);
    // Playback goes on when the dialog is cancelled: the stop is requested only once there is a
    // file to open.
    EXPECT_EQ(Stops, 0);
    Commands.aOpenFromFileExecute();
    WaitForIntake(Playlist);
    EXPECT_EQ(Dialogs.FileCalls.back().FilterOrStart, u"Playlists (*.lst)"_s);
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_EQ(Playlist.Model().Count(), 1);
    ExpectState(false, true, file);
}

TEST_F(ListCommandsTest, NewAsksAboutChangesAndClearsEvenWhenTheSaveIsCancelled)
{
    // Unchanged: no question, playback still stopped.
    Commands.aNewExecute();
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_EQ(Stops, 1);

    Modified();
    // The first New is answered with Cancel. The second is answered with Yes, which leads to the
    // name box, and that one is cancelled.
    Dialogs.MessageAnswers = {QMessageBox::Cancel, QMessageBox::Yes};
    Dialogs.InputAnswers = {std::nullopt};
    Commands.aNewExecute();
    // Cancel leaves both the entries and the playback alone; the stop count is still that of the
    // first, unchanged New.
    EXPECT_EQ(Playlist.Model().Count(), 2);
    EXPECT_EQ(Stops, 1);
    Commands.aNewExecute();
    ASSERT_EQ(Dialogs.Messages.size(), 2u);
    EXPECT_EQ(Dialogs.Messages[1].Text,
              u"The list was changed since last saving. Do you want to save those changes?"_s);
    EXPECT_EQ(Dialogs.Messages[1].Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // One name box in all: only the answer Yes opens it.
    EXPECT_EQ(Dialogs.Inputs.size(), 1u);
    EXPECT_EQ(Playlist.Model().Count(), 0);
    EXPECT_EQ(Stops, 2);
    ExpectState(false, false, TDocumentState::Untitled);
    // The cancelled name box must not leave a file, so the program folder is still empty.
    EXPECT_TRUE(QDir(Folder.path()).isEmpty());
}

TEST_F(ListCommandsTest, NamedListsFillAllFourMenusOnceEachAndTheirEntriesOpenAndSave)
{
    // Each list names one picture called after it, such as "Three.LST.png", so the entry loaded
    // later shows which file was opened.
    for (const char* name : {"One.lst", "Two.lst", "Three.LST", "notes.txt"})
        Write(InFolder(QLatin1String(name)), (Picture(QLatin1String(name) + u".png"_s) + u"\r\n"_s).toUtf8());
    Commands.RebuildListMenus();
    QStringList listed = Entries(miOpen, mbOpen);
    // Compared before sorting, so the four menus must agree on the order too. Only the sorted list
    // is held against fixed names, since the order itself is not laid down here.
    EXPECT_EQ(Entries(miSave, mbSave), listed);
    EXPECT_EQ(Entries(pmOpen, mbOpen2), listed);
    EXPECT_EQ(Entries(pmSave, mbSave2), listed);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{u"One"_s, u"Three"_s, u"Two"_s}));
    // Rebuilding replaces only what is behind the separator; the fixed action is still first.
    EXPECT_EQ(miSave.actions().first(), &aSaveToCurrentList);

    Dialogs.InputAnswers = {QStringLiteral("Four")};
    // Saving under a new name brings the entry into the four menus by itself, without a call to
    // RebuildListMenus.
    Commands.aSaveToNewListExecute();
    for (const auto& [menu, separator] :
         {std::pair{&miOpen, mbOpen}, {&miSave, mbSave}, {&pmOpen, mbOpen2}, {&pmSave, mbSave2}})
    {
        QStringList entries = Entries(*menu, separator);
        entries.sort();
        EXPECT_EQ(entries, (QStringList{u"Four"_s, u"One"_s, u"Three"_s, u"Two"_s}));
    }

    // The capitals' list opens and saves through its own file, also under its name.
    Entry(pmOpen, mbOpen2, QStringLiteral("Three"))->trigger();
    WaitForIntake(Playlist);
    EXPECT_EQ(Paths(), QStringList{QDir::toNativeSeparators(Pictures.filePath(u"Three.LST.png"_s))});
    ExpectState(false, true, InFolder(u"Three.LST"_s));
    Playlist.AddImage(Pictures.filePath(u"One.lst.png"_s));
    Entry(miSave, mbSave, QStringLiteral("Three"))->trigger();
    WaitForIntake(Playlist);
    // The entry wrote to its own file, with the capitals in its ending: the picture loaded from it
    // and the one added make two lines.
    EXPECT_EQ(Read(InFolder(u"Three.LST"_s)).count("\r\n"), 2);
    // Typing "Three" has to find Three.LST although the ending would be added as ".lst". It asks
    // before overwriting and writes to the existing file instead of creating a second one.
    Dialogs.InputAnswers = {QStringLiteral("Three")};
    Dialogs.MessageAnswers = {QMessageBox::Yes};
    Commands.aSaveToNewListExecute();
    EXPECT_EQ(MessageTexts(), QStringList{OverwriteText});
#ifndef _WIN32
    // Windows names ignore case: there both names are the same file.
    EXPECT_FALSE(QFile::exists(Folder.filePath(u"Three.lst"_s)));
#endif
    // The entries report their errors by signal, so a failure during the triggers above would only
    // show here.
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(ListCommandsTest, NamedListOpenAsksAboutChangesAndCancelChangesNothing)
{
    // "&" is refused in a name typed for a new list, but a file already named so is still listed
    // and opened.
    const std::string file = InFolder(u"R&B.lst"_s);
    Write(file, (Picture(QStringLiteral("r.png")) + u"\r\n"_s).toUtf8());
    Commands.RebuildListMenus();
    // "&" would be a mnemonic marker in a menu: the caption doubles it to show it.
    ASSERT_EQ(Entries(miOpen, mbOpen), QStringList{u"R&&B"_s});
    const QStringList paths = Modified();

    Dialogs.MessageAnswers = {QMessageBox::Cancel};
    Entry(miOpen, mbOpen, QStringLiteral("R&&B"))->trigger();
    WaitForIntake(Playlist);
    ASSERT_EQ(MessageTexts(),
              QStringList{u"The list \"Untitled\" has changed. Do you want to save the changes?"_s});
    EXPECT_EQ(Dialogs.Messages[0].Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(Paths(), paths);
    // The question comes before the stop, so Cancel leaves the playback running.
    EXPECT_EQ(Stops, 0);
    ExpectState(true, false, TDocumentState::Untitled);

    // Yes saves first (here under a new name), then opens.
    Dialogs.MessageAnswers = {QMessageBox::Yes};
    Dialogs.InputAnswers = {QStringLiteral("Mine")};
    Entry(pmOpen, mbOpen2, QStringLiteral("R&&B"))->trigger();
    WaitForIntake(Playlist);
    // The old entries must be in the new file: had the opening come first, it would hold r.png
    // instead.
    EXPECT_EQ(Read(InFolder(u"Mine.lst"_s)), (paths[0] + u"\r\n"_s + paths[1] + u"\r\n"_s).toUtf8());
    EXPECT_EQ(Paths(), QStringList{QDir::toNativeSeparators(Pictures.filePath(u"r.png"_s))});
    ExpectState(false, true, file);
    // Of the save and the opening, only the opening asks for a stop.
    EXPECT_EQ(Stops, 1);
}

// A small disk to fill is a tmpfs mount, which only Linux has.
#ifndef _WIN32
TEST_F(ListCommandsTest, FullDiskKeepsThePreviousListFileAndTheState)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "filling a file system needs a tmpfs mount, which needs root";
    const QString disk = Folder.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    if (::mount("tmpfs", disk.toUtf8().constData(), "tmpfs", 0, "size=65536,mode=0755") != 0)
        GTEST_SKIP() << "mounting a tmpfs was refused: " << std::strerror(errno);
    // Unmounts on each way out, also when a failed ASSERT returns early. It runs before the
    // fixture's temporary folder is removed, and detaching works even if something on the disk is
    // still open.
    struct TUnmount
    {
        QString Path;
        ~TUnmount() { ::umount2(Path.toUtf8().constData(), MNT_DETACH); }
    } unmount{disk};

    const std::string file = (disk + u"/Summer.lst"_s).toStdString();
    // Saved while the playlist is empty, so the previous list file has zero bytes and must still
    // be there, and still empty, at the end.
    Commands.SaveListToFile(file);
    // The name alone has 204 characters, so two entries need over 400 bytes, which the filled disk
    // cannot take. The picture itself lies outside that disk.
    const QString picture = Picture(QString(200, QLatin1Char('p')) + u".png"_s);
    for (int k = 0; k < 2; ++k)
        Playlist.AddImage(picture);
    {
        const int fd = ::open((disk + u"/filler"_s).toUtf8().constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(4096, 'f');
        // Writes blocks until one fails, which on a disk of 65536 bytes happens after at most 16
        // blocks of 4096.
        while (::write(fd, block.data(), block.size()) > 0)
        {}
        ::close(fd);
    }
    const QStringList before = Entries(miOpen, mbOpen);
    Captions = 0;
    try
    {
        Commands.SaveListToFile(file);
        FAIL() << "no error on a full disk";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
    EXPECT_EQ(Read(file), QByteArray());
    ExpectState(true, true, file);
    // A failed save changes nothing that the caption shows, so no update may be signalled.
    EXPECT_EQ(Captions, 0);
    EXPECT_EQ(Entries(miOpen, mbOpen), before);
    // The two are the list and the filler. Hidden files are included so that a partly written file
    // with a dot name would be noticed.
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden).size(), 2) << "a sibling was left";
}
#endif
