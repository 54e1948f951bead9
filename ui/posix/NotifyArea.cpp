/*
 * Creates the toolkit's notification area and passes ownership to the caller.
 */
#include "ui/posix/TQtNotifyArea.h"

std::unique_ptr<TNotifyArea> CreateNotifyArea(const QString& programName)
{
    return std::make_unique<TQtNotifyArea>(programName);
}
