#pragma once

#include <QFont>
#include <QStyledItemDelegate>

// Draws a playlist row, 108 pixels high: the framed thumbnail at the left and four lines beside
// it (file name, folder, pixel size, kilobytes). Rows are drawn from the stored records only.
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
    int ItemTextHeight() const { return FItemTextHeight; }

private:
    QFont FTitleFont, FDetailFont;
    int FTitleHeight = 0, FDetailHeight = 0;
    // Measured once: the block of four lines.
    int FItemTextHeight = 70;
};
