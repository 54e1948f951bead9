/*
 * Builds a fixed-size box from hand-placed widgets, in which the emblem and two address labels act
 * as links. Mouse releases reach them through eventFilter, while keys and screen readers go
 * through the TKeyboardLink attached to each; both routes end in the same three click methods.
 * These show the full-screen form, if one was handed over, or pass an address to the opener.
 * Colours come from the application palette, at construction and again whenever that palette
 * changes.
 */
#include "ui/TAboutDlg.h"

#include "ui/Emblem.h"
#include "ui/TBlinkyForm.h"
#include "ui/TKeyboardLink.h"
#include "ui/TextContrast.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#ifndef ORVANE_HOMEPAGE_URL
#error "ORVANE_HOMEPAGE_URL is a build setting"
#endif
#ifndef ORVANE_FEEDBACK_ADDRESS
#error "ORVANE_FEEDBACK_ADDRESS is a build setting"
#endif

namespace {

// Starting points only: ApplyColors adapts both to the sheet colour before any label gets them.
const QColor VersionColor(0x80, 0x80, 0x80); // grey
const QColor LinkColor(0x00, 0x00, 0xFF);    // blue

// The size is in pixels, not points, so the text keeps its proportion to the fixed pixel layout
// whatever font resolution the desktop uses.
QFont ArialFont(int pixelHeight, bool bold, bool italic)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void SetTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// The size is measured once, with the font the label inherits at that moment; a caller that
// changes the font afterwards has to call adjustSize again.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint at)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(at);
    label->adjustSize();
    return label;
}

} // namespace

// CustomizeWindowHint drops the default title bar, so just the hints listed here apply. An empty
// opener is replaced here, which lets the click methods call FOpenUrl without a check.
TAboutDlg::TAboutDlg(QWidget* parent, TUrlOpener openUrl)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FOpenUrl(openUrl ? std::move(openUrl)
                       : TUrlOpener([](const QUrl& url) { QDesktopServices::openUrl(url); }))
{
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(tr("Info"));
    setFixedSize(298, 220);
    // Set before any label exists: the labels inherit this font, and MakeLabel measures them with
    // it.
    setFont(ArialFont(13, false, false));
    setAutoFillBackground(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 281, 169);

    // A frame without a fill of its own: a thin black line around the panel.
    Shape1 = new QFrame(Panel1);
    // Made before the panel's other children, so they stack above it.
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, Panel1->width(), Panel1->height());
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(1);

    imgIcon = new QLabel(Panel1);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setGeometry(8, 8, 65, 57);
    imgIcon->setAlignment(Qt::AlignCenter);
    imgIcon->setPixmap(RenderEmblem(QSize(64, 64), devicePixelRatioF()));
    imgIcon->setCursor(Qt::PointingHandCursor);
    imgIcon->installEventFilter(this);

    ProductName = MakeLabel(Panel1, "ProductName", QStringLiteral("Wallpaper Changer "), {88, 16});
    ProductName->setFont(ArialFont(16, true, true));
    ProductName->adjustSize();

    Version = new QLabel(tr("Version 1.1"), Panel1);
    Version->setObjectName(QStringLiteral("Version"));
    // A fixed width instead of MakeLabel's fitted one gives the right alignment an edge to work
    // against: 88 + 185 = 273, 8 pixels short of the panel's 281.
    Version->setGeometry(88, 36, 185, 16);
    Version->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Version->setFont(ArialFont(13, false, true));

    Copyright = MakeLabel(Panel1, "Copyright", tr("\u00A9 The Orvane developers. MIT licence."), {8, 80});

    Comments = MakeLabel(Panel1, "Comments", tr("Homepage:"), {8, 112});
    Label1 = MakeLabel(Panel1, "Label1", HomepageAddress(), {88, 112});
    Label2 = MakeLabel(Panel1, "Label2", tr("Feedback:"), {8, 136});
    Label3 = MakeLabel(Panel1, "Label3", FeedbackAddress(), {88, 136});
    for (QLabel* link : {Label1, Label3})
    {
        QFont font = link->font();
        font.setUnderline(true);
        link->setFont(font);
        // Measured again because the font was changed after MakeLabel had sized the label.
        link->adjustSize();
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }

    // Each link is a child of its label and is deleted with it. Its event filter is installed
    // after the dialog's and so runs first, but it consumes just the opening keys; mouse releases
    // still get through to eventFilter.
    new TKeyboardLink(*Label1, [this] { Label1Click(); });
    new TKeyboardLink(*Label3, [this] { Label3Click(); });
    new TKeyboardLink(*imgIcon, [this] { imgIconClick(); });
    // The emblem has no text that could serve as its name, unlike the two address labels.
    imgIcon->setAccessibleName(tr("Emblem"));
    imgIcon->setAccessibleDescription(tr("Shows the emblem on the whole screen"));
    Label1->setAccessibleDescription(tr("Opens the homepage"));
    Label3->setAccessibleDescription(tr("Writes an e-mail to the developers"));

    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(111, 186, 75, 25);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // In the order of the layout, the OK button last.
    setTabOrder(imgIcon, Label1);
    // Each call places its second widget directly after its first, so the chain has to be built
    // from front to back.
    setTabOrder(Label1, Label3);
    setTabOrder(Label3, btnOK);
    // Comes last because it colours Version, Label1 and Label3, which must exist by then.
    ApplyColors();
}

void TAboutDlg::ApplyColors()
{
    // The box is a white sheet with black text: the palette's own sheet and text colours, which
    // are those on a light desktop, and the grey and blue kept readable on it.
    FApplyingColors = true;
    // The application's palette, not the box's own: the latter holds the colours set by an earlier
    // run and would hide a change of the desktop's.
    const QPalette inherited = QApplication::palette(this);
    const QColor sheet = inherited.color(QPalette::Base);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, sheet);
    palette.setColor(QPalette::WindowText, inherited.color(QPalette::Text));
    // The PaletteChange this raises arrives before the call returns, so the flag must already be
    // set; otherwise changeEvent would enter this method again from inside itself.
    setPalette(palette);
    SetTextColor(Version, ReadableColor(VersionColor, sheet));
    for (QLabel* link : {Label1, Label3})
        SetTextColor(link, ReadableColor(LinkColor, sheet));
    FApplyingColors = false;
}

void TAboutDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The desktop's palette changed while the program runs; the box's own change comes back
    // here too, and is left alone.
    if (event->type() == QEvent::PaletteChange && !FApplyingColors)
        ApplyColors();
}

// The form is not owned and has to outlive its use here. With null the emblem does nothing.
void TAboutDlg::SetBlinkyForm(TBlinkyForm* blinkyForm)
{
    FBlinkyForm = blinkyForm;
}

QString TAboutDlg::HomepageAddress()
{
    return QStringLiteral(ORVANE_HOMEPAGE_URL);
}

// The bare address, as Label3 shows it; Label3Click puts the scheme in front.
QString TAboutDlg::FeedbackAddress()
{
    return QStringLiteral(ORVANE_FEEDBACK_ADDRESS);
}

bool TAboutDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A click is a left press released over the same control, as with a button.
    if (event->type() == QEvent::MouseButtonRelease)
    {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* widget = qobject_cast<QWidget*>(watched);
        // The widget pressed keeps receiving the mouse until the release, so the position,
        // relative to that widget, can lie outside it. On the 65 by 57 emblem a release at (70,
        // 10) is no click and goes on to the base class.
        if (mouse->button() == Qt::LeftButton && widget != nullptr &&
            widget->rect().contains(mouse->position().toPoint()))
        {
            if (watched == imgIcon)
                imgIconClick();
            else if (watched == Label1)
                Label1Click();
            else if (watched == Label3)
                Label3Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Centres on the whole screen, panels included: on one of 1920 by 1080 at the origin the box lands
// at (960 - 149, 540 - 110) = (811, 430).
void TAboutDlg::showEvent(QShowEvent* event)
{
    // Centred on the screen each time, wherever the box was left.
    if (const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->geometry()));
    // Enter closes the box, as its default button does; Tab walks to the links from there.
    btnOK->setFocus();
    QDialog::showEvent(event);
}

void TAboutDlg::imgIconClick()
{
    // Blocks until the picture is closed, as the form runs modally.
    if (FBlinkyForm != nullptr)
        FBlinkyForm->ShowFullScreen();
}

void TAboutDlg::Label1Click()
{
    FOpenUrl(QUrl(HomepageAddress()));
}

void TAboutDlg::Label3Click()
{
    FOpenUrl(QUrl(QStringLiteral("mailto:") + FeedbackAddress()));
}
