#include "wallpaper/desktop/BackgroundProcess.h"

// Windows shows the wallpaper itself.
bool IsBackgroundProcess(int, char*[])
{
    return false;
}

int RunBackgroundProcess(int, char*[])
{
    return 1;
}
