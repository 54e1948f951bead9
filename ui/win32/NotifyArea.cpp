#include "ui/win32/TWin32NotifyArea.h"

// The shell names an icon by its tip alone.
std::unique_ptr<TNotifyArea> CreateNotifyArea(const QString& /*programName*/)
{
    return std::make_unique<TWin32NotifyArea>();
}
