/*
 * Fills a combo box with colour swatches and keeps each entry's colour value as its item data,
 * from which the selection is read. The custom entry's data and icon change, while the named
 * entries stay as the constructor made them. A colour set by the program is looked up among the
 * named entries first; the user's pick of the custom entry opens the colour dialog.
 */
#include "settings/TColorBox.h"

#include "settings/ColorText.h"
#include "settings/ResolveColor.h"
#include "ui/TDialogs.h"

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <iterator>

namespace {
constexpr int CustomIndex = 0;
const QSize SwatchSize(16, 16);

TColor FromQColor(const QColor& color)
{
    // Red goes into the lowest byte and blue into the third, the reverse of the usual RRGGBB: pure
    // red gives $000000FF.
    return static_cast<TColor>(static_cast<std::uint32_t>(color.red()) |
                               static_cast<std::uint32_t>(color.green()) << 8 |
                               static_cast<std::uint32_t>(color.blue()) << 16);
}

QIcon Swatch(TColor color)
{
    QPixmap pixmap(SwatchSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The one-pixel outline reaches one pixel past the rectangle's size, so 15 by 15 fills the 16
    // by 16 pixmap.
    const QRect box(0, 0, SwatchSize.width() - 1, SwatchSize.height() - 1);
    painter.setPen(Qt::black);
    painter.setBrush(ResolveColor(color));
    painter.drawRect(box);
    return QIcon(pixmap);
}

// The names the list shows, for the translations; Caption makes each from its identifier.
constexpr const char* ShownNames[] = {
    QT_TRANSLATE_NOOP("TColorBox", "Black"),       QT_TRANSLATE_NOOP("TColorBox", "Maroon"),
    QT_TRANSLATE_NOOP("TColorBox", "Green"),       QT_TRANSLATE_NOOP("TColorBox", "Olive"),
    QT_TRANSLATE_NOOP("TColorBox", "Navy"),        QT_TRANSLATE_NOOP("TColorBox", "Purple"),
    QT_TRANSLATE_NOOP("TColorBox", "Teal"),        QT_TRANSLATE_NOOP("TColorBox", "Gray"),
    QT_TRANSLATE_NOOP("TColorBox", "Silver"),      QT_TRANSLATE_NOOP("TColorBox", "Red"),
    QT_TRANSLATE_NOOP("TColorBox", "Lime"),        QT_TRANSLATE_NOOP("TColorBox", "Yellow"),
    QT_TRANSLATE_NOOP("TColorBox", "Blue"),        QT_TRANSLATE_NOOP("TColorBox", "Fuchsia"),
    QT_TRANSLATE_NOOP("TColorBox", "Aqua"),        QT_TRANSLATE_NOOP("TColorBox", "White"),
    QT_TRANSLATE_NOOP("TColorBox", "Money Green"), QT_TRANSLATE_NOOP("TColorBox", "Sky Blue"),
    QT_TRANSLATE_NOOP("TColorBox", "Cream"),       QT_TRANSLATE_NOOP("TColorBox", "Med Gray")};

// "clMoneyGreen" is listed as "Money Green".
QString Caption(const char* name)
{
    const QString ident = QString::fromLatin1(name).mid(2);
    QString caption;
    for (const QChar c : ident)
    {
        // A capital starts a new word, except the first letter, which would put a blank in front.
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
    static_assert(std::size(ShownNames) == NamedColorCount);
    // The custom entry's caption is the toolkit's own text for it, in the program's English.
    addItem(Swatch(0), tr("Custom..."), QVariant(static_cast<int>(0)));
    for (const TColorName& named : ColorNames().first(NamedColorCount))
        addItem(Swatch(named.Value), tr(Caption(named.Name).toLatin1().constData()),
                QVariant(static_cast<int>(named.Value)));
    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // SetSelected does not open the colour dialog.
    connect(this, &QComboBox::activated, this, &TColorBox::EntryActivated);
}

void TColorBox::SetSelected(TColor color)
{
    // The search starts behind the custom entry, so a named colour is shown by its name even when
    // the custom entry holds the same value.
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
    // A cancelled dialog gives no colour and leaves the custom entry as it was.
    const std::optional<QColor> chosen =
        FDialogs.ChooseColor(window(), ResolveColor(ColorOf(*this, CustomIndex)));
    if (chosen)
        SetCustomColor(FromQColor(*chosen));
}

void TColorBox::SetCustomColor(TColor color)
{
    // Data and icon change together, so that the swatch shows the value Selected returns.
    setItemData(CustomIndex, QVariant(static_cast<int>(color)));
    setItemIcon(CustomIndex, Swatch(color));
}
