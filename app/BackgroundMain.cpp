// The background process's executable: the surfaces alone, without the toolkit, as it runs for
// as long as the program does.
#include "wallpaper/desktop/BackgroundProcess.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    if (IsBackgroundProcess(argc, argv))
        return RunBackgroundProcess(argc, argv);
    std::fputs("orvane-background: draws the wallpaper for Orvane Wallpaper Changer, which starts it\n",
               stderr);
    return 2;
}
