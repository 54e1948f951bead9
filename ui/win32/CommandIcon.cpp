#include "ui/CommandIcon.h"

#include "ui/TPaletteIcon.h"

// Rendered at build time at the sizes menus and tool bars use, up to twice the normal scale,
// once with the designed dark outline and once with a light one for dark palettes.
QIcon CommandIcon(const char* name)
{
    const auto rendered = [name](const char* variant) {
        QIcon icon;
        for (const int size : {16, 24, 32, 48})
            icon.addFile(QStringLiteral(":/actions/%1%2-%3.png")
                             .arg(QLatin1String(name), QLatin1String(variant))
                             .arg(size),
                         QSize(size, size));
        return icon;
    };
    return QIcon(new TPaletteIcon(rendered(""), QColor(0x24, 0x32, 0x4a), rendered("-light"),
                                  QColor(0xf4, 0xf6, 0xfa)));
}
