#pragma once

// The program started again to draw the wallpaper itself where the desktop has no setting for
// it (a Wayland compositor with the layer shell): it shows what the program hands it and ends
// with the program or the compositor. The changer starts it from the running executable, so every
// main() that sets a wallpaper asks IsBackgroundProcess first. Never on Windows.
bool IsBackgroundProcess(int argc, char* argv[]);
int RunBackgroundProcess(int argc, char* argv[]);
