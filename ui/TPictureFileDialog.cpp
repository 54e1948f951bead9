/*
 * Extends the toolkit's file dialog with a preview by finding its inner widgets by object name.
 * Two signals, the current file and the list's selection, both feed ShowPreview.
 */
#include "ui/TPictureFileDialog.h"

#include "ui/TPicturePreview.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QSplitter>

#include <utility>

TPictureFileDialog::TPictureFileDialog(QWidget* parent, const QString& title, const QString& folder,
                                       const QString& filter, TPreviewDecode decode)
    : QFileDialog(parent, title, folder, filter)
{
    setObjectName(QStringLiteral("OpenPicDlg"));
    // Has to precede the searches below: the splitter and the list exist only in the toolkit's own
    // dialog.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    setSizeGripEnabled(true);

    FPreview = new TPicturePreview(this, std::move(decode));
    // The file list and the places beside it share a splitter: the preview becomes its last pane.
    if (auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter")))
    {
        // The splitter becomes the preview's parent and so its owner.
        splitter->addWidget(FPreview);
        splitter->setStretchFactor(splitter->indexOf(FPreview), 0);
        // Widened by the preview's own width, so the file list does not have to give up room for
        // it.
        resize(sizeHint() + QSize(FPreview->sizeHint().width(), 0));
    }
    else
        FPreview->hide();
    // The file under the cursor, and the file a typed name selects.
    connect(this, &QFileDialog::currentChanged, this, &TPictureFileDialog::ShowPreview);
    if (auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView"));
        list && list->selectionModel())
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this](const QItemSelection& selected) {
                    // Holds just the newly selected files, of which the first is shown; a pure
                    // deselection leaves the preview as it is.
                    if (!selected.isEmpty())
                        ShowPreview(
                            selected.indexes().first().data(QFileSystemModel::FilePathRole).toString());
                });
}

void TPictureFileDialog::ShowPreview(const QString& path)
{
    // A folder or a name without a file becomes an empty path.
    FPreview->SetPath(QFileInfo(path).isFile() ? path : QString());
}
