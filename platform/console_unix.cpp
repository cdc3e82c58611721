#include "console.h"

#include <cstdio>

namespace fd::platform {

void printOut(std::string_view utf8) { std::fwrite(utf8.data(), 1, utf8.size(), stdout); }

void printErr(std::string_view utf8) { std::fwrite(utf8.data(), 1, utf8.size(), stderr); }

void routeQtMessages() {}

} // namespace fd::platform
