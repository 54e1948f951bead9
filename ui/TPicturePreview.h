#pragma once

#include "graphics/PreviewWorker.h"

#include <QFutureWatcher>
#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

// The add dialog's preview pane: the picture of one file fitted into the pane (never enlarged)
// with its pixel size below it. The file is decoded off the UI thread by the decoder given (a
// worker process of the program's, or the loader in this process); a file that does not load
// shows nothing, without a message.
class TPicturePreview : public QWidget
{
    Q_OBJECT

public:
    // A decode still running when the pane goes finishes on its own; its result goes nowhere.
    explicit TPicturePreview(QWidget* parent = nullptr, TPreviewDecode decode = DecodePreview);

    // Shows the picture of `path` once it is decoded; an empty path clears the pane.
    void SetPath(const QString& path);

    QString Path() const { return FPath; }
    // The decoded picture on show (null while none is), and its own size in pixels.
    const QImage& Picture() const { return FPicture; }
    QSize PictureSize() const { return FPictureSize; }
    // The size line under the picture: "1920x1080", empty while no picture is shown.
    QString SizeText() const;

    QSize sizeHint() const override;

signals:
    // The current path has been decoded, or has failed to.
    void Shown();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct TResult
    {
        QString Path;
        QImage Picture;
        QSize Size;
    };

    void Apply();
    QRect PictureArea() const;

    QString FPath;
    QImage FPicture;
    QSize FPictureSize;
    TPreviewDecode FDecode;
    QFutureWatcher<TResult> FWatcher;
};
