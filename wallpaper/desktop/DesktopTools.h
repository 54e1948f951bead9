#pragma once

// The desktop's own programs a change runs and waits for (pcmanfm's wallpaper command), and the
// sockets it waits on (sway's IPC, the background process). At the end the program ends the
// running ones and starts no more, so a hung tool never holds up Exit: the change waiting for it
// fails at once. Callable from any thread. Windows' appliers run none.
void EndDesktopTools();
