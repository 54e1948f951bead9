#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class TBlinkyForm;

// The About box: product, version, authorship, the homepage and feedback links, and the emblem
// that opens the full-screen picture.
class TAboutDlg : public QDialog
{
    Q_OBJECT

public:
    // Hands an address to the desktop; the result is not used.
    using TUrlOpener = std::function<void(const QUrl&)>;

    // Without an opener the desktop's URL handler is used.
    explicit TAboutDlg(QWidget* parent = nullptr, TUrlOpener openUrl = {});

    // The window the emblem opens; created after this box, so it is handed over later.
    void SetBlinkyForm(TBlinkyForm* blinkyForm);

    // The addresses chosen when the program was built.
    static QString HomepageAddress();
    static QString FeedbackAddress();

    QFrame* Panel1;
    QFrame* Shape1;
    QLabel* imgIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Comments;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* btnOK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyColors();
    void imgIconClick();
    void Label1Click();
    void Label3Click();

    TUrlOpener FOpenUrl;
    TBlinkyForm* FBlinkyForm = nullptr;
    bool FApplyingColors = false;
};
