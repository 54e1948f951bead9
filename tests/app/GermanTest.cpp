/*
 * Checks the German texts in two ways. The fixture installs the translators, builds a main window
 * with scripted dialogs in a temporary folder, and its test reads the texts from the live widgets.
 * The catalogue test uses no fixture, so it runs under any locale and inspects the translation
 * source as plain text.
 */
#include "settings/InfoText.h"
#include "settings/TColorBox.h"
#include "settings/TSettingsDlg.h"
#include "tests/support/TMainFormFixture.h"
#include "tests/support/TRecordingNotifyArea.h"
#include "tests/support/TScriptedDialogs.h"
#include "ui/TAboutDlg.h"
#include "ui/Translations.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>

// Run by ctest under LANG=de_DE.UTF-8 (GermanTest.UnderGermanLocale): the program's texts and
// the toolkit's own as a German user meets them.
struct GermanTest : ::testing::Test
{
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the body never meets the null
        // Form.
        if (QLocale().language() != QLocale::German)
            GTEST_SKIP() << "runs under LANG=de_DE.UTF-8";
        InstallTranslations(&Translators);
        // Made after the translators, as the program makes its window.
        Form = std::make_unique<TMainForm>(
            Dialogs, FileLocationsBeside(Dir.filePath(u"OrvaneWallpaperChanger.ini"_s).toStdString()),
            std::make_unique<TRecordingNotifyArea>());
    }

    // Members are destroyed in reverse order: Form goes first, while the dialogs, the folder and
    // the translators it was built with still exist. Keep it last.
    QObject Translators;
    QTemporaryDir Dir;
    TScriptedDialogs Dialogs;
    std::unique_ptr<TMainForm> Form;
};

TEST_F(GermanTest, MainWindowSettingsDialogAndAboutBoxSpeakGerman)
{
    TMainForm& main = *Form;
    QStringList menus;
    for (const QAction* menu : main.menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{u"&Datei"_s, u"&Liste"_s, u"&Steuerung"_s, u"&Hilfe"_s}));
    EXPECT_EQ(main.findChild<QListView*>(u"lbItems"_s)->accessibleName(), u"Wiedergabeliste"_s);
    EXPECT_EQ(main.findChild<QLabel*>(u"sbStateText"_s)->text(),
              u"Ziehen Sie Dateien in die Liste oder nutzen Sie LISTE | DATEIEN HINZUFÜGEN"_s);

    TSettingsDlg& settings = main.SettingsDialog();
    // 591 is a slider position, not a duration. Moving the slider makes the dialog compose lblTime
    // anew, so the check further down covers the translated units too.
    settings.tbInterval->setValue(591); // 30 min 1 s
    EXPECT_EQ(settings.windowTitle(), u"Einstellungen"_s);
    EXPECT_EQ(settings.grpDisplay->title(), u"Anzeige"_s);
    EXPECT_EQ(settings.lblTime->text(), u"30 Min. 1 s"_s);
    EXPECT_EQ(settings.cbBg->itemText(1), u"Schwarz"_s);
    EXPECT_EQ(settings.cbStretch->text(), u"Proportional strecken"_s);
    EXPECT_EQ(settings.btnCancel->text(), u"Abbrechen"_s);
    QStringList help;
    LoadResourceLines(u"BG"_s, u"TEXT"_s, help);
    // An assertion rather than an expectation, because the next line would index past the end of a
    // shorter list.
    ASSERT_GT(help.size(), 1);
    EXPECT_EQ(help[1], u"HINTERGRUND UND PROPORTIONALES STRECKEN"_s);

    TAboutDlg& about = main.AboutDialog();
    EXPECT_EQ(about.Comments->text(), u"Webseite:"_s);
    EXPECT_EQ(about.Copyright->text(), u"© Die Orvane-Entwickler. MIT-Lizenz."_s);

    // The toolkit's own buttons, from its translations.
    QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), u"&Ja"_s);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), u"Abbrechen"_s);
}

// Every text of the catalogue has its German form: a text lupdate brought in untranslated shows.
TEST(GermanCatalogue, TranslatesEveryText)
{
    // The path is fixed at compile time, so the test needs the source tree where it runs.
    QFile catalogue(QStringLiteral(ORVANE_SOURCE_DIR "/resources/translations/orvane_de.ts"));
    ASSERT_TRUE(catalogue.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(catalogue.readAll());
    // Guards the two zero counts below, which an empty or wrong file would also satisfy.
    EXPECT_GT(text.count(u"<message"_s), 100);
    EXPECT_EQ(text.count(u"type=\"unfinished\""_s), 0);
    // Catches an empty translation that does not carry the "unfinished" mark.
    EXPECT_EQ(text.count(u"<translation></translation>"_s), 0);
}
