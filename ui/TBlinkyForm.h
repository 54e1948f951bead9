#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>

class QLabel;
class QKeyEvent;

// The emblem on a white, borderless window covering the primary screen until Enter or Esc.
class TBlinkyForm : public QDialog
{
    Q_OBJECT

public:
    explicit TBlinkyForm(QWidget* parent = nullptr);

    // Sizes the window to the primary screen and shows it modally; returns once it is closed.
    void ShowFullScreen();

    // Sizes the window and lays out the picture without showing it; ShowFullScreen's first step.
    void PrepareFullScreen();

    // The picture area in a client area of the given size: three quarters of each side,
    // centred, every division truncating.
    static QRect PictureArea(QSize client);

    QLabel* imgBlinky;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormKeyDown(QKeyEvent* event);
};
