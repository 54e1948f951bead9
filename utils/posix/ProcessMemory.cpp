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
    // Every decoding thread would get a heap of its own, each keeping a little after a trim;
    // decodes allocate little but large blocks, so a few heaps shared cost no speed.
    mallopt(M_ARENA_MAX, 4);
#endif
}

void ReleaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
