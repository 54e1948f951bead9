#include "utils/ProcessMemory.h"

#include <malloc.h>

void ConfigureProcessMemory()
{
#ifdef __GLIBC__
    // The C library raises its threshold for direct mappings to the largest block freed so far,
    // after which every decode buffer stays in the heap once freed. A fixed threshold keeps
    // large blocks as mappings, unmapped at free; thumbnails and the like are far below it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    // One heap for every thread. The trim gives back every free page of the main heap, its top
    // included, but another heap keeps its top and its partly used pages (over a megabyte for
    // three after an intake); in the one heap, what the workers leave behind fills the gaps that
    // start-up left instead. Decodes allocate few blocks and the large ones are mappings, so
    // the shared heap costs no speed (measured).
    mallopt(M_ARENA_MAX, 1);
#endif
}

void ReleaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
