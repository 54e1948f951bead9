#pragma once

#include "wallpaper/desktop/TMonitorLayout.h"

// The monitors the wallpaper is made for, in physical pixels, from the screens the toolkit
// reports. On Windows the primary screen alone: the system shows one wallpaper file on every
// monitor in its own way.
TMonitorLayout CurrentMonitorLayout();
