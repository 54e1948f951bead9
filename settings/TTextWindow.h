#pragma once

#include <QDialog>
#include <QSize>
#include <QStringList>

class QPlainTextEdit;

// The window that shows an information text: sizeable, a read-only word-wrapped monospaced memo
// filling it, 45% of the work area in each direction, centred on its owner.
class TTextWindow : public QDialog
{
    Q_OBJECT

public:
    TTextWindow(const QStringList& lines, const QString& title, QWidget* owner);

    QPlainTextEdit* Memo() const { return FMemo; }

    // 45% of each side of the work area, rounded to the nearest pixel, ties to the even one.
    static QSize SizeFor(const QSize& workArea);

private:
    QPlainTextEdit* FMemo;
};

// Shows the lines modally in a text window and returns when the user closes it.
void ShowTextWindow(const QStringList& lines, const QString& title, QWidget* owner);
