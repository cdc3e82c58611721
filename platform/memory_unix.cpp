#include "memory.h"

#include <cstdlib> // and with it __GLIBC__, where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace fd::platform {

void returnFreedMemory()
{
#if defined(__GLIBC__)
    // Every arena, the free pages inside them too, not only the top of the heap.
    malloc_trim(0);
#endif
}

} // namespace fd::platform
