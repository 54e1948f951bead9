#pragma once

#include "graphics/PreviewWorker.h"

#include <QFileDialog>

class TPicturePreview;

// The add dialog: the toolkit's own file dialog (not the desktop's, which takes no preview) for
// several existing pictures, with the preview pane beside its file list.
class TPictureFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    // decode: how the preview decodes a picture.
    TPictureFileDialog(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                       TPreviewDecode decode = DecodePreview);

    TPicturePreview* Preview() const { return FPreview; }

private:
    void ShowPreview(const QString& path);

    TPicturePreview* FPreview;
};
