#include "wallpaper/desktop/DesktopTools.h"

// Windows is told through system calls; no program of the desktop runs.
void EndDesktopTools() {}
