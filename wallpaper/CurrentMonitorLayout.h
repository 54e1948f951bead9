#pragma once

#include "wallpaper/desktop/TMonitorLayout.h"

// The monitors the wallpaper is made for, in physical pixels: on X the server's own list, on
// Windows each display's settings, elsewhere the screens the toolkit reports.
TMonitorLayout CurrentMonitorLayout();
