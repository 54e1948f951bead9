#pragma once

// Makes the standard output and error reach the terminal the program was started from, for the
// texts of the command line. A Windows window program has none of its own: it borrows its
// parent's console where its output is not already redirected. Elsewhere there is nothing to do.
void UseParentConsole();
