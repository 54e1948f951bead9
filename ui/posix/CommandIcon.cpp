/*
 * Builds a command's icon from its SVG resource; QIcon owns the engine.
 */
#include "ui/CommandIcon.h"

#include "ui/posix/TCommandIconEngine.h"

QIcon CommandIcon(const char* name)
{
    return QIcon(new TCommandIconEngine(QStringLiteral(":/actions/%1.svg").arg(QLatin1String(name))));
}
