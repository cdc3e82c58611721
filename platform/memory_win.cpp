#include "memory.h"

#include <malloc.h>

namespace fd::platform {

void returnFreedMemory() { _heapmin(); }

} // namespace fd::platform
