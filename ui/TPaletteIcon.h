#pragma once

#include "ui/TForwardingIconEngine.h"

#include <QColor>
#include <QIcon>

// One of two pictures of a command, chosen at each paint by the application palette: the one
// whose outline stands out more on the window colour. For platforms whose pictures are rendered
// ahead (no SVG renderer at run time); a palette change while running repaints them.
class TPaletteIcon final : public TForwardingIconEngine
{
public:
    TPaletteIcon(QIcon darkOutline, QColor darkColor, QIcon lightOutline, QColor lightColor);

    QIconEngine* clone() const override;
    QString key() const override;

protected:
    const QIcon& Current() override;

private:
    QIcon FDark, FLight;
    QColor FDarkColor, FLightColor;
};
