#pragma once

#include "settings/TSettings.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;
class TColorBox;
class TDialogs;

// The modal settings dialog. It is created once and reused: every opening loads all controls
// from the settings, so a cancelled opening leaves nothing behind.
class TSettingsDlg : public QDialog
{
    Q_OBJECT

public:
    TSettingsDlg(TDialogs& dialogs, QWidget* parent);

    // Fills every control from the settings; `interval` is the change timer's, in milliseconds.
    void LoadFrom(const TSettings& settings, std::uint32_t interval);
    // The interval of the track bar's position, in milliseconds.
    std::uint32_t Interval() const;
    // Copies every control except the interval back into the settings.
    void StoreTo(TSettings& settings) const;

    // Centres the dialog on `owner` and shows it modally; returns the dialog's result.
    int Execute(QWidget* owner);

    void tbIntervalChange();
    void sbTime1Click(QObject* sender);
    void rbTmpAppClick();
    void btnBrowseTmpClick();
    void lblInfoADMouseEnter(QObject* sender);
    void lblInfoADMouseLeave(QObject* sender);
    void lblInfoADClick(QObject* sender);

    QGroupBox* grpDisplay;
    QLabel* Label2;
    QLabel* lblTime;
    std::array<QToolButton*, 6> sbTime; // sbTime1 .. sbTime6
    QSlider* tbInterval;
    QLabel* Label4;
    TColorBox* cbBg;
    QCheckBox* cbStretch;
    QCheckBox* cbZoom;
    QLabel* lblInfoBG;
    QCheckBox* cbUseActiveDesktop;
    QLabel* lblInfoAD;
    QGroupBox* grpTemp;
    QLabel* Label1;
    QRadioButton* rbTmpApp;
    QRadioButton* rbTempDir;
    QLineEdit* ebTmpDir;
    QPushButton* btnBrowseTmp;
    QLabel* lblTmpName;
    QLineEdit* ebTmpName;
    QPushButton* btnOk;
    QPushButton* btnCancel;

signals:
    // A link asks for an information text: the resource name and the window title.
    void InfoTextRequested(const QString& name, const QString& title);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyTextColors();

    TDialogs& FDialogs;
    std::string FLoadedTmpDir, FLoadedTmpName; // as loaded, in bytes
};
