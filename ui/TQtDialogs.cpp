/*
 * Puts up the dialogs the program asks for and hands back the user's choice. The dialog methods
 * wait until the dialog closes; a cancel comes back as an empty string, an empty list or nullopt,
 * while Message reports a button. OpenFiles also remembers the folder of the last choice and
 * starts there the next time.
 */
#include "ui/TQtDialogs.h"

#include "ui/TPictureFileDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QStandardPaths>

QString TQtDialogs::TitleOrApplication(const QString& title) const
{
    return title.isEmpty() ? FApplicationTitle : title;
}

QMessageBox::StandardButton TQtDialogs::Message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                const QString& text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, TitleOrApplication(title), text, buttons, parent);
    box.setDefaultButton(defaultButton);
    const int result = box.exec();
    // exec returns an int that holds the value of the standard button chosen, so the cast is
    // enough.
    return static_cast<QMessageBox::StandardButton>(result);
}

QString TQtDialogs::PicturesFolder()
{
    // XDG's pictures folder; where the user has none, the standard answer is home itself.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The location may be configured without existing on disk, so it counts only when it is a
    // directory.
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

QStringList TQtDialogs::OpenFiles(QWidget* parent, const QString& title, const QString& filter)
{
    // Checked at each opening, as the remembered folder may have been removed or unmounted in the
    // meantime.
    if (FPictureFolder.isEmpty() || !QFileInfo(FPictureFolder).isDir())
        FPictureFolder = PicturesFolder();
    TPictureFileDialog dialog(parent, title, FPictureFolder, filter, FPreviewDecode);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    // A cancel has returned before this point, so it leaves the remembered folder as it was.
    if (!files.isEmpty())
        FPictureFolder = QFileInfo(files.first()).absolutePath();
    return files;
}

QString TQtDialogs::OpenFile(QWidget* parent, const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

QString TQtDialogs::SaveFile(QWidget* parent, const QString& title, const QString& filter)
{
    // Asks before replacing an existing file.
    return QFileDialog::getSaveFileName(parent, title, QString(), filter);
}

QString TQtDialogs::ChooseFolder(QWidget* parent, const QString& title, const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, title, start);
}

std::optional<QString> TQtDialogs::InputText(QWidget* parent, const QString& title, const QString& prompt,
                                             const QString& defaultText, int maxLength)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(TitleOrApplication(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // A maxLength of zero or less sets no limit. A limit also cuts a default text that is too
    // long: 5 turns "Picture" into "Pictu".
    if (auto* edit = dialog.findChild<QLineEdit*>(); edit != nullptr && maxLength > 0)
        edit->setMaxLength(maxLength);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Accepting an empty field gives an empty string, which callers can tell from the nullopt of a
    // cancel.
    return dialog.textValue();
}

std::optional<QColor> TQtDialogs::ChooseColor(QWidget* parent, const QColor& initial)
{
    QColorDialog dialog(initial, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}
