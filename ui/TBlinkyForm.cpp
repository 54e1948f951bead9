#include "ui/TBlinkyForm.h"

#include "ui/Emblem.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

TBlinkyForm::TBlinkyForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), imgBlinky(new QLabel(this))
{
    setObjectName(QStringLiteral("BlinkyForm"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    imgBlinky->setObjectName(QStringLiteral("imgBlinky"));
    imgBlinky->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QRect TBlinkyForm::PictureArea(QSize client)
{
    const int width = client.width() / 4 * 3;
    const int height = client.height() / 4 * 3;
    return {client.width() / 2 - width / 2, client.height() / 2 - height / 2, width, height};
}

void TBlinkyForm::PrepareFullScreen()
{
    // The screen may have changed since the last showing, so everything is computed anew.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen != nullptr ? screen->geometry() : QRect(0, 0, 640, 480);
    setGeometry(screenRect);

    const QRect area = PictureArea(screenRect.size());
    imgBlinky->setGeometry(area);
    // Proportionally scaled, truncated to whole pixels, drawn from the area's top-left.
    const TRect picture = FitEmblem(area.size(), false);
    imgBlinky->setPixmap(RenderEmblem(QSize(picture.Right, picture.Bottom), devicePixelRatioF()));
}

void TBlinkyForm::ShowFullScreen()
{
    PrepareFullScreen();
    // Full-screen state lets the window manager raise it above panels; the geometry is the same.
    setWindowState(windowState() | Qt::WindowFullScreen);
    exec();
}

void TBlinkyForm::keyPressEvent(QKeyEvent* event)
{
    FormKeyDown(event);
}

void TBlinkyForm::FormKeyDown(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        close();
        break;
    default:
        // Unlike an ordinary dialog, no other key has any effect here.
        break;
    }
}
