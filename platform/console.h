// Text for the person at a terminal, where platforms differ.
#pragma once

#include <string_view>

namespace fd::platform {

// Writes UTF-8 text to standard output or error. A Windows console is handed
// it as UTF-16, which it shows whatever its code page; redirected to a file or
// a pipe, and everywhere else, it goes out as the UTF-8 bytes it is.
void printOut(std::string_view utf8);
void printErr(std::string_view utf8);

} // namespace fd::platform
