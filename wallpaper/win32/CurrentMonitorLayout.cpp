/*
 * Describes the desktop by the primary screen's size alone.
 */
#include "wallpaper/CurrentMonitorLayout.h"

#include "wallpaper/PrimaryScreenSize.h"

TMonitorLayout CurrentMonitorLayout()
{
    return TMonitorLayout(PrimaryScreenSize());
}
