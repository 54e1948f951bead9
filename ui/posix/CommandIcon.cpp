/*
 * Builds an icon from an SVG resource: "open" gives :/actions/open.svg.
 */
#include "ui/CommandIcon.h"

QIcon CommandIcon(const char* name)
{
    return QIcon(QStringLiteral(":/actions/%1.svg").arg(QLatin1String(name)));
}
