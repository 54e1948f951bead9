#include "utils/ProcessMemory.h"

#include <malloc.h>

// The Windows heap returns large blocks to the system by itself.
void ConfigureProcessMemory() {}

void ReleaseFreedMemory()
{
    _heapmin();
}
