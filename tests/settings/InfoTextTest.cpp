/*
 * Checks the help texts from the resource bytes up to the window that shows them.
 * LoadResourceLines turns a resource into lines, TTextWindow displays such lines in a memo, and
 * ShowResourceText joins the two or reports an error through the dialogs object. The last test
 * runs a real modal window, so its checks have to be queued before the call that opens it.
 */
#include "settings/InfoText.h"

#include "settings/TTextWindow.h"
#include "tests/support/TScriptedDialogs.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

TEST(InfoText, TheHelpTextsAreCarriedByteForByte)
{
    struct TCase
    {
        const char* Name;
        qint64 Bytes;
        int Lines;
        const char* Heading;
    };
    const TCase cases[] = {{"AD", 360, 8, "WHAT ABOUT \"USING ACTIVE DESKTOP\"?"},
                           {"BG", 760, 9, "BACKGROUND AND PROPORTIONAL STRETCHING"}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        QFile file(u":/TEXT/"_s + QLatin1String(c.Name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        EXPECT_EQ(data.size(), c.Bytes);
        // The last line has no line end, so a text of 8 lines holds 7 CRLF pairs.
        EXPECT_EQ(data.count("\r\n"), c.Lines - 1);
        EXPECT_FALSE(data.endsWith('\n'));

        // Starts with a stale entry to show that loading replaces the list and does not append to
        // it.
        QStringList lines{u"left over"_s};
        LoadResourceLines(QLatin1String(c.Name), u"TEXT"_s, lines);
        ASSERT_EQ(lines.size(), c.Lines);
        EXPECT_EQ(lines[1], QLatin1String(c.Heading));
        // The heading is framed by a row of dashes above and a row of equal signs below, each
        // exactly as long as the heading.
        EXPECT_EQ(lines[0], QString(lines[1].size(), u'-'));
        EXPECT_EQ(lines[2], QString(lines[1].size(), u'='));
        EXPECT_EQ(lines[3], u""_s);
    }
    QStringList lines;
    // An unknown name and an unknown type both raise, even when the other half of the pair is
    // valid.
    EXPECT_THROW(LoadResourceLines(u"XY"_s, u"TEXT"_s, lines), std::runtime_error);
    EXPECT_THROW(LoadResourceLines(u"AD"_s, u"RCDATA"_s, lines), std::runtime_error);
}

TEST(InfoText, WindowIsFortyFivePercentOfTheWorkArea)
{
    EXPECT_EQ(TTextWindow::SizeFor({1920, 1040}), QSize(864, 468));
    EXPECT_EQ(TTextWindow::SizeFor({1680, 1050}), QSize(756, 472)); // 472.5 goes to the even pixel
    // Exact halves go to the even neighbour: 616.5 falls to 616 while 463.5 rises to 464. Ordinary
    // rounding up would give 617.
    EXPECT_EQ(TTextWindow::SizeFor({1370, 1030}), QSize(616, 464)); // 616.5 and 463.5
}

TEST(InfoText, WindowShowsTheLinesInAReadOnlyWrappingMemo)
{
    QWidget owner;
    owner.setGeometry(100, 100, 714, 478);
    TTextWindow window({u"first"_s, u""_s, u"a long paragraph"_s}, u"Background color"_s, &owner);
    EXPECT_EQ(window.windowTitle(), u"Background color"_s);
    // Compared with SizeFor on the current screen, since the work area differs between machines.
    EXPECT_EQ(window.size(), TTextWindow::SizeFor(QApplication::primaryScreen()->availableGeometry().size()));
    EXPECT_EQ(window.frameGeometry().center(), owner.frameGeometry().center());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);

    const QPlainTextEdit* memo = window.Memo();
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->font().family(), u"Courier New"_s);
    EXPECT_EQ(memo->font().pointSize(), 10);
    // Blocks are paragraphs, not wrapped rows, so the count stays at 3 at any window width, and
    // the empty middle line counts as one.
    EXPECT_EQ(memo->blockCount(), 3);
    EXPECT_EQ(memo->toPlainText(), u"first\n\na long paragraph"_s);
}

TEST(InfoText, ShowResourceTextOpensTheWindowOrReportsAMissingTopic)
{
    TScriptedDialogs dialogs;
    const QString error = u"You actually should see an information text, but I did not find the topic!..."_s;
    // An empty name and an unknown one both end in the error message, with no window opened that
    // would block the test.
    ShowResourceText(dialogs, nullptr, QString(), u"TEXT"_s, u"Nothing"_s, error);
    ShowResourceText(dialogs, nullptr, u"XY"_s, u"TEXT"_s, u"Nothing"_s, error);
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    EXPECT_EQ(dialogs.Messages[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(dialogs.Messages[1].Text, error);

    QString shownTitle;
    int shownLines = 0;
    // ShowResourceText does not return until its window is closed, so this is queued first and
    // runs inside the window's event loop. The captured locals are still alive then. If no text
    // window is active, the title stays empty and the check below fails.
    QTimer::singleShot(0, [&] {
        if (auto* window = qobject_cast<TTextWindow*>(QApplication::activeModalWidget()))
        {
            shownTitle = window->windowTitle();
            shownLines = window->Memo()->blockCount();
            window->close();
        }
    });
    ShowResourceText(dialogs, nullptr, u"AD"_s, u"TEXT"_s, u"Active Desktop check box"_s, error);
    EXPECT_EQ(shownTitle, u"Active Desktop check box"_s);
    EXPECT_EQ(shownLines, 8);
    // Still the two earlier messages: a topic that was found reports nothing.
    EXPECT_EQ(dialogs.Messages.size(), 2u);
}
