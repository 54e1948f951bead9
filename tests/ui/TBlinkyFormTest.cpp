#include "ui/TBlinkyForm.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct AreaCase
{
    QSize client;
    QRect area;
};

TEST(TBlinkyForm, PictureAreaIsThreeQuartersCentredWithTruncation)
{
    const AreaCase cases[] = {
        {{1366, 768}, {172, 96, 1023, 576}},
        {{1920, 1080}, {240, 135, 1440, 810}},
        {{1024, 768}, {128, 96, 768, 576}},
        {{1023, 767}, {129, 97, 765, 573}}, // neither side divisible by 4
        {{3, 3}, {1, 1, 0, 0}},
        {{0, 0}, {0, 0, 0, 0}},
    };
    for (const AreaCase& c : cases)
        EXPECT_EQ(TBlinkyForm::PictureArea(c.client), c.area)
            << c.client.width() << " x " << c.client.height();
}

// Runs ShowFullScreen and, once the window is up, hands it to check; returns whether it was modal.
bool WhileShown(TBlinkyForm& form, const std::function<void()>& check)
{
    bool wasModal = false;
    QTimer::singleShot(0, &form, [&] {
        wasModal = QApplication::activeModalWidget() == &form;
        check();
        if (form.isVisible())
        { // a failed check must not leave the test hanging
            ADD_FAILURE() << "the window is still shown";
            form.done(QDialog::Rejected);
        }
    });
    form.ShowFullScreen();
    return wasModal;
}

TEST(TBlinkyForm, OnlyEnterAndEscClose)
{
    for (const Qt::Key closeKey : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
    {
        TBlinkyForm form;
        const bool modal = WhileShown(form, [&] {
            for (const Qt::Key other : {Qt::Key_A, Qt::Key_Space, Qt::Key_F4, Qt::Key_Tab, Qt::Key_Backspace})
            {
                QTest::keyClick(&form, other);
                EXPECT_TRUE(form.isVisible()) << "key " << other;
            }
            QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseClick(form.imgBlinky, Qt::LeftButton);
            QTest::mouseDClick(form.imgBlinky, Qt::LeftButton);
            EXPECT_TRUE(form.isVisible()) << "after clicks";
            QTest::keyClick(&form, closeKey);
        });
        EXPECT_TRUE(modal);
        EXPECT_FALSE(form.isVisible()) << "key " << closeKey;
    }
}

TEST(TBlinkyForm, CoversTheScreenAndDrawsTheEmblemFromTheAreasTopLeft)
{
    TBlinkyForm form;
    for (int showing = 0; showing < 2; ++showing)
    {
        WhileShown(form, [&] {
            EXPECT_EQ(form.geometry(), QRect(0, 0, 1920, 1080));
            EXPECT_EQ(form.imgBlinky->geometry(), QRect(240, 135, 1440, 810));
            // The emblem is about 6 by 5: the area's height limits it.
            const QPixmap picture = form.imgBlinky->pixmap();
            EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(978, 810));
            const QImage shot = form.grab().toImage();
            EXPECT_EQ(shot.pixelColor(235, 540), QColor(Qt::white));        // left of the area
            EXPECT_EQ(shot.pixelColor(240 + 1000, 540), QColor(Qt::white)); // right of the picture
            EXPECT_NE(shot.pixelColor(240 + 489, 135 + 405), QColor(Qt::white));
            QTest::keyClick(&form, Qt::Key_Escape);
        });
        // Moved and shrunk between showings: the next one must lay it out anew.
        form.setWindowState(Qt::WindowNoState);
        form.setGeometry(10, 10, 300, 200);
        form.imgBlinky->setGeometry(0, 0, 10, 10);
        form.imgBlinky->clear();
    }
}

} // namespace
