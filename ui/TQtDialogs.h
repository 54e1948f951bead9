#pragma once

#include "graphics/PreviewWorker.h"
#include "ui/TDialogs.h"

#include <utility>

// The dialogs as the toolkit draws them.
class TQtDialogs final : public TDialogs
{
public:
    // `applicationTitle` captions the boxes that name no title of their own.
    explicit TQtDialogs(QString applicationTitle) : FApplicationTitle(std::move(applicationTitle)) {}

    // The add dialog's folder at its first opening: the user's pictures folder, else home.
    static QString PicturesFolder();
    // How the add dialog's preview decodes a picture (in this process until the program says).
    void SetPreviewDecode(TPreviewDecode decode) { FPreviewDecode = std::move(decode); }

    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QStringList OpenFiles(QWidget* parent, const QString& title, const QString& filter) override;
    QString OpenFile(QWidget* parent, const QString& title, const QString& filter) override;
    QString SaveFile(QWidget* parent, const QString& title, const QString& filter) override;
    QString ChooseFolder(QWidget* parent, const QString& title, const QString& start) override;
    std::optional<QString> InputText(QWidget* parent, const QString& title, const QString& prompt,
                                     const QString& defaultText, int maxLength) override;
    std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;

private:
    QString TitleOrApplication(const QString& title) const;

    QString FApplicationTitle;
    // Where the add dialog opens next: the folder it was last left in with a choice.
    QString FPictureFolder;
    TPreviewDecode FPreviewDecode = DecodePreview;
};
