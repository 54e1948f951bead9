/*
 * Draws a playlist row: the framed thumbnail on the left, up to four lines of text beside it, and
 * a mark on rows that are shown or come next. The constructor sets up both fonts, and Heights
 * measures them on first use and keeps the result. For each row, paint takes the record and path
 * from the model, asks MarkOf for the mark, and places everything from the row's corner, the
 * margin M and those heights. The mark is drawn before the file name because its width limits the
 * name's.
 */
#include "playlist/TPlaylistDelegate.h"

#include "playlist/EntryText.h"
#include "playlist/TItemInfo.h"
#include "playlist/TPlaylistModel.h"
#include "playlist/TRowColors.h"
#include "ui/TextContrast.h"
#include "utils/qt/PathText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

namespace {

constexpr int M = TPlaylistDelegate::ItemMargin;

// The text height of "Wg": the font's ascent plus descent.
int TextHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}

} // namespace

TPlaylistDelegate::TPlaylistDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    SetTitleFont(FTitleFont);
    SetDetailFont(FDetailFont);
}

const TPlaylistDelegate::TTextHeights& TPlaylistDelegate::Heights() const
{
    if (!FHeights)
    {
        const int title = TextHeight(FTitleFont), detail = TextHeight(FDetailFont);
        // Block covers the title, a gap of 2 * M, then three detail lines with a gap of M between
        // them, the same steps by which paint moves y. With heights of 22 and 18 it is 22 + 54 + 4
        // * M.
        FHeights = TTextHeights{title, detail, title + 4 * M + 3 * detail};
    }
    return *FHeights;
}

void TPlaylistDelegate::SetTitleFont(QFont& font)
{
    font.setFamily(QStringLiteral("Arial"));
    font.setPointSize(14);
    font.setBold(true);
}

void TPlaylistDelegate::SetDetailFont(QFont& font)
{
    font.setFamily(QStringLiteral("Arial"));
    font.setPointSize(12);
    font.setBold(false);
    font.setItalic(false);
}

QSize TPlaylistDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width() > 0 ? option.rect.width() : 1, RowHeight);
}

void TPlaylistDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const QRect row = option.rect;
    const int L = row.left(), T = row.top();
    const bool selected = option.state & QStyle::State_Selected;
    const TRowColors colors = TRowColors::Of(option.palette, selected);
    painter->save();
    painter->fillRect(row, colors.Fill);

    // The model hands its record over as a number holding an address, so the record must stay in
    // place while the row is painted. A role without data gives 0, hence null: the row then has no
    // thumbnail and no size lines.
    const auto* info =
        reinterpret_cast<const TItemInfo*>(index.data(TPlaylistModel::ItemInfoRole).value<quintptr>());
    if (info)
    {
        // Made at the highest pixel ratio of the screens: scaled down only on a lesser screen.
        // Only the picture's part is kept: the white square is painted, not rebuilt at each paint.
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // One pixel inside the frame, whose 100 pixels leave 98 between the edge lines, just
        // ThumbSize. ThumbnailAt is in device pixels and is divided down to logical ones: at a
        // ratio of 2, an offset of 32 moves the picture by 16.
        const QPointF corner(L + M + 1, T + M + 1);
        painter->fillRect(QRectF(corner, QSizeF(TItemInfo::ThumbSize, TItemInfo::ThumbSize)), Qt::white);
        painter->drawImage(corner + QPointF(info->ThumbnailAt) / info->Thumbnail.devicePixelRatio(),
                           info->Thumbnail);
    }
    // A 1-pixel frame along (L + M, T + M, L + M + 100, T + M + 100), exclusive right and bottom.
    const QRect frame(L + M, T + M, 100, 100);
    painter->fillRect(QRect(frame.left(), frame.top(), 100, 1), colors.Frame);
    painter->fillRect(QRect(frame.left(), frame.top() + 99, 100, 1), colors.Frame);
    painter->fillRect(QRect(frame.left(), frame.top(), 1, 100), colors.Frame);
    painter->fillRect(QRect(frame.left() + 99, frame.top(), 1, 100), colors.Frame);

    const TTextHeights& heights = Heights();
    const int x = L + 100 + 3 * M;
    // The whole block is centred even when the size lines are absent, so titles sit at the same
    // height in every row. In a row 120 high, a block of 96 starts 60 - 48 = 12 below the top.
    int y = T + row.height() / 2 - heights.Block / 2;
    const std::string path = EncodePath(index.data(Qt::DisplayRole).toString());
    int textRight = row.right(); // the file name leaves room for a mark
    // y and textRight are captured by reference, so each call uses their values at that moment. In
    // a row too narrow for text the width stops at 0 instead of going negative.
    const auto write = [&](const QFont& font, const QColor& color, int height, const QString& text) {
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(QRect(x, y, std::max(0, textRight - x), height),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    };
    const QString mark = MarkOf(index.row());
    // A monitor's mark counts as current too, and gets the filled bar.
    const bool current = !mark.isEmpty() && mark != NextMark(), next = mark == NextMark();
    if (current || next)
    {
        // The accent is the palette's highlight, brought to contrast with the row's fill; on the
        // next entry it is drawn as an outline only.
        const QColor accent =
            selected ? colors.Title : ReadableColor(option.palette.color(QPalette::Highlight), colors.Fill);
        const QRect bar(L, T + M, M - 1, row.height() - 2 * M);
        if (current)
            painter->fillRect(bar, accent);
        else
        {
            painter->setPen(accent);
            // A one-pixel outline reaches one pixel past its rectangle on the right and bottom;
            // the smaller rectangle keeps it within the bar.
            painter->drawRect(bar.adjusted(0, 0, -1, -1));
        }
        painter->setFont(FDetailFont);
        painter->setPen(current ? accent : colors.Detail);
        painter->drawText(QRect(x, y, std::max(0, row.right() - x - M), heights.Title),
                          Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, mark);
        // The mark ends M before the row's right edge, so taking off 3 * M and its width leaves a
        // gap of 2 * M after the name. The later lines lie below the mark and get the full width
        // back.
        textRight = row.right() - 3 * M - QFontMetrics(FDetailFont).horizontalAdvance(mark);
    }
    write(FTitleFont, colors.Title, heights.Title, DecodePath(FileNamePart(path)));
    textRight = row.right();
    y += heights.Title + 2 * M;
    write(FDetailFont, colors.Detail, heights.Detail, DecodePath(FolderPart(path)));
    y += heights.Detail + M;
    if (info)
    {
        write(FDetailFont, colors.Detail, heights.Detail,
              QString::asprintf("%dx%d", info->ImageSize.X, info->ImageSize.Y));
        y += heights.Detail + M;
        write(FDetailFont, colors.Detail, heights.Detail,
              QString::fromStdString(KilobyteText(info->FileSize, QLocale().groupSeparator().toStdString())));
    }
    painter->restore();
    if (option.state & QStyle::State_HasFocus)
    {
        QStyleOptionFocusRect focus;
        // Only the part common to all style options is copied, such as rectangle, state and
        // palette; the background is then set to the fill really painted.
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = colors.Fill;
        QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
}

// The order of the tests settles rows that qualify twice: a monitor's mark goes before the current
// one, and the current one before the next. With FCurrent and FNext both 3, row 3 shows the
// current mark. An empty string means no mark.
QString TPlaylistDelegate::MarkOf(int row) const
{
    if (const auto monitors = FMonitors.constFind(row); monitors != FMonitors.cend())
        return MonitorMark(*monitors);
    if (row == FCurrent)
        return CurrentMark();
    return row == FNext ? NextMark() : QString();
}
