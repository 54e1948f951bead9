#pragma once

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

#include <optional>

// Draws a playlist row, 108 pixels high: the framed thumbnail at the left and four lines beside
// it (file name, folder, pixel size, kilobytes). Rows are drawn from the stored records only. The
// picture on the desktop and the next one are marked: a bar in the left margin and a word at the
// right of the file name.
class TPlaylistDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int ItemMargin = 4;
    static constexpr int RowHeight = 108;

    explicit TPlaylistDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static void SetTitleFont(QFont& font);
    static void SetDetailFont(QFont& font);
    int ItemTextHeight() const { return Heights().Block; }
    // The rows of the picture on the desktop now and of the one that comes next (-1: none);
    // they carry a mark.
    void SetMarks(int current, int next)
    {
        FCurrent = current;
        FNext = next;
        FMonitors.clear();
    }
    // With a picture of its own on each monitor: the rows on the desktop, each with the numbers
    // of its monitors ("1, 2"), left to right.
    void SetMonitorMarks(QHash<int, QString> monitors)
    {
        FCurrent = FNext = -1;
        FMonitors = std::move(monitors);
    }
    // The mark a row carries, empty for none.
    QString MarkOf(int row) const;
    static QString CurrentMark() { return tr("On the desktop"); }
    static QString MonitorMark(const QString& monitors) { return tr("On monitor %1").arg(monitors); }
    static QString NextMark() { return QStringLiteral("Next"); }

private:
    struct TTextHeights
    {
        int Title, Detail;
        int Block; // the four lines
    };

    // Measured at the first row drawn: the fonts are looked up by name, which takes
    // milliseconds that a window with an empty list need not spend before it shows.
    const TTextHeights& Heights() const;

    QFont FTitleFont, FDetailFont;
    mutable std::optional<TTextHeights> FHeights;
    int FCurrent = -1, FNext = -1;
    QHash<int, QString> FMonitors;
};
