/*
 * Shows lines of text in a read-only, resizable modal window. ShowTextWindow creates the window,
 * runs it until it is closed and then destroys it. The constructor fills the memo, takes its size
 * from the primary screen's work area through SizeFor and centres the frame on the owner, if there
 * is one.
 */
#include "settings/TTextWindow.h"

#include <QApplication>
#include <QFont>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace {
int FortyFivePercent(int length)
{
    const long long scaled = static_cast<long long>(length) * 45;
    long long result = scaled / 100;
    const long long rest = scaled % 100;
    if (rest > 50 || (rest == 50 && result % 2 != 0))
        ++result;
    return static_cast<int>(result);
}
} // namespace

QSize TTextWindow::SizeFor(const QSize& workArea)
{
    return {FortyFivePercent(workArea.width()), FortyFivePercent(workArea.height())};
}

TTextWindow::TTextWindow(const QStringList& lines, const QString& title, QWidget* owner)
    // Parented to the window that is modal now (the settings dialog) so that it stacks above it.
    : QDialog(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : owner,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                  Qt::WindowCloseButtonHint),
      FMemo(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("TextWindow"));
    setWindowTitle(title);
    setSizeGripEnabled(true);

    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter); // falls back to the system's monospaced font
    FMemo->setObjectName(QStringLiteral("Memo"));
    FMemo->setFont(font);
    FMemo->setReadOnly(true);
    FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Lines wrap at the window's width, so there is nothing to scroll sideways.
    FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FMemo->setTabChangesFocus(false);
    FMemo->setPlainText(lines.join(QChar::LineFeed)); // one paragraph per line

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FMemo);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // Sized before the centring below, which depends on the frame's size; without a screen the
    // fallback gives 360 by 270.
    resize(SizeFor(screen ? screen->availableGeometry().size() : QSize(800, 600)));
    if (owner)
    {
        winId(); // the native window knows its frame, where the platform tells it before mapping
        QRect frame = frameGeometry();
        frame.moveCenter(owner->window()->frameGeometry().center());
        move(frame.topLeft());
    }
}

void ShowTextWindow(const QStringList& lines, const QString& title, QWidget* owner)
{
    // A widget on the stack may have a parent here: it is destroyed first and takes itself off the
    // parent's list, so it is not deleted twice.
    TTextWindow window(lines, title, owner);
    window.exec();
}
