// Every text of the main window, the Settings dialog and the About box, measured on its real
// rendering against the ground it is drawn on, under a light and a dark palette and under the
// palette the platform gives (run by the test command under GTK's dark theme too).
#include "playlist/TPlaylistDelegate.h"
#include "settings/TColorBox.h"
#include "settings/TSettingsDlg.h"
#include "tests/support/FindChild.h"
#include "tests/support/TMainFormFixture.h"
#include "tests/support/WaitForIntake.h"
#include "ui/TAboutDlg.h"
#include "ui/TextContrast.h"
#include "wallpaper/TPlayback.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// A dark desktop's palette, as GTK's dark Adwaita hands it to Qt.
QPalette DarkPalette()
{
    // This constructor derives the remaining colours from the one grey; the roles set below
    // replace what it derived, in all colour groups.
    QPalette p(QColor(50, 50, 50));
    const QColor text(240, 240, 240), base(36, 36, 36);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                           QPalette::BrightText, QPalette::ToolTipText})
        p.setColor(role, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(44, 44, 44));
    p.setColor(QPalette::Highlight, QColor(48, 140, 198));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(240, 240, 240, 128));
    p.setColor(QPalette::Link, QColor(48, 140, 198));
    return p;
}

// Plasma's Breeze Dark colour scheme, as its colour file gives it.
QPalette BreezeDarkPalette()
{
    QPalette p(QColor(49, 54, 59), QColor(42, 46, 50));
    const QColor text(252, 252, 252);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                           QPalette::BrightText, QPalette::ToolTipText})
        p.setColor(role, text);
    p.setColor(QPalette::Base, QColor(27, 30, 32));
    p.setColor(QPalette::AlternateBase, QColor(35, 38, 41));
    p.setColor(QPalette::Highlight, QColor(61, 174, 233));
    p.setColor(QPalette::HighlightedText, text);
    p.setColor(QPalette::PlaceholderText, QColor(161, 169, 177));
    p.setColor(QPalette::Link, QColor(29, 153, 243));
    return p;
}

enum class TPaletteKind
{
    Platform,
    Light,
    Dark,
    BreezeDark
};

// What Measure found in one region. A ratio of 1 means that nothing stood out from the ground.
struct TMeasure
{
    QString Name;
    QColor Ink, Ground;
    double Ratio;
};

// The ground is the colour covering most of the region; the ink is the region's pixel that
// stands out most on it.
TMeasure Measure(const QString& name, const QImage& shot, const QRect& region)
{
    // Clipping keeps pixel() inside the picture. A region wholly outside leaves the loops without
    // work and ends with ratio 1, which fails the callers' limits instead of passing unnoticed.
    const QRect r = region.intersected(shot.rect());
    QHash<QRgb, int> counts;
    // The alpha bits are forced on, so that one colour is not counted under several keys.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xFF000000u];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
        {
            most = it.value();
            ground = it.key();
        }
    // Only a higher ratio replaces the start value. With 80 white, 15 grey and 5 black pixels the
    // ground is white and the ink black, although grey covers more. A region of one colour keeps
    // ink equal to ground and ratio 1, so text that was not drawn fails too.
    QColor ink = QColor::fromRgb(ground);
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (const double ratio = ContrastRatio(QColor::fromRgb(it.key()), QColor::fromRgb(ground));
            ratio > best)
        {
            best = ratio;
            ink = QColor::fromRgb(it.key());
        }
    return {name, ink, QColor::fromRgb(ground), best};
}

// The rectangle of `widget` inside `top`.
QRect Inside(const QWidget* top, const QWidget* widget, QRect part)
{
    // mapTo needs `top` to be the widget itself or one of its ancestors.
    return part.translated(widget->mapTo(top, QPoint(0, 0)));
}

// The part of a control that holds its text.
QRect TextPart(const QWidget* widget)
{
    QStyle* style = widget->style();
    if (const auto* box = qobject_cast<const QGroupBox*>(widget))
    {
        // Only the title strip: the whole box would take in its child controls and their colours.
        // A title 60 wide in a font 17 high gives 76 x 19.
        const QFontMetrics fm(box->font());
        return QRect(0, 0, fm.horizontalAdvance(box->title()) + 16, fm.height() + 2);
    }
    if (const auto* combo = qobject_cast<const TColorBox*>(widget))
    {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        QRect field =
            style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // The swatch shows a colour of its own, which could stand out more than the text and be
        // taken for the ink.
        field.setLeft(field.left() + combo->iconSize().width() + 4); // past the swatch
        return field;
    }
    // A tool button is an abstract button too, but the three sub-elements below belong to push,
    // check and radio buttons, so it goes on to the inset rectangle further down.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
        button && !qobject_cast<const QToolButton*>(widget))
    {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QStyle::SubElement element =
            qobject_cast<const QCheckBox*>(widget)      ? QStyle::SE_CheckBoxContents
            : qobject_cast<const QRadioButton*>(widget) ? QStyle::SE_RadioButtonContents
                                                        : QStyle::SE_PushButtonContents;
        return style->subElementRect(element, &option, widget);
    }
    // The inset keeps the frame out, whose lines could otherwise pass for ink.
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QToolButton*>(widget))
        return widget->rect().adjusted(3, 3, -3, -3);
    return widget->rect();
}

// The palette of the desktop the program starts on; the one the test started with comes back.
struct TPaletteScope
{
    explicit TPaletteScope(TPaletteKind kind) : FOriginal(QApplication::palette())
    {
        if (kind == TPaletteKind::Light)
            QApplication::setPalette(
                std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Fusion")))->standardPalette());
        else if (kind == TPaletteKind::Dark)
            QApplication::setPalette(DarkPalette());
        else if (kind == TPaletteKind::BreezeDark)
            QApplication::setPalette(BreezeDarkPalette());
    }
    ~TPaletteScope() { QApplication::setPalette(FOriginal); }
    TPaletteScope(const TPaletteScope&) = delete;
    TPaletteScope& operator=(const TPaletteScope&) = delete;

    QPalette FOriginal;
};

// Glyph edges blend into the ground; without antialiasing every text pixel is the ink itself.
void DrawTextSharp(QWidget* top)
{
    // findChildren leaves out `top` itself, so it is added. Each widget keeps its own family and
    // size; only the smoothing is switched off.
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    for (QWidget* widget : widgets)
    {
        QFont font = widget->font();
        font.setStyleStrategy(QFont::NoAntialias);
        widget->setFont(font);
    }
}

struct ReadableTextTest : ::testing::WithParamInterface<TPaletteKind>, TPaletteScope, TMainFormFixture
{
    ReadableTextTest() : TPaletteScope(GetParam())
    {
        if (qEnvironmentVariableIsSet("ORVANE_EXPECT_DARK_PALETTE"))
        {
            EXPECT_LT(RelativeLuminance(QApplication::palette().color(QPalette::Window)), 0.2)
                << "the platform's palette is not dark";
        }
    }

    // Runs once before the suite's first fixture, so the rows are drawn without smoothing in all
    // three palettes. DrawTextSharp does the same for the dialogs, whose widgets may carry fonts
    // of their own.
    static void SetUpTestSuite()
    {
        // The rows' fonts start from the application's.
        FOriginalFont = QApplication::font();
        QFont font = FOriginalFont;
        font.setStyleStrategy(QFont::NoAntialias);
        QApplication::setFont(font);
    }
    static void TearDownTestSuite() { QApplication::setFont(FOriginalFont); }

    QString Name() const
    {
        static const char* const Names[] = {"platform", "light", "dark", "breeze-dark"};
        return QString::fromLatin1(Names[static_cast<int>(GetParam())]);
    }

    // Saves the measured picture for looking at, for example readable-main-dark.png. A failed
    // ASSERT leaves only this function; the calling test goes on measuring.
    void Keep(const QImage& shot, const QString& what) const
    {
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(ORVANE_ARTEFACT_DIR)));
        EXPECT_TRUE(shot.save(QStringLiteral(ORVANE_ARTEFACT_DIR "/readable-%1-%2.png").arg(what, Name())));
    }

    void ExpectReadable(const std::vector<TMeasure>& measures) const
    {
        for (const TMeasure& m : measures)
        {
            // Printed for passing measures as well, so the log shows how close each one is to the
            // limit.
            std::cout << "contrast " << Name().toStdString() << ' ' << m.Name.toStdString() << ' '
                      << m.Ink.name().toStdString() << " on " << m.Ground.name().toStdString() << ": "
                      << m.Ratio << '\n';
            // EXPECT lets the loop go on, so one run names every unreadable text.
            EXPECT_GE(m.Ratio, 4.5) << m.Name.toStdString() << ": " << m.Ink.name().toStdString() << " on "
                                    << m.Ground.name().toStdString();
        }
    }

    // Every shown, enabled control of `top` that carries text.
    std::vector<TMeasure> MeasureControls(const QWidget* top, const QImage& shot) const
    {
        std::vector<TMeasure> measures;
        for (const QWidget* widget : top->findChildren<QWidget*>())
        {
            // Labels and line edits count only when they hold text, since an empty one has no ink
            // to measure.
            const bool text = (qobject_cast<const QLabel*>(widget) &&
                               !qobject_cast<const QLabel*>(widget)->text().isEmpty()) ||
                              qobject_cast<const QAbstractButton*>(widget) ||
                              qobject_cast<const QGroupBox*>(widget) ||
                              qobject_cast<const TColorBox*>(widget) ||
                              (qobject_cast<const QLineEdit*>(widget) &&
                               !qobject_cast<const QLineEdit*>(widget)->text().isEmpty());
            // The dialogs are grabbed without being shown, so visibility is asked relative to
            // `top`. Disabled controls are left out.
            if (text && widget->isVisibleTo(top) && widget->isEnabled())
                measures.push_back(
                    Measure(widget->objectName(), shot, Inside(top, widget, TextPart(widget))));
        }
        return measures;
    }

    // The shown window with two entries, the second selected as the tests leave it; `before` runs
    // between adding and selecting.
    void ShowTwoEntries(const std::function<void()>& before = {})
    {
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Dialogs.OpenFilesAnswers.push_back(
            {SavePicture(QStringLiteral("Beach.png"), QSize(64, 48), Qt::darkCyan),
             SavePicture(QStringLiteral("Forest.png"), QSize(48, 64), Qt::darkGreen)});
        Child<QAction>(*Form, "aAddFiles")->trigger();
        WaitForIntake(Form->Playlist());
        if (before)
            before();
        Child<QListView>(*Form, "lbItems")
            ->selectionModel()
            ->select(Child<QListView>(*Form, "lbItems")->model()->index(1, 0), QItemSelectionModel::Select);
    }

    // The row's fonts and the height of its block of text lines, as the delegate lays them out.
    struct TRowText
    {
        QFont Title, Detail;
        int TitleHeight = 0, DetailHeight = 0, Block = 0;
    };
    static TRowText RowText()
    {
        TRowText text;
        TPlaylistDelegate::SetTitleFont(text.Title);
        TPlaylistDelegate::SetDetailFont(text.Detail);
        text.TitleHeight = QFontMetrics(text.Title).height();
        text.DetailHeight = QFontMetrics(text.Detail).height();
        // The 16 is the sum of the gaps between the four lines, 8 + 4 + 4. With a title 20 high
        // and details 15 high the block is 20 + 16 + 45 = 81.
        text.Block = text.TitleHeight + 16 + 3 * text.DetailHeight;
        return text;
    }

    static inline QFont FOriginalFont;
};

TEST_P(ReadableTextTest, PlaylistRowsMenusAndStatusBar)
{
    // An ASSERT that fails inside the helper ends only the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(ShowTwoEntries());
    ASSERT_EQ(Child<QListView>(*Form, "lbItems")->model()->rowCount(), 2);

    const QImage shot = Form->grab().toImage();
    Keep(shot, QStringLiteral("main"));
    const TRowText rowText = RowText();
    const int titleHeight = rowText.TitleHeight, detailHeight = rowText.DetailHeight, block = rowText.Block;

    std::vector<TMeasure> measures;
    for (int row = 0; row < 2; ++row)
    {
        const QRect r = Child<QListView>(*Form, "lbItems")
                            ->visualRect(Child<QListView>(*Form, "lbItems")->model()->index(row, 0));
        const QString state = row == 1 ? QStringLiteral(" (selected)") : QString();
        int y = r.top() + r.height() / 2 - block / 2;
        const auto line = [&](const char* what, int height) {
            // Starting 112 pixels in keeps the thumbnail out, whose colours would otherwise
            // compete with the text.
            const QRect text(r.left() + 112, y, r.width() - 112, height);
            measures.push_back(
                Measure(QLatin1String(what) + state, shot,
                        Inside(Form.get(), Child<QListView>(*Form, "lbItems")->viewport(), text)));
        };
        line("file name", titleHeight);
        y += titleHeight + 8;
        line("folder", detailHeight);
        y += detailHeight + 4;
        line("pixel size", detailHeight);
        y += detailHeight + 4;
        line("kilobytes", detailHeight);
    }
    measures.push_back(Measure(QStringLiteral("menu bar"), shot,
                               Inside(Form.get(), Child<QMenuBar>(*Form, "mmMainMenu"),
                                      Child<QMenuBar>(*Form, "mmMainMenu")->rect())));
    const QWidget* status =
        Child<QStatusBar>(*Form, "sbState")->findChild<QLabel*>(QStringLiteral("sbStateText"));
    measures.push_back(
        Measure(QStringLiteral("status bar"), shot, Inside(Form.get(), status, status->rect())));
    ExpectReadable(measures);
}

// The marks of the picture on the desktop and of the next one: the word beside the file name and
// the bar in the row's margin stand out on the row, selected or not.
TEST_P(ReadableTextTest, CurrentAndNextMarks)
{
    // The marks are set before the second row is selected, so the picture holds the current mark
    // on a plain row and the next mark on a selected one.
    ASSERT_NO_FATAL_FAILURE(ShowTwoEntries([this] {
        TPlayOrder& order = Form->Playback().Order();
        order.Advance(order.Upcoming(2)); // the first on the desktop, the second next
        Form->UpdateMarks();
    }));

    const QImage shot = Form->grab().toImage();
    Keep(shot, QStringLiteral("marks"));
    const TRowText rowText = RowText();
    const int titleHeight = rowText.TitleHeight, block = rowText.Block;
    const QFont& detailFont = rowText.Detail;
    std::vector<TMeasure> words, bars;
    for (int row = 0; row < 2; ++row)
    {
        const QRect r = Child<QListView>(*Form, "lbItems")
                            ->visualRect(Child<QListView>(*Form, "lbItems")->model()->index(row, 0));
        const QString mark = row == 0 ? TPlaylistDelegate::CurrentMark() : TPlaylistDelegate::NextMark();
        // The word stands at the right end of the title line and is measured in the detail font;
        // the 8 extra pixels bring in some of the row's ground around it.
        const int width = QFontMetrics(detailFont).horizontalAdvance(mark) + 8;
        const QRect word(r.right() - width, r.top() + r.height() / 2 - block / 2, width, titleHeight);
        words.push_back(
            Measure(mark, shot, Inside(Form.get(), Child<QListView>(*Form, "lbItems")->viewport(), word)));
        // Measure needs two colours to compare. Whichever of bar and fill covers more becomes the
        // ground, and the ratio is the same either way round.
        const QRect bar(r.left(), r.top() + 4, 6, r.height() - 8); // with the fill beside it
        bars.push_back(Measure(mark + QStringLiteral(" bar"), shot,
                               Inside(Form.get(), Child<QListView>(*Form, "lbItems")->viewport(), bar)));
    }
    ExpectReadable(words);
    // The bars are shapes, not text, and are held to 3 instead of the 4.5 that ExpectReadable asks
    // for.
    for (const TMeasure& m : bars)
        EXPECT_GE(m.Ratio, 3.0) << m.Name.toStdString() << ": " << m.Ink.name().toStdString() << " on "
                                << m.Ground.name().toStdString();
}

TEST_P(ReadableTextTest, SettingsDialog)
{
    TSettingsDlg& dialog = Form->SettingsDialog();
    TSettings settings;
    settings.TempSaveDir = "/var/tmp/wallpapers"; // Browse enabled: every control takes part
    dialog.LoadFrom(settings, 300000);
    // The fonts must change before the grab, because the measuring works on the picture alone.
    DrawTextSharp(&dialog);
    const QImage shot = dialog.grab().toImage();
    Keep(shot, QStringLiteral("settings"));
    const std::vector<TMeasure> measures = MeasureControls(&dialog, shot);
    // A lower bound on the number of controls: with none found, the check below would pass without
    // testing anything.
    EXPECT_GE(measures.size(), 25u);
    ExpectReadable(measures);
}

TEST_P(ReadableTextTest, AboutBox)
{
    TAboutDlg& box = Form->AboutDialog();
    DrawTextSharp(&box);
    const QImage shot = box.grab().toImage();
    Keep(shot, QStringLiteral("about"));
    // The box's white sheet is the palette's own sheet colour.
    EXPECT_EQ(shot.pixelColor(3, 3).name(), QApplication::palette().color(QPalette::Base).name());
    const std::vector<TMeasure> measures = MeasureControls(&box, shot);
    EXPECT_GE(measures.size(), 8u);
    ExpectReadable(measures);
}

// How well a picture's silhouette stands out on the ground: the median, over the picture's
// pixels beside the ground, of the contrast of that pixel or the one just inside it (an
// antialiased edge blends its outermost pixel into the ground). A glyph in the ground's own
// shade scores about 1, whatever its shape.
double SilhouetteContrast(const QImage& shot, const QRect& picture, QRgb ground)
{
    const auto contrast = [&](int x, int y) {
        return ContrastRatio(QColor::fromRgb(shot.pixel(x, y)), QColor::fromRgb(ground));
    };
    const auto isGround = [&](int x, int y) { return contrast(x, y) < 1.15; }; // the bar's own shading
    std::vector<double> edge;
    for (int y = picture.top(); y <= picture.bottom(); ++y)
        for (int x = picture.left(); x <= picture.right(); ++x)
        {
            if (isGround(x, y))
                continue;
            const QPoint around[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            if (std::none_of(std::begin(around), std::end(around),
                             [&](QPoint p) { return isGround(p.x(), p.y()); }))
                continue;
            double best = contrast(x, y);
            for (const QPoint p : around)
                if (!isGround(p.x(), p.y()))
                    best = std::max(best, contrast(p.x(), p.y()));
            edge.push_back(best);
        }
    if (edge.empty())
        return 1;
    const auto middle = edge.begin() + static_cast<std::ptrdiff_t>(edge.size() / 2);
    std::nth_element(edge.begin(), middle, edge.end());
    return *middle;
}

// Every picture of the tool bar stands out on it (3:1, as the guidelines ask of graphics), and
// a running Play and a Shuffle that is on look so; after a switch between light and dark the
// pictures are drawn for the new palette.
TEST_P(ReadableTextTest, ToolBarPicturesStandOutAndShowWhatIsOn)
{
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    const auto measure = [this](const char* when) {
        QWidget* bar = Child<QToolBar>(*Form, "tbToolBar");
        const QImage shot = bar->grab().toImage();
        Keep(shot, QStringLiteral("toolbar-") + QLatin1String(when));
        int pictures = 0;
        for (const QToolButton* button : bar->findChildren<QToolButton*>())
        {
            if (!button->isVisible() || button->icon().isNull() || button->isChecked())
                continue;
            const QSize size = button->iconSize();
            QRect picture(QPoint(), size);
            picture.moveCenter(button->geometry().center());
            if (button->popupMode() == QToolButton::MenuButtonPopup)
                picture.moveLeft(button->geometry().left() + 3); // beside the arrow
            const QRgb ground = Measure(QString(), shot, button->geometry()).Ground.rgb();
            const double ratio = SilhouetteContrast(shot, picture.adjusted(-2, -2, 2, 2), ground);
            std::cout << "contrast " << Name().toStdString() << ' ' << when << " picture "
                      << button->objectName().toStdString() << ": " << ratio << '\n';
            EXPECT_GE(ratio, 3.0) << when << ' ' << button->objectName().toStdString();
            ++pictures;
        }
        EXPECT_GE(pictures, 12) << when;
    };
    measure("stopped");

    const auto play = [this] { return Child<QToolButton>(*Form, "btnPlay")->grab().toImage(); };
    const QImage stopped = play();
    Child<QTimer>(*Form, "ttChange")->start();
    Form->UpdateCaption();
    EXPECT_NE(play(), stopped) << "Play looks the same running and stopped";
    Child<QTimer>(*Form, "ttChange")->stop();
    Form->UpdateCaption();
    EXPECT_EQ(play(), stopped);

    const auto shuffle = [this] { return Child<QToolButton>(*Form, "btnShuffle")->grab().toImage(); };
    const QImage off = shuffle();
    Child<QAction>(*Form, "aShuffle")->trigger();
    EXPECT_NE(shuffle(), off) << "Shuffle looks the same on and off";
    Child<QAction>(*Form, "aShuffle")->trigger();

    const bool dark = RelativeLuminance(QApplication::palette().color(QPalette::Window)) < 0.2;
    QApplication::setPalette(
        dark ? std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Fusion")))->standardPalette()
             : BreezeDarkPalette());
    QCoreApplication::sendPostedEvents();
    measure("switched");
}

std::string PaletteName(const ::testing::TestParamInfo<TPaletteKind>& kind)
{
    static const char* const Names[] = {"Platform", "Light", "Dark", "BreezeDark"};
    return Names[static_cast<int>(kind.param)];
}

// The desktop switches between light and dark while the program runs: the dialogs follow.
TEST_P(ReadableTextTest, DialogsFollowAPaletteChangeWhileRunning)
{
    // Picks the opposite of the present palette, so each parameter brings a real switch. The dark
    // palette's window grey of 50 has a luminance of about 0.03, well under 0.2.
    const bool dark = RelativeLuminance(QApplication::palette().color(QPalette::Window)) < 0.2;
    const QPalette other =
        dark ? std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Fusion")))->standardPalette()
             : DarkPalette();
    QApplication::setPalette(other);
    QCoreApplication::sendPostedEvents(); // the change reaches the windows as posted events

    TAboutDlg& box = Form->AboutDialog();
    DrawTextSharp(&box);
    const QImage about = box.grab().toImage();
    // Contrast alone would also pass if the dialog had kept its old colours throughout; this pixel
    // shows that it took the new ones.
    EXPECT_EQ(about.pixelColor(3, 3).name(), other.color(QPalette::Base).name());
    ExpectReadable(MeasureControls(&box, about));

    TSettingsDlg& dialog = Form->SettingsDialog();
    DrawTextSharp(&dialog);
    const QImage settings = dialog.grab().toImage();
    // The settings dialog has no sheet, so its corner shows the window colour and not the base
    // colour.
    EXPECT_EQ(settings.pixelColor(2, 2).name(), other.color(QPalette::Window).name());
    ExpectReadable(MeasureControls(&dialog, settings));
}

INSTANTIATE_TEST_SUITE_P(Palettes, ReadableTextTest,
                         ::testing::Values(TPaletteKind::Platform, TPaletteKind::Light, TPaletteKind::Dark,
                                           TPaletteKind::BreezeDark),
                         PaletteName);

} // namespace
