/*
 * Builds the settings dialog in code at fixed positions and moves values between its controls and
 * a TSettings. The caller runs LoadFrom, then Execute, and after an accepted dialog StoreTo and
 * Interval; the dialog itself writes no settings when it closes. The interval lives in the slider
 * alone: the time buttons set it and the label is derived from it. Two handlers, tbIntervalChange
 * and rbTmpAppClick, recompute dependent controls from the current state, so they can be called at
 * any time once the controls exist. Help links emit a signal instead of showing the text
 * themselves.
 */
#include "settings/TSettingsDlg.h"

#include "settings/IntervalScale.h"
#include "settings/TColorBox.h"
#include "ui/TDialogs.h"
#include "ui/TKeyboardLink.h"
#include "ui/TextContrast.h"
#include "utils/qt/PathText.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>

namespace {
// Dynamic properties that carry a control's data to its shared handler: the hint of a link is read
// in lblInfoADClick, the tag of a time button in sbTime1Click.
constexpr const char* HintProperty = "Hint";
constexpr const char* TagProperty = "Tag";
const QColor LinkColor(0, 0, 128); // navy

void SetRole(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    // Works on a copy of the widget's palette, so the other roles keep their colours; setColor
    // without a group changes the role for the active, inactive and disabled state alike.
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

// Creates a control that `parent` owns and deletes. The parent is passed as the last constructor
// argument, so T needs a constructor of that form; `bounds` are in the parent's coordinates.
template <typename T, typename... Args>
T* Make(QWidget* parent, const char* name, const QRect& bounds, Args&&... args)
{
    auto* widget = new T(std::forward<Args>(args)..., parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(bounds);
    return widget;
}

// A label that sizes itself to its text, as placed at design time.
QLabel* MakeLabel(QWidget* parent, const char* name, QPoint at, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->adjustSize();
    label->move(at);
    return label;
}

// The hint has the form "name|title": the name picks the help text and stays untranslated, the
// title is shown to the user.
QLabel* MakeLink(QWidget* parent, const char* name, QPoint at, const QString& text, const QString& hint)
{
    QLabel* link = MakeLabel(parent, name, at, text);
    link->setProperty(HintProperty, hint);
    return link;
}
} // namespace

// Creates the controls group by group, then sets the tab order, widens captions and brings the
// dependent controls up to date. The tab order and the final calls use controls of both groups, so
// they have to come last.
TSettingsDlg::TSettingsDlg(TDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FDialogs(dialogs)
{
    setObjectName(QStringLiteral("SettingsDlg"));
    setWindowTitle(tr("Settings"));
    // Where the designed font is missing, a font with Arial's metrics keeps the captions in place.
    QFont dialogFont;
    dialogFont.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    dialogFont.setPointSize(8);
    dialogFont.setStyleHint(QFont::SansSerif);
    setFont(dialogFont);
    setFixedSize(337, 441);

    grpDisplay = Make<QGroupBox>(this, "grpDisplay", {8, 8, 321, 193}, tr("Display settings"));
    Label2 = MakeLabel(grpDisplay, "Label2", {16, 24}, tr("Change interval:"));
    lblTime = Make<QLabel>(grpDisplay, "lblTime", {160, 24, 140, 13}, tr("0h"));
    lblTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    static constexpr const char* TimeNames[] = {"sbTime1", "sbTime2", "sbTime3",
                                                "sbTime4", "sbTime5", "sbTime6"};
    static constexpr const char* TimeCaptions[] = {QT_TR_NOOP("1'"), QT_TR_NOOP("5'"), QT_TR_NOOP("30'"),
                                                   QT_TR_NOOP("1h"), QT_TR_NOOP("2h"), QT_TR_NOOP("3h")};
    // Slider positions, not minutes. 2394 gives 7202 seconds, which the label shows as "2h"; one
    // step lower gives 7199 seconds and would read "1h 59min".
    static constexpr int TimeTags[] = {10, 90, 591, 1192, 2394, 3595};
    // What a screen reader says for each mark.
    static constexpr const char* TimeSpoken[] = {QT_TR_NOOP("1 minute"),   QT_TR_NOOP("5 minutes"),
                                                 QT_TR_NOOP("30 minutes"), QT_TR_NOOP("1 hour"),
                                                 QT_TR_NOOP("2 hours"),    QT_TR_NOOP("3 hours")};
    // One index runs through the names, captions, tags, spoken texts and sbTime, so these need the
    // same length and order. The buttons stand side by side, 23 pixels apart: the third starts at
    // 104 + 46 = 150.
    for (std::size_t i = 0; i < sbTime.size(); ++i)
    {
        QToolButton* button =
            Make<QToolButton>(grpDisplay, TimeNames[i], {104 + 23 * static_cast<int>(i), 16, 23, 22});
        button->setText(tr(TimeCaptions[i]));
        button->setProperty(TagProperty, TimeTags[i]);
        button->setAutoRaise(true);
        button->setAccessibleName(tr(TimeSpoken[i]));
        button->setAccessibleDescription(tr("Sets the change interval to %1").arg(tr(TimeSpoken[i])));
        // Reached by Tab, not by a click's focus: a click leaves the focus where it was.
        button->setFocusPolicy(Qt::TabFocus);
        // The handler is shared by the time buttons, so each connection passes its own button
        // along.
        connect(button, &QToolButton::clicked, this, [this, button] { sbTime1Click(button); });
        sbTime[i] = button;
    }

    tbInterval = Make<QSlider>(grpDisplay, "tbInterval", {16, 40, 289, 33}, Qt::Horizontal);
    // The slider limits what setValue is given to this range, so an interval outside the scale
    // lands on its nearest end: 0 ms maps to -10 and becomes position 0, half a minute.
    tbInterval->setRange(0, IntervalPositionMax);
    tbInterval->setTickPosition(QSlider::TicksBelow);
    tbInterval->setTickInterval(720);
    tbInterval->setSingleStep(1);
    tbInterval->setPageStep(2);
    connect(tbInterval, &QSlider::valueChanged, this, &TSettingsDlg::tbIntervalChange);
    tbInterval->setAccessibleName(tr("Change interval"));
    Label2->setBuddy(tbInterval);

    Label4 = MakeLabel(grpDisplay, "Label4", {16, 80}, tr("Background color:"));
    cbBg = Make<TColorBox>(grpDisplay, "cbBg", {16, 96, 145, 22}, FDialogs);
    cbBg->setAccessibleName(tr("Background color"));
    Label4->setBuddy(cbBg);
    cbStretch = Make<QCheckBox>(grpDisplay, "cbStretch", {176, 98, 137, 17}, tr("Stretch proportionally"));
    // Our own third way to fit: while chosen, the proportional stretch does not apply.
    cbZoom = Make<QCheckBox>(grpDisplay, "cbZoom", {176, 118, 137, 17}, tr("Zoom to cover, cropping"));
    // The stretch box is only disabled, not unchecked: its choice is still stored and applies
    // again once zoom is switched off.
    connect(cbZoom, &QCheckBox::toggled, cbStretch, [this](bool zoom) { cbStretch->setEnabled(!zoom); });
    lblInfoBG = MakeLink(grpDisplay, "lblInfoBG", {16, 120}, tr("What background? Why stretch?"),
                         QStringLiteral("BG|") + tr("Background color"));
    cbUseActiveDesktop =
        Make<QCheckBox>(grpDisplay, "cbUseActiveDesktop", {16, 152, 137, 17}, tr("Use Active Desktop"));
    lblInfoAD = MakeLink(grpDisplay, "lblInfoAD", {32, 168}, tr("What about it?"),
                         QStringLiteral("AD|") + tr("Active Desktop check box"));
    lblInfoAD->setCursor(Qt::PointingHandCursor);
    for (QLabel* link : {lblInfoBG, lblInfoAD})
    {
        // A QLabel has no clicked signal of its own, so hovering and clicking are picked up in
        // eventFilter. The callback given to TKeyboardLink ends in the same lblInfoADClick.
        link->installEventFilter(this);
        new TKeyboardLink(*link, [this, link] { lblInfoADClick(link); });
        link->setAccessibleDescription(tr("Opens the help text"));
    }

    grpTemp = Make<QGroupBox>(this, "grpTemp", {8, 208, 321, 193}, tr("Temporary file"));
    Label1 = Make<QLabel>(
        grpTemp, "Label1", {16, 24, 289, 41},
        tr("Because of the display options and Windows that supports only BMP files as wallpapers "
           "the program has to save the image to the temporary file..."));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rbTmpApp = Make<QRadioButton>(grpTemp, "rbTmpApp", {16, 72, 241, 17},
                                  tr("...in the application directory (recommended)"));
    // Checked before the toggled signals are connected below, so the handler does not run while
    // the controls it uses are still missing. The two radio buttons exclude each other because
    // they share a parent.
    rbTmpApp->setChecked(true);
    rbTempDir =
        Make<QRadioButton>(grpTemp, "rbTempDir", {16, 88, 225, 17}, tr("...in the following folder:"));
    ebTmpDir = Make<QLineEdit>(grpTemp, "ebTmpDir", {56, 104, 177, 21});
    // The folder is changed by LoadFrom or the browse button, not by typing.
    ebTmpDir->setReadOnly(true);
    ebTmpDir->setAccessibleName(tr("Folder of the temporary file"));
    btnBrowseTmp = Make<QPushButton>(grpTemp, "btnBrowseTmp", {232, 103, 75, 25}, tr("Browse..."));
    // Without this the button would become the default one while it has the focus, and Enter would
    // open the folder dialog instead of confirming.
    btnBrowseTmp->setAutoDefault(false);
    ebTmpName = Make<QLineEdit>(grpTemp, "ebTmpName", {16, 160, 289, 21});
    lblTmpName = MakeLabel(grpTemp, "lblTmpName", {16, 0}, tr("with the following file name:"));
    // The label's height depends on the font, so it is placed only now, its lower edge 3 pixels
    // above the edit: a height of 13 gives 160 - 3 - 13 = 144.
    lblTmpName->move(16, ebTmpName->y() - 3 - lblTmpName->height());
    lblTmpName->setBuddy(ebTmpName);
    ebTmpName->setAccessibleName(tr("File name of the temporary file"));
    // A switch toggles both buttons and runs the handler twice; it only recomputes from the
    // current state, so the second run changes nothing more.
    for (QRadioButton* radio : {rbTmpApp, rbTempDir})
        connect(radio, &QRadioButton::toggled, this, &TSettingsDlg::rbTmpAppClick);
    connect(btnBrowseTmp, &QPushButton::clicked, this, &TSettingsDlg::btnBrowseTmpClick);

    btnOk = Make<QPushButton>(this, "btnOk", {176, 408, 75, 25}, tr("OK"));
    btnOk->setDefault(true);
    btnCancel = Make<QPushButton>(this, "btnCancel", {256, 408, 75, 25}, tr("Cancel"));
    btnCancel->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The order of the layout, row by row: the colour's controls, then the help link below them
    // that explains them.
    QWidget* const order[] = {sbTime[0], sbTime[1],          sbTime[2], sbTime[3], sbTime[4],
                              sbTime[5], tbInterval,         cbBg,      cbStretch, cbZoom,
                              lblInfoBG, cbUseActiveDesktop, lblInfoAD, rbTmpApp,  rbTempDir,
                              ebTmpDir,  btnBrowseTmp,       ebTmpName, btnOk,     btnCancel};
    // setTabOrder links one pair at a time, so the pairs must follow each other from the front,
    // each starting where the last one ended.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // The platform's font may be wider than the designed one: a caption that would be cut grows its
    // control to the right, within its group.
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{cbStretch, cbZoom, cbUseActiveDesktop, rbTmpApp, rbTempDir})
    {
        // Keeps 4 pixels free at the group's right edge: for cbStretch 321 - 176 - 4 = 141 pixels,
        // against a designed width of 137.
        const int room = button->parentWidget()->width() - button->x() - 4;
        if (button->width() < button->sizeHint().width())
            button->resize(std::min(button->sizeHint().width(), room), button->height());
    }

    // Called directly because no signal has done it yet: the slider already stood at 0, so without
    // tbIntervalChange the label would keep "0h" instead of "30s".
    ApplyTextColors();
    tbIntervalChange();
    rbTmpAppClick();
}

void TSettingsDlg::ApplyTextColors()
{
    // The designed colours, kept readable on whatever window colour the desktop's palette has.
    const QColor window = palette().color(QPalette::Window);
    // Both colours are fitted to the dialog's window colour, so they must be worked out again when
    // the palette changes; changeEvent does that.
    for (QLabel* link : {lblInfoBG, lblInfoAD})
        SetRole(link, QPalette::WindowText, ReadableColor(LinkColor, window));
    for (QToolButton* button : sbTime)
        SetRole(button, QPalette::ButtonText, ReadableColor(palette().color(QPalette::Highlight), window));
}

void TSettingsDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The desktop's palette changed while the program runs.
    if (event->type() == QEvent::PaletteChange)
    {
        // Colours set through SetRole are fixed values in the controls' own palettes and do not
        // follow the new one, so both the text colours and the folder edit's background are set
        // again. This changes the palettes of child controls, not the dialog's, so it does not
        // lead back here.
        ApplyTextColors();
        rbTmpAppClick();
    }
}

// The interval comes as its own argument; settings.Interval is not read. The names are remembered
// as bytes for StoreTo.
void TSettingsDlg::LoadFrom(const TSettings& settings, std::uint32_t interval)
{
    tbInterval->setValue(IntervalToPosition(interval));
    // setValue sends no signal when the position stays the same, so the label is refreshed
    // directly.
    tbIntervalChange();
    cbBg->SetSelected(settings.BGColor);
    cbStretch->setChecked(settings.StretchProportionally);
    cbZoom->setChecked(settings.Zoom);
    cbUseActiveDesktop->setChecked(!settings.ChangeOldFashioned);
    (settings.TempSaveDir.empty() ? rbTmpApp : rbTempDir)->setChecked(true);
    FLoadedTmpDir = settings.TempSaveDir;
    FLoadedTmpName = settings.TempSaveName;
    ebTmpDir->setText(DecodePath(settings.TempSaveDir));
    ebTmpName->setText(DecodePath(settings.TempSaveName));
    // As with the slider, the radio buttons send nothing when the choice was already set.
    rbTmpAppClick();
}

// The result lies on the slider's grid and may differ from the interval loaded: 300000 ms goes to
// position 90 and comes back as 299625 ms, even if the user moved nothing.
std::uint32_t TSettingsDlg::Interval() const
{
    return PositionToInterval(tbInterval->value());
}

// Leaves settings.Interval alone; the caller takes the interval from Interval(). The comparison
// with the loaded names needs the values the last LoadFrom remembered.
void TSettingsDlg::StoreTo(TSettings& settings) const
{
    settings.BGColor = cbBg->Selected();
    settings.StretchProportionally = cbStretch->isChecked();
    settings.Zoom = cbZoom->isChecked();
    settings.ChangeOldFashioned = !cbUseActiveDesktop->isChecked();
    // Names are bytes: one left as it was shown keeps its bytes, even where they are not UTF-8.
    const auto bytesOf = [](const QString& text, const std::string& loaded) {
        return text == DecodePath(loaded) ? loaded : ToolkitPathBytes(text);
    };
    // An empty folder stands for the application directory. The text in the folder edit is ignored
    // in that case, so a folder shown there is not stored by mistake.
    settings.TempSaveDir = rbTmpApp->isChecked() ? std::string() : bytesOf(ebTmpDir->text(), FLoadedTmpDir);
    settings.TempSaveName = bytesOf(ebTmpName->text(), FLoadedTmpName);
}

int TSettingsDlg::Execute(QWidget* owner)
{
    if (owner)
    {
        winId(); // the native window knows its frame, where the platform tells it before mapping
        // Centres by outer frames, title bar included, on the owner's top-level window, since
        // `owner` may be a control inside it. move also takes the frame's corner, so the two fit
        // together.
        QRect bounds = frameGeometry();
        bounds.moveCenter(owner->window()->frameGeometry().center());
        move(bounds.topLeft());
    }
    tbInterval->setFocus();
    return exec();
}

void TSettingsDlg::tbIntervalChange()
{
    // The units as the user's language writes them after a number ("5min", "1h 30min").
    const TIntervalUnits units{tr("h", "hours after a number").toStdString(),
                               tr("min", "minutes after a number").toStdString(),
                               tr("s", "seconds after a number").toStdString()};
    lblTime->setText(QString::fromStdString(IntervalText(tbInterval->value(), units)));
    // The slider's position means nothing to a listener: the interval it sets does.
    tbInterval->setAccessibleDescription(lblTime->text());
}

void TSettingsDlg::sbTime1Click(QObject* sender)
{
    if (auto* button = qobject_cast<QToolButton*>(sender))
    {
        // The tag is already a slider position and needs no conversion.
        tbInterval->setValue(button->property(TagProperty).toInt());
        tbIntervalChange();
    }
}

// Takes both colours from the dialog's palette and not from the edit's, whose Base colour this
// method has itself overwritten; otherwise the normal background could not be restored.
void TSettingsDlg::rbTmpAppClick()
{
    // The folder edit stays read-only; it only looks inactive while the folder is not used.
    SetRole(ebTmpDir, QPalette::Base,
            palette().color(rbTmpApp->isChecked() ? QPalette::Window : QPalette::Base));
    btnBrowseTmp->setEnabled(rbTempDir->isChecked());
}

void TSettingsDlg::btnBrowseTmpClick()
{
    // Starts in the folder shown, or in the user's home folder when there is none yet. An empty
    // answer leaves the edit unchanged.
    const QString start = ebTmpDir->text().isEmpty() ? QDir::homePath() : ebTmpDir->text();
    const QString folder = FDialogs.ChooseFolder(this, tr("Folder of the temporary file"), start);
    if (!folder.isEmpty())
        ebTmpDir->setText(QDir::toNativeSeparators(folder));
}

void TSettingsDlg::lblInfoADMouseEnter(QObject* sender)
{
    if (auto* label = qobject_cast<QLabel*>(sender))
    {
        // The label's font is changed on a copy and set back, so only the underline differs;
        // lblInfoADMouseLeave undoes it the same way.
        QFont font = label->font();
        font.setUnderline(true);
        label->setFont(font);
    }
}

void TSettingsDlg::lblInfoADMouseLeave(QObject* sender)
{
    if (auto* label = qobject_cast<QLabel*>(sender))
    {
        QFont font = label->font();
        font.setUnderline(false);
        label->setFont(font);
    }
}

void TSettingsDlg::lblInfoADClick(QObject* sender)
{
    if (auto* label = qobject_cast<QLabel*>(sender))
    {
        // "name|title"; without "|" the whole hint is the title.
        const QString hint = label->property(HintProperty).toString();
        // "BG|Background color" has the bar at 2, so the name is "BG" and the title is the text
        // from position 3 on.
        const qsizetype bar = hint.indexOf(QLatin1Char('|'));
        emit InfoTextRequested(bar < 0 ? QString() : hint.left(bar), bar < 0 ? hint : hint.mid(bar + 1));
    }
}

// Sees the events of the two help links before the labels do. The event is passed on to the base
// class in every case, so the labels still handle it themselves.
bool TSettingsDlg::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::Enter:
        lblInfoADMouseEnter(watched);
        break;
    case QEvent::Leave:
        lblInfoADMouseLeave(watched);
        break;
    case QEvent::MouseButtonRelease:
        // The release of the left button counts as the click; other buttons do nothing here.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            lblInfoADClick(watched);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
