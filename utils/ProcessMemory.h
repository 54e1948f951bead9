#pragma once

// How the program gives memory back to the system. Decoding a photo takes tens of megabytes
// for a moment; the C library keeps what is freed for reuse unless told otherwise, so a
// program that decoded a few hundred photos would hold hundreds of megabytes it no longer uses.

// Once at start, before any thread: large blocks come straight from the system and go back to
// it when freed, whatever sizes were freed before.
void ConfigureProcessMemory();

// After a burst of decoding (an intake, a wallpaper change): the freed small blocks go back too.
void ReleaseFreedMemory();
