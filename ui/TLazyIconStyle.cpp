/*
 * Wraps two of the style's standard icons in a lazy engine that remembers the request and repeats
 * it to the base style on first use; other icons pass straight through.
 */
#include "ui/TLazyIconStyle.h"

#include "ui/TLazyIconEngine.h"

#include <QPointer>
#include <QStyleOption>
#include <QWidget>

TLazyIconStyle::TLazyIconStyle(QStyle* style) : QProxyStyle(style) {}

QIcon TLazyIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                   const QWidget* widget) const
{
    if (standardIcon != SP_ToolBarHorizontalExtensionButton &&
        standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // The option and the widget as they are now: the bar may be gone when the icon is drawn.
    const bool hasOption = option != nullptr;
    // Copied by value, which keeps the plain QStyleOption part and no fields of a derived option.
    // hasOption remembers a null, so that it can be passed on as null.
    QStyleOption asked;
    if (hasOption)
        asked = *option;
    return QIcon(new TLazyIconEngine([base = QPointer<QStyle>(baseStyle()), standardIcon, hasOption, asked,
                                      owner = QPointer<const QWidget>(widget)] {
        // If the base style has been destroyed meanwhile, the icon is empty.
        QStyle* style = base.data();
        return style != nullptr
                   ? style->standardIcon(standardIcon, hasOption ? &asked : nullptr, owner.data())
                   : QIcon();
    }));
}
