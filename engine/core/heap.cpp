#include "engine/core/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

bool ReleaseFreeHeap(size_t minFreeBytes) {
#if defined(__GLIBC__)
    // Free bytes in the arenas (mapped blocks go back as they are freed).
    if (mallinfo2().fordblks < minFreeBytes) return false;
    malloc_trim(0);
    return true;
#else
    (void)minFreeBytes;
    return false;
#endif
}

}  // namespace eng
