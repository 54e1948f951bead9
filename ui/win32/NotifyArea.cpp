/*
 * Makes the shell-based notification area the one CreateNotifyArea returns.
 */
#include "ui/win32/TWin32NotifyArea.h"

std::unique_ptr<TNotifyArea> CreateNotifyArea()
{
    return std::make_unique<TWin32NotifyArea>();
}
