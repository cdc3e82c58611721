#pragma once
// Memory the C library's allocator keeps after a burst of work (a folder of
// thousands of files parsed), handed back to the system. Reading leaves the
// freed room scattered between what is kept; the allocator would keep it all
// resident. Takes some milliseconds; any thread.

namespace fd::platform {

void returnFreedMemory();

} // namespace fd::platform
