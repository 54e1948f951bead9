#include "ui/TAboutDlg.h"
#include "ui/TBlinkyForm.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TAboutDlg, ShowsTheBuildsAddresses)
{
    TAboutDlg box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(box.size(), QSize(298, 220));
    EXPECT_EQ(box.ProductName->text(), QStringLiteral("Wallpaper Changer "));
    EXPECT_EQ(box.Version->text(), QStringLiteral("Version 1.1"));
    EXPECT_EQ(box.Label1->text(), QStringLiteral(EXPECTED_HOMEPAGE));
    EXPECT_EQ(box.Label3->text(), QStringLiteral(EXPECTED_FEEDBACK));
    EXPECT_TRUE(box.btnOK->isDefault());
    // Every text fits inside the frame.
    for (const QLabel* label : box.Panel1->findChildren<QLabel*>())
        EXPECT_TRUE(box.Panel1->rect().adjusted(1, 1, -1, -1).contains(label->geometry()))
            << label->objectName().toStdString();
}

// The whole modal round: the links go to the URL handler and leave the box open, the emblem opens
// the full-screen picture on top and Esc returns to the box, Enter presses OK.
TEST(TAboutDlg, LinksAndEmblemKeepTheBoxOpenUntilOk)
{
    std::vector<QUrl> opened;
    TAboutDlg box(nullptr, [&](const QUrl& url) { opened.push_back(url); });
    TBlinkyForm blinky;
    box.SetBlinkyForm(&blinky);

    bool blinkyWasModalOnTop = false;
    QTimer::singleShot(0, &box, [&] {
        QTest::mouseClick(box.Label1, Qt::LeftButton);
        QTest::mouseClick(box.Label3, Qt::LeftButton);
        QTest::mouseClick(box.Label2, Qt::LeftButton); // a plain label does nothing
        EXPECT_TRUE(box.isVisible());

        QTimer::singleShot(0, &blinky, [&] {
            blinkyWasModalOnTop = QApplication::activeModalWidget() == &blinky && box.isVisible();
            QTest::keyClick(&blinky, Qt::Key_Escape);
        });
        QTest::mouseClick(box.imgIcon, Qt::LeftButton);
        EXPECT_FALSE(blinky.isVisible());
        EXPECT_TRUE(box.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &box);

        QTest::keyClick(&box, Qt::Key_Return);
        if (box.isVisible())
        {
            ADD_FAILURE() << "Enter did not close the box";
            box.done(QDialog::Rejected);
        }
    });
    EXPECT_EQ(box.exec(), QDialog::Accepted);

    EXPECT_TRUE(blinkyWasModalOnTop);
    ASSERT_EQ(opened.size(), 2U);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral(EXPECTED_HOMEPAGE)));
    EXPECT_EQ(opened[1], QUrl(QStringLiteral("mailto:" EXPECTED_FEEDBACK)));
}

TEST(TAboutDlg, IsCentredOnTheScreenAtEveryShowing)
{
    TAboutDlg box;
    for (int showing = 0; showing < 2; ++showing)
    {
        box.show();
        EXPECT_EQ(box.geometry(), QRect((1920 - 298) / 2, (1080 - 220) / 2, 298, 220));
        box.hide();
        box.move(3, 4);
    }
}

// Draws the box and keeps the picture as a build artefact; the frame, the white ground, the
// emblem and the blue links must all be there.
TEST(TAboutDlg, Screenshot)
{
    TAboutDlg box;
    const QImage shot = box.grab().toImage();
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(ORVANE_ARTEFACT_DIR)));
    EXPECT_TRUE(shot.save(QStringLiteral(ORVANE_ARTEFACT_DIR "/about-box.png")));

    EXPECT_EQ(shot.size(), QSize(298, 220));
    EXPECT_EQ(shot.pixelColor(3, 3), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(8 + 140, 8), QColor(Qt::black));             // top of the frame
    EXPECT_EQ(shot.pixelColor(8 + 280, 8 + 80), QColor(Qt::black));        // its right side
    EXPECT_EQ(shot.pixelColor(8 + 140, 8 + 1), QColor(Qt::white));         // thin: one pixel
    EXPECT_NE(shot.pixelColor(8 + 8 + 32, 8 + 8 + 28), QColor(Qt::white)); // the emblem

    const QRect link = box.Label1->geometry().translated(box.Panel1->pos());
    bool blue = false;
    for (int y = link.top(); y <= link.bottom() && !blue; ++y)
        for (int x = link.left(); x <= link.right() && !blue; ++x)
            blue = shot.pixelColor(x, y) == QColor(0, 0, 255);
    EXPECT_TRUE(blue);
}

} // namespace
