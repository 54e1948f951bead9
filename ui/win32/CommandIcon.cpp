#include "ui/CommandIcon.h"

// Rendered at build time at the sizes menus and tool bars use, up to twice the normal scale.
QIcon CommandIcon(const char* name)
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48})
        icon.addFile(QStringLiteral(":/actions/%1-%2.png").arg(QLatin1String(name)).arg(size),
                     QSize(size, size));
    return icon;
}
