/*
 * Makes the toolkit-based notification area the one CreateNotifyArea returns.
 */
#include "ui/posix/TQtNotifyArea.h"

std::unique_ptr<TNotifyArea> CreateNotifyArea()
{
    return std::make_unique<TQtNotifyArea>();
}
