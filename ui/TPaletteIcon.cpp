/*
 * Holds two versions of an icon and picks one by comparing how strongly each outline colour
 * contrasts with the current window colour.
 */
#include "ui/TPaletteIcon.h"

#include "ui/TextContrast.h"

#include <QGuiApplication>
#include <QPalette>

#include <utility>

TPaletteIcon::TPaletteIcon(QIcon darkOutline, QColor darkColor, QIcon lightOutline, QColor lightColor)
    : FDark(std::move(darkOutline)), FLight(std::move(lightOutline)), FDarkColor(darkColor),
      FLightColor(lightColor)
{}

const QIcon& TPaletteIcon::Current()
{
    const QColor window = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
    // Read anew at each call, so nothing has to be reset after a palette change. On a tie the dark
    // outline wins.
    return ContrastRatio(FLightColor, window) > ContrastRatio(FDarkColor, window) ? FLight : FDark;
}

QIconEngine* TPaletteIcon::clone() const
{
    return new TPaletteIcon(*this);
}

QString TPaletteIcon::key() const
{
    return QStringLiteral("TPaletteIcon");
}
