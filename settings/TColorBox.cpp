/*
 * Fills a combo box with colour swatches and keeps each entry's colour in its item data, which is
 * the only store of the choice. Entry 0 is the custom one and the named colours follow.
 * SetSelected looks for a named match and otherwise rewrites entry 0; a user who picks entry 0
 * gets the colour dialog, whose answer rewrites it too. Selected just reads the current entry's
 * data.
 */
#include "settings/TColorBox.h"

#include "settings/ColorText.h"
#include "ui/TDialogs.h"
#include "wallpaper/ResolveColor.h"

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {
constexpr int CustomIndex = 0;
const QSize SwatchSize(16, 16);

// Red goes into the lowest byte, so (255, 128, 0) becomes 0x000080FF. Alpha is dropped.
TColor FromQColor(const QColor& color)
{
    return static_cast<TColor>(static_cast<std::uint32_t>(color.red()) |
                               static_cast<std::uint32_t>(color.green()) << 8 |
                               static_cast<std::uint32_t>(color.blue()) << 16);
}

QIcon Swatch(TColor color)
{
    QPixmap pixmap(SwatchSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so 15 by 15
    // fills the 16 by 16 pixmap without losing its right and bottom edges.
    const QRect box(0, 0, SwatchSize.width() - 1, SwatchSize.height() - 1);
    painter.setPen(Qt::black);
    painter.setBrush(ResolveColor(color));
    painter.drawRect(box);
    return QIcon(pixmap);
}

// "clMoneyGreen" is listed as "Money Green".
QString Caption(const char* name)
{
    // Drops the "cl" that starts every name in the table.
    const QString ident = QString::fromLatin1(name).mid(2);
    QString caption;
    for (const QChar c : ident)
    {
        if (c.isUpper() && !caption.isEmpty())
            caption += QLatin1Char(' ');
        caption += c;
    }
    return caption;
}

TColor ColorOf(const QComboBox& box, int index)
{
    return static_cast<TColor>(box.itemData(index).toInt());
}
} // namespace

TColorBox::TColorBox(TDialogs& dialogs, QWidget* parent) : QComboBox(parent), FDialogs(dialogs)
{
    setIconSize(SwatchSize);
    setMaxVisibleItems(NamedColorCount + 1);
    // The custom entry's caption is the toolkit's own text for it, in the program's English.
    addItem(Swatch(0), tr("Custom..."), QVariant(static_cast<int>(0)));
    for (const TColorName& named : ColorNames().first(NamedColorCount))
        addItem(Swatch(named.Value), Caption(named.Name), QVariant(static_cast<int>(named.Value)));
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so
    // SetSelected never opens the dialog. It also comes when the current entry is picked again,
    // which lets the user change a custom colour.
    connect(this, &QComboBox::activated, this, &TColorBox::EntryActivated);
}

void TColorBox::SetSelected(TColor color)
{
    // Starts behind the custom entry, so that a colour it happens to hold, such as its initial 0,
    // still selects the named entry.
    for (int i = CustomIndex + 1; i < count(); ++i)
        if (ColorOf(*this, i) == color)
        {
            setCurrentIndex(i);
            return;
        }
    SetCustomColor(color);
    setCurrentIndex(CustomIndex);
}

TColor TColorBox::Selected() const
{
    return ColorOf(*this, currentIndex() < 0 ? CustomIndex : currentIndex());
}

void TColorBox::EntryActivated(int index)
{
    if (index != CustomIndex)
        return;
    const std::optional<QColor> chosen =
        FDialogs.ChooseColor(window(), ResolveColor(ColorOf(*this, CustomIndex)));
    // Without an answer the custom entry stays selected and keeps its former colour.
    if (chosen)
        SetCustomColor(FromQColor(*chosen));
}

void TColorBox::SetCustomColor(TColor color)
{
    setItemData(CustomIndex, QVariant(static_cast<int>(color)));
    setItemIcon(CustomIndex, Swatch(color));
}
