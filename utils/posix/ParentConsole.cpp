#include "utils/ParentConsole.h"

// A program here writes to the terminal it was started from as it is.
void UseParentConsole() {}
